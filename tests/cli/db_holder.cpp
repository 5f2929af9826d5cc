// dm_db_holder: a second module for the command-line tests. Holds one embedded database open as
// the module does and, with --write, keeps inserting rows one statement at a time until its
// standard input closes; then tells how many writes succeeded and how many failed.
//   dm_db_holder FOLDER NAME [--write]
#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/DbQuery.h"

#include <QCoreApplication>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) return 2;
    const bool write = args.contains(QStringLiteral("--write"));
    DbConnection c(QStringLiteral("HOLDER"));
    c.setConnectionString(QStringLiteral("Engine=SQLite;Folder=") + args[0] + QStringLiteral(";Database=") + args[1]);
    long ok = 0, failed = 0;
    try {
        c.open(QString(), QString());
        DbQuery q(&c);
        q.setSql(QStringLiteral("CREATE TABLE IF NOT EXISTS ZAPISY (N INTEGER)"));
        if (write) q.execSql();
        std::printf("ready\n");
        std::fflush(stdout);
        q.setSql(QStringLiteral("INSERT INTO ZAPISY VALUES (?)"));
        for (long i = 0;; ++i) {
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (::poll(&in, 1, write ? 0 : 20) > 0) {
                char buffer[64];
                if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
            }
            if (!write) continue;
            q.setParams({qlonglong(i)});
            try {
                q.execSql();
                ++ok;
            } catch (const DbError&) {
                ++failed;
            }
        }
    } catch (const DbError& e) {
        std::printf("error %s\n", e.text().toUtf8().constData());
        return 1;
    }
    std::printf("ok=%ld failed=%ld\n", ok, failed);
    return 0;
}
