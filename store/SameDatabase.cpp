/*
 * Decides whether a typed name leads to the database already open, by comparing files on the
 * embedded engine and by asking the server otherwise.
 */
#include "store/SameDatabase.h"

#include "db/ConnectionString.h"
#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/DbQuery.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    // stat follows links, so a link and its target show the same device and inode. If either file
    // cannot be examined, the answer is no match.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool namesOpenDatabase(DbConnection& open, const QString& openName, const QString& name) {
    if (!open.connected()) return false;
    if (open.engine() == Engine::Embedded) {
        // Checked before the name becomes part of a path.
        if (!connstr::isSafeDatabaseName(name, true)) return false;
        const QDir folder(open.folder());
        return sameFile(folder.filePath(open.databaseName() + QStringLiteral(".sqlite")),
                        folder.filePath(name + QStringLiteral(".sqlite")));
    }
    // DB_ID() is the database of this connection, DB_ID(?) the one the server finds by the name
    // typed (NULL when there is none).
    try {
        DbQuery q(&open);
        q.setSql(QStringLiteral("SELECT DB_ID() AS OTVORENA, DB_ID(?) AS ZADANA"));
        q.setParams({name});
        q.open();
        if (q.recordCount() == 1) {
            const QVariant zadana = q.field(QStringLiteral("ZADANA"));
            // NULL is a definite no and does not fall through to the text comparison.
            return !zadana.isNull() && zadana.toInt() == q.field(QStringLiteral("OTVORENA")).toInt();
        }
    } catch (const DbError&) {
    }
    // Reached when the statement throws or does not give exactly one row; "Sklad " and "sklad"
    // then count as the same.
    return name.trimmed().compare(openName.trimmed(), Qt::CaseInsensitive) == 0;
}
