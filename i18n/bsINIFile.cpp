/*
 * Adds a changed flag to the in-memory INI file and uses it to save on destruction. Each editing
 * method changes the content first and then sets the flag; a successful UpdateFile clears it, and
 * the destructor reads it to decide about writing.
 */
#include "i18n/bsINIFile.h"

#include "base/Interaction.h"

#include <QFileInfo>
#include <QtDebug>

TbsINIFile::TbsINIFile(const QString& fileName, Interaction* ui) : MemIniFile(fileName), ui_(ui) {}

TbsINIFile::~TbsINIFile() {
    if (FileName().isEmpty())
        return;
    const QFileInfo info(FileName());
    bool write = false;
    if (info.exists()) {
        // Read-only as the file's attribute says, whoever runs the module (root included).
        const bool readOnly = !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
        if (changed_ && readOnly)
            report(QStringLiteral("File \"%1\" is read-only").arg(FileName()));
        else
            write = changed_;
    } else {
        // The flag plays no part here: a missing file is created even from unchanged content, but
        // not without a section.
        write = SectionCount() > 0;
    }
    if (write && !UpdateFile())
        report(QStringLiteral("File \"%1\" could not be written: %2").arg(FileName(), WriteError()));
}

void TbsINIFile::WriteString(const QString& section, const QString& key, const QString& value) {
    MemIniFile::WriteString(section, key, value);
    changed_ = true;
}

void TbsINIFile::DeleteKey(const QString& section, const QString& key) {
    MemIniFile::DeleteKey(section, key);
    changed_ = true;
}

void TbsINIFile::EraseSection(const QString& section) {
    MemIniFile::EraseSection(section);
    changed_ = true;
}

bool TbsINIFile::UpdateFile() {
    const bool ok = MemIniFile::UpdateFile();
    // After a failed write the flag stays set, so a later call can try again.
    if (ok)
        changed_ = false;
    return ok;
}

void TbsINIFile::report(const QString& text) const {
    if (ui_)
        ui_->message(text);
    else
        qWarning().noquote() << text;
}
