/*
 * Answers Qt's requests for built-in texts from the selected language file. Qt calls translate,
 * which turns context and source into an identifier and looks it up with FindResourceString;
 * LoadResStringReplacement does the same for callers that already hold an identifier. A folder
 * scan fills the list of languages and selecting one opens its file, so the folder has to be set
 * before the language. Folder, lists, name and open file share one data lock, which SetLanguage
 * releases before it tells Qt of a change.
 */
#include "i18n/bsPolyglotUn.h"

#include "i18n/LanguageFolder.h"
#include "i18n/bsINIFile.h"
#include "i18n/bsStrUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

namespace {

const QString kSection = QStringLiteral("ResourceStrings");

QMutex instanceLock;
TbsCorePolyglot* instance = nullptr;

}  // namespace

// The flag follows what was really done: enabling without an application returns before it is set,
// so a later call can try again, while disabling clears it even when the application is already
// gone.
void THook::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    if (enabled) {
        if (!QCoreApplication::instance())
            return;
        QCoreApplication::installTranslator(replacement_);
    } else if (QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(replacement_);
    }
    enabled_ = enabled;
}

// The instance is registered before anything else, so a second creation fails before it scans a
// folder. The hook comes last: until then HookEnabled is false, and SetLanguage sends no event.
TbsCorePolyglot::TbsCorePolyglot() {
    {
        QMutexLocker lock(&instanceLock);
        if (instance)
            throw PolyglotError("Core Multi Lang is single instance class. Please use "
                                "GetCorePolyglot class function to obtain an instance.");
        instance = this;
    }
    try {
        SetLanguageFolder(QStringLiteral("./Language/"));
        SelectLanguage(QStringLiteral("English"));
        hook_ = std::make_unique<THook>(this);
        hook_->SetEnabled(true);
    } catch (...) {
        // No destructor runs for a half-made object: leave no dangling registration behind.
        QMutexLocker lock(&instanceLock);
        instance = nullptr;
        throw;
    }
}

TbsCorePolyglot::~TbsCorePolyglot() {
    hook_.reset();
    {
        QMutexLocker lock(&dataLock_);
        languageFile_.reset();
    }
    QMutexLocker lock(&instanceLock);
    if (instance == this)
        instance = nullptr;
}

TbsCorePolyglot* TbsCorePolyglot::GetCorePolyglot() {
    QMutexLocker lock(&instanceLock);
    return instance;
}

// rescan clears the language name, so the name is remembered first and selected again once the
// data lock is free. An empty folder is scanned on every call, since the current directory may
// have changed.
void TbsCorePolyglot::SetLanguageFolder(const QString& folder) {
    QString remembered;
    bool rescanned = false;
    {
        QMutexLocker lock(&dataLock_);
        remembered = languageName_;
        QString f = folder;
        if (!f.isEmpty() && !f.endsWith(u'/'))
            f += u'/';
        if (f.isEmpty() || f.compare(languageFolder_, Qt::CaseInsensitive) != 0) {
            languageFolder_ = f;
            rescan();
            rescanned = true;
        }
    }
    if (rescanned)
        SelectLanguage(remembered);
}

QString TbsCorePolyglot::LanguageFolder() const {
    QMutexLocker lock(&dataLock_);
    return languageFolder_;
}

void TbsCorePolyglot::rescan() {
    languageName_.clear();
    languages_.clear();
    languageFiles_.clear();
    // The old file belongs to the old folder: without it no text is translated from a
    // language that is no longer selected.
    languageFile_.reset();
    const QDir dir(languageFolder_.isEmpty() ? QStringLiteral(".") : languageFolder_);
    const QFileInfoList entries = dir.entryInfoList(
        {QStringLiteral("*.lng")},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // The two lists are filled in step, because SetLanguage uses one index for both:
    // "Slovensky.lng" gives the language "Slovensky" and the file name as spelled on disk. The
    // scan is unsorted, so which language comes first is not fixed.
    for (const QFileInfo& entry : entries) {
        languages_ << entry.completeBaseName();
        languageFiles_ << entry.fileName();
    }
}

// A name not found leaves the current language and file in place. The same language in another
// spelling counts as a change and opens the file again.
void TbsCorePolyglot::SetLanguage(const QString& name) {
    bool changed = false;
    {
        QMutexLocker lock(&dataLock_);
        qsizetype index = 0;
        while (index < languages_.size() && languages_[index].compare(name, Qt::CaseInsensitive) != 0)
            ++index;
        if (index == languages_.size())
            index = -1;
        if (name != languageName_ && index >= 0) {
            languageName_ = name;
            languageFile_.reset();
            const QString path = languageFolder_ + languageFiles_[index];
            if (!languageName_.isEmpty() && QFileInfo(path).isFile())
                languageFile_ = std::make_unique<TbsINIFile>(path);
            changed = true;
        }
    }
    QMutexLocker lock(&applyLock_);
    if (changed && HookEnabled()) {
        // Open windows take the new texts as they do when a translator is installed.
        QCoreApplication* app = QCoreApplication::instance();
        // sendEvent works only within the receiver's thread and leaves the event with the caller;
        // from another thread the event is posted, and Qt's queue deletes it, which is why that
        // one is made with new.
        if (app && QThread::currentThread() == app->thread()) {
            QEvent event(QEvent::LanguageChange);
            QCoreApplication::sendEvent(app, &event);
        } else if (app) {
            QCoreApplication::postEvent(app, new QEvent(QEvent::LanguageChange));
        }
    }
}

void TbsCorePolyglot::SelectLanguage(const QString& name) {
    SetLanguage(name);
    QString first;
    {
        QMutexLocker lock(&dataLock_);
        if (!languageName_.isEmpty() || languages_.isEmpty())
            return;
        first = languages_.first();
    }
    SetLanguage(first);
}

QString TbsCorePolyglot::LanguageName() const {
    QMutexLocker lock(&dataLock_);
    return languageName_;
}

int TbsCorePolyglot::LanguageCount() const {
    QMutexLocker lock(&dataLock_);
    return int(languages_.size());
}

QString TbsCorePolyglot::Language(int index) const {
    QMutexLocker lock(&dataLock_);
    return index >= 0 && index < languages_.size() ? languages_[index] : QString();
}

// Compares the part before "_" as text: 65001 is found under "65001_SOKButton" or plain "65001",
// not under "065001". The result tells whether a key exists, so a malformed literal still returns
// true, with an empty text.
bool TbsCorePolyglot::FindResourceString(int id, QString& text) const {
    QMutexLocker lock(&dataLock_);
    if (!languageFile_)
        return false;
    const QString wanted = QString::number(id);
    const QStringList keys = languageFile_->ReadSection(kSection);
    for (const QString& key : keys) {
        const qsizetype underscore = key.indexOf(u'_');
        const QString number = (underscore < 0 ? key : key.left(underscore)).trimmed();
        if (number == wanted) {
            text = DecodeStringLiteral(languageFile_->ReadString(kSection, key, QString()));
            return true;
        }
    }
    return false;
}

QString TbsCorePolyglot::translate(const char* context, const char* sourceText,
                                   const char* /*disambiguation*/, int /*n*/) const {
    const std::optional<quint16> id = ResourceStringId(context, sourceText);
    QString text;
    if (!id || !FindResourceString(*id, text))
        return QString();   // a null text: Qt goes on with its own text
    // An empty translation is used as it stands; Qt takes only a null text as "none".
    return text.isNull() ? QStringLiteral("") : text;
}

bool TbsCorePolyglot::isEmpty() const {
    QMutexLocker lock(&dataLock_);
    return !languageFile_;
}

QString LoadResStringReplacement(const TResStringRec* rec) {
    if (!rec)
        return QString();
    if (rec->Identifier > 0xFFFF)
        return QString::fromUtf8(reinterpret_cast<const char*>(rec->Identifier));
    // Values above 65535 have left already, so neither this cast nor the one to quint16 below
    // loses anything.
    const int id = int(rec->Identifier);
    QString text;
    if (TbsCorePolyglot* polyglot = TbsCorePolyglot::GetCorePolyglot())
        if (polyglot->FindResourceString(id, text))
            return text;
    if (!rec->Module)
        return QString();
    return LoadResourceString(*rec->Module, quint16(id), 1024);
}

std::unique_ptr<TbsCorePolyglot> InstallCorePolyglot(QCoreApplication& app, const QString& language) {
    Q_ASSERT(&app == QCoreApplication::instance());
    Q_UNUSED(app);
    auto polyglot = std::make_unique<TbsCorePolyglot>();
    // The folder goes first because SelectLanguage looks names up in the latest scan.
    polyglot->SetLanguageFolder(locateLanguageFolder(QCoreApplication::applicationDirPath()));
    polyglot->SelectLanguage(language);
    return polyglot;
}
