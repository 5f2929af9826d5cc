#pragma once
// INI files read as the system's INI files were always read, and written one key at a time
// without touching anything else in them.
//
// Reading:
// - Lines end with LF, CRLF or a lone CR, in any mix. Blanks before a line are ignored; a line starting with ";" is a
//   comment; "[name]" starts a section; "key=value" is a key (up to the first "="); key lines
//   before the first section and lines without "=" are ignored.
// - Section and key names are case-insensitive and trimmed of spaces and tabs.
// - Values lose their leading and trailing spaces and tabs, and one pair of matching quotes
//   ('...' or "...") around the whole value, as the Windows INI functions do. Nothing else is
//   changed; callers trim further where a setting is "trimmed".
// - Duplicates: only the first section of a name counts (later ones are kept in the file but never
//   read), and within it the first occurrence of a key.
// - Encoding: UTF-8 with or without a byte order mark; UTF-16 (little or big endian) with its byte
//   order mark. In 8-bit files each line is read on its own: as UTF-8 when its bytes are valid
//   UTF-8, else as Windows-1250, the encoding of files written on the system's Windows machines
//   (a file both kinds of machine wrote mixes them). A file that cannot be decoded (a UTF-16 mark over
//   text that is not UTF-16, NUL bytes in an 8-bit file such as UTF-16 without its mark) is not
//   readable: it yields no keys and is never written.
// - Empty files, very long lines and a missing final line end all read without error.
#include "base/TextEncoding.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class IniFile {
public:
    using Encoding = TextEncoding;

    // Reads the file; false when it is missing, a folder or cannot be read.
    bool load(const QString& path);
    // Takes the bytes of a file as they are.
    void parse(const QByteArray& bytes);
    // False when the bytes cannot be decoded as text (see above).
    bool readable() const { return readable_; }

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // A whole number (blanks around it allowed, 32-bit); anything else gives the fallback.
    int32_t integer(const QString& section, const QString& key, int32_t fallback = 0) const;

    // Sets one key in the bytes held. The first occurrence keeps its line up to the "=" and the
    // blanks after it, and gets the new value; a missing key becomes a new line after the last key
    // of the section; a missing section is appended at the end. A changed line keeps its own
    // encoding (an ASCII line, and every new line, takes Windows-1250 when the file has such lines,
    // else UTF-8) and uses the file's line end (that of its first line: CRLF, LF or CR; LF when it has
    // none); a last line without a line end gets one before anything is added after it, so every
    // key keeps a line of its own. Every other byte stays. False, with nothing changed, for an
    // unreadable file, a line break or NUL in any of the texts, an empty key, a key with "=" or a
    // section with "]", or a text that encoding cannot hold or that would read back otherwise.
    bool setValue(const QString& section, const QString& key, const QString& value);

    // Replaces the file at path with the bytes held: written to a temporary file beside it and
    // renamed over it, so a failure leaves the old file whole; where the folder takes no new file
    // (a read-only folder holding a writable file) the file is written in place. False when the
    // existing file is read-only (no write permission at all, or none for this process) or the
    // write fails.
    bool save(const QString& path) const;

    // One key into an existing file: reads it afresh, sets the key, saves. False, with the file
    // untouched, when it is missing, unreadable, read-only or cannot be replaced.
    static bool writeValue(const QString& path, const QString& section, const QString& key,
                           const QString& value);

    // The file's bytes as save() writes them.
    QByteArray bytes() const;
    Encoding encoding() const { return encoding_; }

private:
    struct Line {
        qsizetype begin = 0;   // first byte
        qsizetype end = 0;     // one past the last byte before the line end
        qsizetype next = 0;    // first byte of the next line
        qsizetype valueAt = -1;  // key lines: first byte after "=" and the blanks behind it
    };
    struct Section {
        qsizetype lastLine = 0;  // the header or the section's last key line
        QHash<QString, QString> values;      // by case-folded key, first occurrence
        QHash<QString, qsizetype> keyLines;  // line of that occurrence
    };

    void index();
    TextEncoding newTextEncoding() const;
    std::optional<QByteArray> encodeLine(const QByteArray& prefix, const QString& text,
                                         TextEncoding encoding) const;
    QByteArray lineEnd() const;
    const Section* find(const QString& section) const;

    // The text as the parser sees it: the file's own bytes, or for UTF-16 files their UTF-8 form
    // (turned back into UTF-16 with its mark by bytes()).
    QByteArray bytes_;
    Encoding encoding_ = Encoding::Utf8;
    bool readable_ = true;
    QList<Line> lines_;
    QList<Section> sections_;
    QHash<QString, qsizetype> sectionIndex_;  // by case-folded name, first occurrence
};
