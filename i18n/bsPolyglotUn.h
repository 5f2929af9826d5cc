#pragma once
// The single translator of the GUI toolkit's built-in texts. Qt asks every installed
// translator for its own texts (button captions, menus, the file dialog); this one answers
// from the [ResourceStrings] section of a language file ("<folder><language>.lng"), keyed
// by the identifiers of ResourceStrings.h, and leaves everything else to the toolkit.
#include "i18n/ResourceStrings.h"

#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <stdexcept>

class QCoreApplication;
class TbsINIFile;

// Raised by a second creation of the translator.
class PolyglotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The interception of the toolkit's text loading: enabled, the translator is installed in
// the application and consulted for every built-in text; disabled, the toolkit loads its
// texts untranslated again.
class THook {
public:
    explicit THook(QTranslator* replacement) : replacement_(replacement) {}
    ~THook() { SetEnabled(false); }
    THook(const THook&) = delete;
    THook& operator=(const THook&) = delete;

    // Does nothing when the state asked for is already in force; enabling needs an
    // application object and fails (stays disabled) without one.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

private:
    QTranslator* replacement_;
    bool enabled_ = false;
};

// A toolkit text as the loader receives it: the module holding the string resources and
// the identifier; an identifier above 65535 is the address of a UTF-8 text instead.
struct TResStringRec {
    const ResourceModule* Module;
    quintptr Identifier;
};

class TbsCorePolyglot : public QTranslator {
    Q_OBJECT
public:
    // Registers the single instance, scans "./Language/", selects "English" (else the first
    // language found) and enables the hook. Throws PolyglotError when one exists already.
    TbsCorePolyglot();
    // Disables the hook first, so the toolkit's texts are untranslated again.
    ~TbsCorePolyglot() override;

    // The single instance; none before creation and after destruction.
    static TbsCorePolyglot* GetCorePolyglot();

    // Folder of the language files ("/" appended when missing; empty for the current
    // directory). A different folder is scanned again and the current language re-selected.
    void SetLanguageFolder(const QString& folder);
    QString LanguageFolder() const;
    // SetLanguage, then the first language found when none is selected.
    void SelectLanguage(const QString& name);
    // Takes one of the languages found (compared without regard to case), spelled as given.
    void SetLanguage(const QString& name);
    QString LanguageName() const;
    int LanguageCount() const;
    QString Language(int index) const;   // empty outside 0 .. LanguageCount() - 1

    // The decoded translation of an identifier from the language file; the first key whose
    // part before "_" is the identifier wins.
    bool FindResourceString(int id, QString& text) const;

    bool HookEnabled() const { return hook_ && hook_->Enabled(); }

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;

private:
    void rescan();   // under the data lock

    mutable QRecursiveMutex dataLock_;
    QRecursiveMutex applyLock_;
    QString languageName_;
    QStringList languages_;
    QStringList languageFiles_;   // file name of each language, for case-sensitive file systems
    std::unique_ptr<TbsINIFile> languageFile_;
    QString languageFolder_;
    std::unique_ptr<THook> hook_;
};

// The loader the hook stands for: the translation of the record's identifier when the
// translator has one, else the module's own string (at most 1023 characters).
QString LoadResStringReplacement(const TResStringRec* rec);

// Start-up: creates the translator with the hook enabled in app, takes the first folder of
// languageFolderCandidates that holds a language file (i18n/LanguageFolder.h) and selects the
// module's language, "Slovensky" (English, else the first language found, when that file is
// missing). Keep the result for the whole run and destroy it last.
std::unique_ptr<TbsCorePolyglot> InstallCorePolyglot(QCoreApplication& app,
                                                     const QString& language = QStringLiteral("Slovensky"));
