#include "i18n/MemIniFile.h"

#include "i18n/Cp1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

MemIniFile::MemIniFile(const QString& fileName) : fileName_(fileName) {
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
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        encoding_ = Encoding::Cp1250;
        text = DecodeCp1250(bytes);
    } else {
        encoding_ = bytes.startsWith("\xEF\xBB\xBF") ? Encoding::Utf8WithBom : Encoding::Utf8;
    }
    SetText(text);
}

void MemIniFile::SetText(const QString& text) {
    sections_.clear();
    Section* current = nullptr;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos <= n) {
        qsizetype end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QString line = text.mid(pos, end - pos).trimmed();
        pos = end + 1;
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++pos;

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = findSection(name);
            if (!current) {
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        if (!current)
            continue;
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
            entry.second = value;
            return;
        }
    }
    s->entries.emplace_back(key, value);
}

void MemIniFile::DeleteKey(const QString& section, const QString& key) {
    if (Section* s = findSection(section)) {
        auto it = std::find_if(s->entries.begin(), s->entries.end(),
                               [&](const auto& entry) { return sameName(entry.first, key); });
        if (it != s->entries.end())
            s->entries.erase(it);
    }
}

void MemIniFile::EraseSection(const QString& section) {
    auto it = std::find_if(sections_.begin(), sections_.end(),
                           [&](const Section& s) { return sameName(s.name, section); });
    if (it != sections_.end())
        sections_.erase(it);
}

QByteArray MemIniFile::encodedText() const {
    const QString text = Text();
    if (encoding_ == Encoding::Cp1250) {
        if (auto bytes = EncodeCp1250(text))
            return *bytes;
        // Characters the code page cannot hold: UTF-8 keeps them all.
    }
    QByteArray bytes = text.toUtf8();
    if (encoding_ == Encoding::Utf8WithBom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

bool MemIniFile::UpdateFile() {
    writeError_.clear();
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) {
        writeError_ = file.errorString();
        return false;
    }
    file.write(encodedText());
    if (!file.commit()) {
        writeError_ = file.errorString();
        return false;
    }
    return true;
}

MemIniFile::Section* MemIniFile::findSection(const QString& name) {
    for (Section& s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const MemIniFile::Section* MemIniFile::findSection(const QString& name) const {
    return const_cast<MemIniFile*>(this)->findSection(name);
}
