/*
 * Parses INI text into a list of sections, each with a list of key and value pairs, and turns that
 * list back into text. Reading and editing work on these lists alone; the disk is touched by the
 * constructor and UpdateFile(). LoadFromData() remembers the encoding it detected, and
 * encodedText() uses it again when writing. Lookups are linear, and the first matching name wins.
 */
#include "i18n/MemIniFile.h"

#include "base/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Language files are 8-bit text: UTF-8 or Windows-1250, NUL bytes read as they are.
constexpr AcceptedEncodings languageFileEncodings{.utf16 = false, .nulBytes = true};

MemIniFile::Encoding fileEncoding(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8WithBom: return MemIniFile::Encoding::Utf8WithBom;
    case TextEncoding::Windows1250: return MemIniFile::Encoding::Cp1250;
    default: return MemIniFile::Encoding::Utf8;
    }
}

TextEncoding textEncoding(MemIniFile::Encoding encoding) {
    switch (encoding) {
    case MemIniFile::Encoding::Utf8WithBom: return TextEncoding::Utf8WithBom;
    case MemIniFile::Encoding::Cp1250: return TextEncoding::Windows1250;
    case MemIniFile::Encoding::Utf8: break;
    }
    return TextEncoding::Utf8;
}

}  // namespace

MemIniFile::MemIniFile(const QString& fileName) : fileName_(fileName) {
    // A missing file is no error: the object stays empty, and so does ReadError().
    if (fileName_.isEmpty() || !QFileInfo(fileName_).isFile())
        return;
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) {
        readError_ = file.errorString();
        return;
    }
    LoadFromData(file.readAll());
}

MemIniFile::~MemIniFile() = default;

void MemIniFile::LoadFromData(const QByteArray& bytes) {
    const DecodedText decoded = decodeText(bytes, languageFileEncodings);
    // Remembered for writing back; SetText() alone leaves the encoding unchanged.
    encoding_ = fileEncoding(decoded.encoding);
    SetText(decoded.text);
}

void MemIniFile::SetText(const QString& text) {
    sections_.clear();
    Section* current = nullptr;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    // Includes pos == n, so an empty text or one ending in a line break gives one more empty line,
    // which is skipped.
    while (pos <= n) {
        qsizetype end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QString line = text.mid(pos, end - pos).trimmed();
        // Steps over the line break; CR and LF together count as one.
        pos = end + 1;
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++pos;

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section named again continues the earlier one: after [A], [B] and [a], new entries
            // go to A. Section names therefore stay unique.
            current = findSection(name);
            if (!current) {
                // Growing the vector may move the sections, so current is taken anew right after.
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        if (!current)
            continue;
        // Only the first "=" divides: "a=b=c" gives key "a" with value "b=c". A line without one
        // becomes a key with an empty value and is written back as "key=".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            current->entries.emplace_back(line, QString());
        else
            current->entries.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}

QString MemIniFile::Text() const {
    QString text;
    for (const Section& s : sections_) {
        // Each section already ends with a line break, so one more makes the blank line between
        // two sections.
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + s.name + QStringLiteral("]\n");
        for (const auto& [key, value] : s.entries)
            text += key + u'=' + value + u'\n';
    }
    return text;
}

QStringList MemIniFile::ReadSections() const {
    QStringList names;
    for (const Section& s : sections_)
        names << s.name;
    return names;
}

QStringList MemIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    if (const Section* s = findSection(section))
        for (const auto& entry : s->entries)
            keys << entry.first;
    return keys;
}

bool MemIniFile::SectionExists(const QString& section) const {
    return findSection(section) != nullptr;
}

// The default stands for a missing section or key only; a key present with an empty value returns
// the empty string.
QString MemIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    if (const Section* s = findSection(section))
        for (const auto& [k, value] : s->entries)
            if (sameName(k, key))
                return value;
    return def;
}

void MemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back(Section{section, {}});
        s = &sections_.back();
    }
    for (auto& entry : s->entries) {
        if (sameName(entry.first, key)) {
            // The entry keeps its place and the spelling of its name; only the value changes.
            entry.second = value;
            return;
        }
    }
    s->entries.emplace_back(key, value);
}

void MemIniFile::DeleteKey(const QString& section, const QString& key) {
    if (Section* s = findSection(section)) {
        // Removes the first match, the one ReadString() would return.
        auto it = std::find_if(s->entries.begin(), s->entries.end(),
                               [&](const auto& entry) { return sameName(entry.first, key); });
        if (it != s->entries.end())
            s->entries.erase(it);
    }
}

void MemIniFile::EraseSection(const QString& section) {
    // One match is enough, since neither SetText() nor WriteString() adds a section whose name is
    // already there.
    auto it = std::find_if(sections_.begin(), sections_.end(),
                           [&](const Section& s) { return sameName(s.name, section); });
    if (it != sections_.end())
        sections_.erase(it);
}

// A fallback to UTF-8 leaves encoding_ as it is, so a later write uses the code page again once
// the text fits it.
QByteArray MemIniFile::encodedText() const {
    const QString text = Text();
    const TextEncoding encoding = textEncoding(encoding_);
    // Characters the code page cannot hold: UTF-8 keeps them all.
    return byteOrderMark(encoding) + encodeText(encoding, text).value_or(text.toUtf8());
}

bool MemIniFile::UpdateFile() {
    writeError_.clear();
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) {
        writeError_ = file.errorString();
        return false;
    }
    // The bytes go to a temporary file; a failed write makes commit() fail, so the result is
    // checked there, and the old file stays in place.
    file.write(encodedText());
    if (!file.commit()) {
        writeError_ = file.errorString();
        return false;
    }
    return true;
}

// The pointer is good only until a section is added or erased.
MemIniFile::Section* MemIniFile::findSection(const QString& name) {
    for (Section& s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const MemIniFile::Section* MemIniFile::findSection(const QString& name) const {
    // Casting const away is harmless here, as the other overload changes nothing.
    return const_cast<MemIniFile*>(this)->findSection(name);
}
