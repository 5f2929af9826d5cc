/*
 * Turns INI text into an index of byte positions and changes single keys directly in the bytes.
 * load() hands the file's bytes to parse(), which settles the encoding and calls index(); lookups
 * then answer from the index alone. setValue() edits a copy of the bytes at the indexed positions,
 * stores it and indexes again, so bytes and index agree between calls. save() writes what bytes()
 * rebuilds, and writeValue() runs that chain on one file.
 */
#include "settings/IniFile.h"
#include "base/TextEncoding.h"
#include "base/WholeNumber.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Strips only spaces and tabs, where QString::trimmed() would also take other white space. A text
// of blanks alone comes back empty, because the second loop stops at begin.
QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Removes one pair and leaves the blanks inside it: "' x '" gives " x ". The length test comes
// first because front() needs a character, and a lone quote would otherwise match itself.
QString unquote(const QString& value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

bool isAscii(QByteArrayView bytes) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // for ASCII.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// One line of an 8-bit file: UTF-8 when its bytes are valid UTF-8, else Windows-1250. Files mix
// both when programs on both kinds of machine have written them.
TextEncoding lineEncoding(QByteArrayView line) {
    return decodeText(line, {.utf16 = false, .nulBytes = true}).encoding == TextEncoding::Windows1250
               ? TextEncoding::Windows1250
               : TextEncoding::Utf8;
}

QString decodeLine(QByteArrayView line) { return decodeAs(lineEncoding(line), line); }

bool hasLineBreakOrNul(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
           text.contains(QChar(0));
}

}  // namespace

// False means the bytes could not be read, and whatever was held before stays. A file that was
// read but cannot be decoded still returns true, so callers must ask readable() as well.
bool IniFile::load(const QString& path) {
    if (QFileInfo(path).isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error. Without this check a partly read file would
    // be indexed as complete, and a later save would cut off the rest.
    if (file.error() != QFileDevice::NoError)
        return false;
    parse(bytes);
    return true;
}

void IniFile::parse(const QByteArray& bytes) {
    const DecodedText decoded = decodeText(bytes, {.utf16 = true, .nulBytes = false});
    encoding_ = decoded.encoding;
    readable_ = decoded.accepted;
    // UTF-16 is converted once as a whole, so index() can search for single-byte line ends and
    // "=". 8-bit files stay raw because their lines may differ in encoding, and an unreadable file
    // keeps its original bytes.
    bytes_ = readable_ && isUtf16(encoding_) ? decoded.text.toUtf8() : bytes;
    index();
}

// Rebuilds lines and sections from bytes_ in one pass. For "[A]", CRLF, "k = v" the first line has
// begin 0, end 3, next 5; the second has begin 5, end 10 and, with "=" at byte 7 and a blank at 8,
// valueAt 9.
void IniFile::index() {
    lines_.clear();
    sections_.clear();
    sectionIndex_.clear();
    if (!readable_)
        return;
    // UTF-16 files are held without their mark; a UTF-8 mark is skipped.
    qsizetype pos = encoding_ == Encoding::Utf8WithBom ? byteOrderMark(encoding_).size() : 0;
    const char* data = bytes_.constData();
    const qsizetype size = bytes_.size();

    qsizetype current = -1;  // the section being read; -1 before the first or in a duplicate
    while (pos < size) {
        Line line;
        line.begin = pos;
        // A line ends at LF, CRLF or a lone CR.
        qsizetype stop = pos;
        while (stop < size && data[stop] != '\n' && data[stop] != '\r')
            ++stop;
        line.end = stop;
        line.next = stop >= size ? size
                    : (data[stop] == '\r' && stop + 1 < size && data[stop + 1] == '\n') ? stop + 2
                                                                                        : stop + 1;
        pos = line.next;
        // Taken before the line is appended at the bottom of the loop, so it is the line's own
        // place in lines_.
        const qsizetype index = lines_.size();

        const QString text = decodeLine(QByteArrayView(bytes_).sliced(line.begin, line.end - line.begin));
        qsizetype i = 0;
        while (i < text.size() && isBlank(text.at(i)))
            ++i;
        if (i < text.size() && text.at(i) == QLatin1Char('[')) {
            qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
            // An unclosed header takes the rest of the line as its name: "[ABC" opens section
            // "ABC". Text after a closing bracket is ignored.
            if (close < 0)
                close = text.size();
            const QString name = trimSpaces(text.mid(i + 1, close - i - 1)).toCaseFolded();
            if (sectionIndex_.contains(name)) {
                // The keys below a repeated header are skipped until the next new section, so they
                // can neither be read nor changed.
                current = -1;
            } else {
                current = sections_.size();
                sectionIndex_.insert(name, current);
                sections_.append(Section{index, {}, {}});
            }
        } else if (i < text.size() && text.at(i) != QLatin1Char(';') && current >= 0) {
            const qsizetype eq = text.indexOf(QLatin1Char('='), i);
            // The search stops at the first "=", so "SQLI=a=b" gives the key "sqli" and the value
            // "a=b". A line such as "=x" has an empty key and is passed over.
            const QString key = eq < 0 ? QString() : trimSpaces(text.mid(i, eq - i)).toCaseFolded();
            if (!key.isEmpty()) {
                // "=" and blanks are single bytes in both encodings, so they are found in the bytes.
                qsizetype at = bytes_.indexOf('=', line.begin) + 1;
                while (at < line.end && (bytes_.at(at) == ' ' || bytes_.at(at) == '\t'))
                    ++at;
                line.valueAt = at;
                Section& section = sections_[current];
                // Moves on for a repeated key too, so a new key is added below it, although only
                // the first occurrence keeps its value and line.
                section.lastLine = index;
                if (!section.values.contains(key)) {
                    section.values.insert(key, unquote(trimSpaces(text.mid(eq + 1))));
                    section.keyLines.insert(key, index);
                }
            }
        }
        lines_.append(line);
    }
}

// The pointer leads into sections_ and holds only until index() runs again.
const IniFile::Section* IniFile::find(const QString& section) const {
    const auto it = sectionIndex_.constFind(trimSpaces(section).toCaseFolded());
    return it == sectionIndex_.constEnd() ? nullptr : &sections_.at(*it);
}

bool IniFile::contains(const QString& section, const QString& key) const {
    const Section* s = find(section);
    return s && s->values.contains(trimSpaces(key).toCaseFolded());
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const Section* s = find(section);
    if (!s)
        return fallback;
    return s->values.value(trimSpaces(key).toCaseFolded(), fallback);
}

// An empty value, text that is no number and a missing key all end in the fallback, so the caller
// cannot tell them apart.
int32_t IniFile::integer(const QString& section, const QString& key, int32_t fallback) const {
    if (!contains(section, key))
        return fallback;
    return parseInt32(value(section, key)).value_or(fallback);
}

QByteArray IniFile::lineEnd() const {
    for (qsizetype i = 0; i < bytes_.size(); ++i) {
        if (bytes_.at(i) == '\n')
            return QByteArrayLiteral("\n");
        if (bytes_.at(i) == '\r')
            return i + 1 < bytes_.size() && bytes_.at(i + 1) == '\n' ? QByteArrayLiteral("\r\n")
                                                                     : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\n");
}

// Reverses what parse() did to UTF-16: the held UTF-8 is encoded back and the mark, which is not
// part of bytes_, is put in front. Other files come back as held, with a UTF-8 mark still in
// place.
QByteArray IniFile::bytes() const {
    if (!readable_ || !isUtf16(encoding_))
        return bytes_;
    return byteOrderMark(encoding_) + encodeText(encoding_, QString::fromUtf8(bytes_)).value_or(QByteArray());
}

TextEncoding IniFile::newTextEncoding() const {
    // UTF-16 files are held in their UTF-8 form; an 8-bit file with Windows-1250 lines gets more.
    return encoding_ == Encoding::Windows1250 ? TextEncoding::Windows1250 : TextEncoding::Utf8;
}

// Builds a line from bytes kept as they are and new text, and returns nothing if the text does not
// fit the encoding or the line would read differently.
std::optional<QByteArray> IniFile::encodeLine(const QByteArray& prefix, const QString& text,
                                              TextEncoding encoding) const {
    const auto encoded = encodeText(encoding, text);
    if (!encoded)
        return std::nullopt;
    const QByteArray line = prefix + *encoded;
    // Read back line by line: Windows-1250 bytes that happen to be valid UTF-8 would read otherwise.
    if (decodeLine(line) != decodeLine(prefix) + text)
        return std::nullopt;
    return line;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = trimSpaces(section);
    const QString keyName = trimSpaces(key);
    if (!readable_)
        return false;
    // Each of these would change the structure when read again: a line break starts another line,
    // "=" ends the key early, a leading ";" makes a comment, a leading "[" a header, and "]"
    // closes the section name too soon.
    if (hasLineBreakOrNul(sectionName) || hasLineBreakOrNul(keyName) || hasLineBreakOrNul(value) ||
        keyName.isEmpty() || keyName.contains(QLatin1Char('=')) ||
        keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('[')) ||
        sectionName.contains(QLatin1Char(']')))
        return false;
    const QByteArray eol = lineEnd();
    const TextEncoding added = newTextEncoding();

    // The edit goes into a copy, so an early return leaves the object unchanged. The positions in
    // lines_ fit the copy until its first change, and each path makes its change in one place.
    QByteArray bytes = bytes_;
    if (const Section* s = find(sectionName)) {
        const auto keyLine = s->keyLines.constFind(keyName.toCaseFolded());
        if (keyLine != s->keyLines.constEnd()) {
            // Only this line changes: its value is written in the line's own encoding (an ASCII
            // line takes the file's), so every other line reads as before.
            const Line& line = lines_.at(*keyLine);
            const QByteArrayView old = QByteArrayView(bytes_).sliced(line.begin, line.end - line.begin);
            const TextEncoding encoding = isAscii(old) ? added : lineEncoding(old);
            // Keeps the key's spelling and spacing: for "Key = old" the prefix is "Key = ".
            // Everything from valueAt to the line's end is replaced, including old quotes, while
            // the line end lies outside the range.
            const QByteArray prefix = bytes_.mid(line.begin, line.valueAt - line.begin);
            const auto newLine = encodeLine(prefix, value, encoding);
            if (!newLine)
                return false;
            bytes.replace(line.begin, line.end - line.begin, *newLine);
        } else {
            const auto keyText = encodeLine({}, keyName + QLatin1Char('=') + value, added);
            if (!keyText)
                return false;
            // For a section without keys this is its header, so the key lands directly below it.
            // Comments and blank lines after the last key stay behind the new one.
            const Line& after = lines_.at(s->lastLine);
            // With "[A]", LF, "x=1" the last line has end and next both 7; adding y=2 puts LF and
            // "y=2" at 7, and the file still has no final line end.
            if (after.next == after.end)  // the last line of a file without a final line end
                bytes.insert(after.next, eol + *keyText);
            else
                bytes.insert(after.next, *keyText + eol);
        }
    } else {
        const auto header = encodeLine({}, QLatin1Char('[') + sectionName + QLatin1Char(']'), added);
        const auto keyText = encodeLine({}, keyName + QLatin1Char('=') + value, added);
        if (!header || !keyText)
            return false;
        // The header must start a line of its own. A file holding only the UTF-8 mark needs no
        // line end first, as reading starts right behind the mark.
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r') &&
            bytes != byteOrderMark(Encoding::Utf8WithBom))
            bytes += eol;
        bytes += *header + eol + *keyText + eol;
    }
    // The file's encoding stays, also when the replaced value held its only non-ASCII bytes.
    bytes_ = bytes;
    // The change may have moved every later line, so the old positions and any Section pointer are
    // no longer valid.
    index();
    return true;
}

bool IniFile::save(const QString& path) const {
    const QFileInfo info(path);
    if (info.exists()) {
        // A superuser passes isWritable() even for a file with no write permission set, so the
        // permission bits are tested too.
        const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!info.isFile() || !info.isWritable() || !(info.permissions() & anyWrite))
            return false;
    }
    if (!readable_)
        return false;
    const QByteArray out = bytes();
    QSaveFile file(path);
    // A folder that takes no new file (read-only, the file itself writable): written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(out) != out.size()) {
        // Drops the temporary file, so the old file stays. In the in-place fallback there is none
        // to drop, and bytes already written remain.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool IniFile::writeValue(const QString& path, const QString& section, const QString& key,
                         const QString& value) {
    if (!QFileInfo(path).isFile())
        return false;
    IniFile ini;
    // Each step runs only if the one before succeeded, so a refused value never reaches save().
    return ini.load(path) && ini.readable() && ini.setValue(section, key, value) && ini.save(path);
}
