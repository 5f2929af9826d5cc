#pragma once
// The in-memory INI file with a changed flag: it writes itself back when destroyed, so that
// edits are never lost silently.
#include "i18n/MemIniFile.h"

class Interaction;

class TbsINIFile : public MemIniFile {
public:
    // Messages of the destructor go to ui when given, else to the log.
    explicit TbsINIFile(const QString& fileName, Interaction* ui = nullptr);
    // A changed file that exists and is read-only: the message File "name" is read-only.
    // A changed file that exists and is writable: written back. A file that no longer exists
    // while at least one section is held: created with the content.
    ~TbsINIFile() override;

    bool Changed() const { return changed_; }

    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void DeleteKey(const QString& section, const QString& key) override;
    void EraseSection(const QString& section) override;
    bool UpdateFile() override;

private:
    void report(const QString& text) const;

    Interaction* ui_;
    bool changed_ = false;
};
