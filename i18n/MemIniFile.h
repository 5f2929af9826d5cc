#pragma once
// An INI file held wholly in memory: read once when created, written back only on request.
// Section and key names compare without regard to case and keep their file order. Comment
// lines (starting with ';'), empty lines and lines before the first section are not kept.
// The file's text is UTF-8 when it is valid UTF-8, else Windows-1250 (decoded by
// base/TextEncoding, as the settings' INI files are); writing back keeps the encoding it was
// read in whenever the content still fits it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class MemIniFile {
public:
    enum class Encoding { Utf8, Utf8WithBom, Cp1250 };

    // Loads the file when it exists; a file that cannot be read leaves the object empty
    // with ReadError() telling why.
    explicit MemIniFile(const QString& fileName);
    virtual ~MemIniFile();

    MemIniFile(const MemIniFile&) = delete;
    MemIniFile& operator=(const MemIniFile&) = delete;

    const QString& FileName() const { return fileName_; }
    const QString& ReadError() const { return readError_; }
    Encoding FileEncoding() const { return encoding_; }

    // Replaces the content by the parsed bytes (encoding detected as for a file).
    void LoadFromData(const QByteArray& bytes);
    // Replaces the content by the parsed text.
    void SetText(const QString& text);
    // The content in INI syntax, one blank line between sections.
    QString Text() const;

    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;   // key names in file order
    bool SectionExists(const QString& section) const;
    int SectionCount() const { return int(sections_.size()); }
    QString ReadString(const QString& section, const QString& key, const QString& def) const;

    virtual void WriteString(const QString& section, const QString& key, const QString& value);
    virtual void DeleteKey(const QString& section, const QString& key);
    virtual void EraseSection(const QString& section);
    // Writes the content to the file (atomically); false with WriteError() on failure.
    virtual bool UpdateFile();
    const QString& WriteError() const { return writeError_; }

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> entries;
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    QByteArray encodedText() const;

    QString fileName_;
    QString readError_;
    QString writeError_;
    Encoding encoding_ = Encoding::Utf8;
    std::vector<Section> sections_;
};
