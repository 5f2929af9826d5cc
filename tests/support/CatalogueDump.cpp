/*
 * Builds catalogues from a database file, through row queries, or from the checked-in export text,
 * which is read and parsed once and then shared by the whole process.
 */
#include "tests/support/CatalogueDump.h"

#include "tests/support/SqlFile.h"

#include <QFile>
#include <stdexcept>

CatalogueDump::CatalogueDump(const QString& path)
    : Catalogue([f = SqlFile(path)](const QString& sql) { return f.rows(sql); }, Engine::Embedded) {}

QString demoCataloguePath() {
    return qEnvironmentVariable("DM_SOURCE_DIR", QString::fromUtf8(DM_SOURCE_DIR_DEFAULT)) +
           QStringLiteral("/tests/data/BKD_DEMO.catalogue");
}

const QString& demoCatalogueText() {
    static const QString text = [] {
        QFile f(demoCataloguePath());
        // A throw here leaves the static uninitialised, so the next call tries the file again.
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing " + demoCataloguePath().toStdString());
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Only a # in the first column marks a comment line; an indented one stays.
        lines.removeIf([](const QString& l) { return l.startsWith(QLatin1Char('#')); });
        return lines.join(QLatin1Char('\n'));
    }();
    return text;
}

const CatalogueDump& demoCatalogue() {
    static const CatalogueDump dump = CatalogueDump::fromExport(demoCatalogueText());
    return dump;
}
