/*
 * Builds an ordered list of possible folders and picks the first with a language file in it; the
 * list is never empty.
 */
#include "i18n/LanguageFolder.h"

#include <QDir>

namespace {
QString folder(const QString& path) {
    QString f = QDir::cleanPath(path);
    // cleanPath() drops a trailing slash except for the root, so one is added only where missing.
    if (!f.endsWith(u'/')) f += u'/';
    return f;
}

bool holdsLanguageFile(const QString& path) {
    // Name filters ignore case by default, so "A.LNG" counts too.
    return !QDir(path).entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}
}  // namespace

QStringList languageFolderCandidates(const QString& executableDir, const QString& systemFolder) {
    QStringList places{QStringLiteral("./Language/")};
    if (!executableDir.isEmpty()) {
        places << folder(executableDir + QStringLiteral("/Language"))
               << folder(executableDir + QStringLiteral("/../share/datovy_modul/Language"));
    }
    if (!systemFolder.isEmpty()) places << folder(systemFolder);
    // Keeps the first of equal paths, so the order stands.
    places.removeDuplicates();
    return places;
}

QString locateLanguageFolder(const QString& executableDir, const QString& systemFolder) {
    const QStringList places = languageFolderCandidates(executableDir, systemFolder);
    for (const QString& place : places)
        if (holdsLanguageFile(place)) return place;
    return places.first();
}
