/*
 * Reads an ini file into an index over its raw bytes and changes a value by splicing those bytes,
 * so the comments, spacing and order around it survive. parse() rebuilds the bytes, line offsets
 * and sections together. Lookups use the decoded text in the sections, while setValue() uses the
 * byte offsets and then parses the result again, because an edit shifts all offsets behind it.
 * save() writes the bytes as they stand, and writeValue() runs load, change and save, stopping at
 * the first failure.
 */
#include "app/core/IniFile.h"
#include "db/Konverzie.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Takes off one matching pair of quotes. A lone quote character is too short to be a pair and
// stays, as do quotes of two different kinds.
QString unquote(const QString& value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

QStringDecoder decoderFor(IniFile::Encoding encoding) {
    if (encoding != IniFile::Encoding::Windows1250)
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())  // a Qt without ICU: at least every byte still reads as something
        return QStringDecoder(QStringDecoder::Latin1, QStringDecoder::Flag::Stateless);
    return decoder;
}

// The text in the file's encoding, or nothing when that encoding cannot hold it.
std::optional<QByteArray> encodeFor(IniFile::Encoding encoding, const QString& text) {
    QStringEncoder encoder = encoding == IniFile::Encoding::Windows1250
        ? QStringEncoder("windows-1250", QStringEncoder::Flag::Stateless)
        : QStringEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // Reading can fall back to Latin-1, writing cannot: without the codec the change is refused
    // rather than stored in another encoding.
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    // Substitutes for unmappable characters do not always count as errors: check the way back.
    QStringDecoder decoder = decoderFor(encoding);
    if (QString(decoder.decode(bytes)) != text)
        return std::nullopt;
    return bytes;
}

// A line break inside a name or value would be read back as the start of another line.
bool hasLineBreakOrNul(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
           text.contains(QChar(0));
}

}  // namespace

// Each failure returns before parse(), so the object keeps what it held.
bool IniFile::load(const QString& path) {
    if (QFileInfo(path).isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so without this check a partly read file
    // could pass for the whole one and later be saved.
    if (file.error() != QFileDevice::NoError)
        return false;
    parse(bytes);
    return true;
}

void IniFile::parse(const QByteArray& bytes) {
    bytes_ = bytes;
    lines_.clear();
    sections_.clear();
    sectionIndex_.clear();

    qsizetype pos = 0;
    const bool bom = bytes_.startsWith(utf8Bom);
    if (bom)
        pos = utf8Bom.size();
    // A trial decoding of everything after the byte order mark picks the encoding: one invalid
    // UTF-8 sequence makes the whole file Windows-1250, and plain ASCII counts as UTF-8.
    QStringDecoder check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(check.decode(QByteArrayView(bytes_).sliced(pos)));
    encoding_ = check.hasError() ? Encoding::Windows1250 : bom ? Encoding::Utf8WithBom : Encoding::Utf8;
    QStringDecoder decoder = decoderFor(encoding_);

    qsizetype current = -1;  // the section being read; -1 before the first or in a duplicate
    while (pos < bytes_.size()) {
        Line line;
        // For "a=1\r\n" at offset 0, end is 3 and next is 5. On a last line without a line break
        // both equal the file size, which setValue() relies on.
        line.begin = pos;
        const qsizetype newline = bytes_.indexOf('\n', pos);
        line.next = newline < 0 ? bytes_.size() : newline + 1;
        line.end = newline < 0 ? bytes_.size() : newline;
        if (line.end > line.begin && bytes_.at(line.end - 1) == '\r')
            --line.end;
        pos = line.next;
        // The number this line gets when it is appended at the bottom of the loop.
        const qsizetype index = lines_.size();

        const QString text = decoder.decode(QByteArrayView(bytes_).sliced(line.begin, line.end - line.begin));
        qsizetype i = 0;
        while (i < text.size() && isBlank(text.at(i)))
            ++i;
        if (i < text.size() && text.at(i) == QLatin1Char('[')) {
            // Without a closing bracket the rest of the line is the name; text after the bracket
            // is ignored.
            qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                close = text.size();
            const QString name = trimSpaces(text.mid(i + 1, close - i - 1)).toCaseFolded();
            // The first section of a name wins. Keys under a later one are skipped, not merged.
            if (sectionIndex_.contains(name)) {
                current = -1;
            } else {
                current = sections_.size();
                sectionIndex_.insert(name, current);
                // lastLine starts at the header, so the first key added to an empty section goes
                // right below it.
                sections_.append(Section{index, {}, {}});
            }
        } else if (i < text.size() && text.at(i) != QLatin1Char(';') && current >= 0) {
            const qsizetype eq = text.indexOf(QLatin1Char('='), i);
            const QString key = eq < 0 ? QString() : trimSpaces(text.mid(i, eq - i)).toCaseFolded();
            if (!key.isEmpty()) {
                // "=" and blanks are single bytes in both encodings, so they are found in the bytes.
                qsizetype at = bytes_.indexOf('=', line.begin) + 1;
                // For "key = 5" at offset 0 the "=" is at 4 and valueAt becomes 6, so a
                // replacement keeps the blank. With an empty value it stops at line.end.
                while (at < line.end && (bytes_.at(at) == ' ' || bytes_.at(at) == '\t'))
                    ++at;
                line.valueAt = at;
                Section& section = sections_[current];
                // Moves for a repeated key too, so a new key goes below the last key line and
                // above any comments that follow.
                section.lastLine = index;
                // The first of repeated keys wins, and keyLines points to that same line, so
                // setValue() changes the one that is read.
                if (!section.values.contains(key)) {
                    section.values.insert(key, unquote(trimSpaces(text.mid(eq + 1))));
                    section.keyLines.insert(key, index);
                }
            }
        }
        lines_.append(line);
    }
}

// Trims and folds the name just as parse() stored it. The pointer leads into sections_ and holds
// only until the next parse().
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

int32_t IniFile::integer(const QString& section, const QString& key, int32_t fallback) const {
    if (!contains(section, key))
        return fallback;
    // Text that is no valid number gives the fallback too, like a missing key.
    return parseInt32(value(section, key)).value_or(fallback);
}

// The first line break decides for the whole file; a file without one gets "\n". The test for
// newline > 0 also keeps the look at the byte before it in range.
QByteArray IniFile::lineEnd() const {
    const qsizetype newline = bytes_.indexOf('\n');
    return newline > 0 && bytes_.at(newline - 1) == '\r' ? QByteArrayLiteral("\r\n")
                                                          : QByteArrayLiteral("\n");
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = trimSpaces(section);
    const QString keyName = trimSpaces(key);
    // Refuses names that parse() would read differently: "=" would end the key early, a leading
    // ";" or "[" would make the line a comment or a header, and "]" would cut the section name
    // short.
    if (hasLineBreakOrNul(sectionName) || hasLineBreakOrNul(keyName) || hasLineBreakOrNul(value) ||
        keyName.isEmpty() || keyName.contains(QLatin1Char('=')) ||
        keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('[')) ||
        sectionName.contains(QLatin1Char(']')))
        return false;
    // All three pieces are encoded before anything changes, so a refusal leaves the object as it
    // was.
    const auto encodedValue = encodeFor(encoding_, value);
    const auto encodedKey = encodeFor(encoding_, keyName + QLatin1Char('='));
    const auto encodedHeader = encodeFor(encoding_, QLatin1Char('[') + sectionName + QLatin1Char(']'));
    if (!encodedValue || !encodedKey || !encodedHeader)
        return false;
    const QByteArray eol = lineEnd();

    QByteArray bytes = bytes_;
    if (const Section* s = find(sectionName)) {
        const auto keyLine = s->keyLines.constFind(keyName.toCaseFolded());
        if (keyLine != s->keyLines.constEnd()) {
            const Line& line = lines_.at(*keyLine);
            // Replaces everything up to the line end, old quotes included, but not the line break
            // itself.
            bytes.replace(line.valueAt, line.end - line.valueAt, *encodedValue);
        } else {
            const Line& after = lines_.at(s->lastLine);
            if (after.next == after.end)  // the last line of a file without a final line end
                bytes.insert(after.next, eol + *encodedKey + *encodedValue);
            else
                bytes.insert(after.next, *encodedKey + *encodedValue + eol);
        }
    } else {
        // An unfinished last line must be ended first, or the new header would become part of it.
        // A file holding only the byte order mark needs no such break.
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && bytes != utf8Bom)
            bytes += eol;
        bytes += *encodedHeader + eol + *encodedKey + *encodedValue + eol;
    }
    const Encoding before = encoding_;
    parse(bytes);
    encoding_ = before;  // also when the replaced value held the file's only non-ASCII bytes
    return true;
}

bool IniFile::save(const QString& path) const {
    const QFileInfo info(path);
    if (info.exists()) {
        const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        // QSaveFile replaces the file by renaming, which may work even on a read-only one, so that
        // is refused here. The permission bits are checked as well because isWritable() can be
        // true for a privileged user whatever they say.
        if (!info.isFile() || !info.isWritable() || !(info.permissions() & anyWrite))
            return false;
    }
    // Writes to a temporary file that takes the target's place only at commit(), so a failed write
    // leaves the old content whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes_) != bytes_.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool IniFile::writeValue(const QString& path, const QString& section, const QString& key,
                         const QString& value) {
    // Changes existing files only; a missing one is not created.
    if (!QFileInfo(path).isFile())
        return false;
    IniFile ini;
    return ini.load(path) && ini.setValue(section, key, value) && ini.save(path);
}
