// BKD_DEMO as the demo tool makes it with the module's own operations, against its catalogue
// checked in as expected data.
#include "tests/support/CatalogueDump.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/DemoFolder.h"
#include "tools/demo/DemoData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(DemoCatalogue, TheGeneratedBkdIsTheCheckedInCatalogue) {
    const QString actual = CatalogueDump(DemoFolder::shared().database(demo::kDemoBkdName)).exportText();
    const QString& expected = demoCatalogueText();
    if (actual == expected) return;
    // The first line that differs, and the whole catalogue beside the build for a diff.
    const QStringList a = actual.split('\n'), e = expected.split('\n');
    qsizetype i = 0;
    while (i < a.size() && i < e.size() && a[i] == e[i]) ++i;
    const QString out = QDir(qEnvironmentVariable("DM_BINARY_DIR", QDir::tempPath())).filePath("BKD_DEMO.catalogue.actual");
    QFile f(out);
    if (f.open(QIODevice::WriteOnly)) f.write(actual.toUtf8());
    ADD_FAILURE() << "line " << i + 1 << " of " << demoCataloguePath().toStdString() << "\n  expected: "
                  << e.value(i).toStdString() << "\n  actual:   " << a.value(i).toStdString() << "\n(all of it in "
                  << out.toStdString() << ")";
}

// The export holds what a comparison needs: read back, it gives the same subtrees and paths.
TEST(DemoCatalogue, TheExportReadsBackAsTheDatabase) {
    const CatalogueDump db(DemoFolder::shared().database(demo::kDemoBkdName));
    const CatalogueDump back = CatalogueDump::fromExport(db.exportText());
    EXPECT_EQ(back.exportText(), db.exportText());
    for (int32_t root : {100000001, 200000001, 300000001, 400000001})
        EXPECT_EQ(back.subtree(root, {16}).join('\n').toStdString(), db.subtree(root, {16}).join('\n').toStdString());
    EXPECT_EQ(back.pathOf(demo::node::kBezSklaRaster).toStdString(), db.pathOf(demo::node::kBezSklaRaster).toStdString());
    EXPECT_EQ(back.object(22), db.object(22));
    EXPECT_THROW(CatalogueDump::fromExport(QStringLiteral("N\t1\t2\n")), std::runtime_error);
}

// Two catalogues compare by captions, types and values, whatever their identifiers: references
// name the path of the node they point at, and a path given twice counts twice.
TEST(DemoCatalogue, DifferencesIgnoreIdentifiers) {
    const auto catalogue = [](int base, const char* colour, int copies) {
        QString text = QStringLiteral("N\t%1\t0\t4\tDáta\t\tDáta\nN\t%2\t%1\t2\t%3\t\tx\n").arg(base).arg(base + 1).arg(colour);
        for (int i = 0; i < copies; ++i)
            text += QStringLiteral("N\t%1\t%2\t126\t126#1\t\t→Dáta / %3\n").arg(base + 2 + i).arg(base).arg(colour);
        text += QStringLiteral("A\t76\t%1\n").arg(base + 1);
        return Catalogue::fromExport(text);
    };
    EXPECT_TRUE(catalogueDifferences(catalogue(100, "Biela", 1), catalogue(500, "Biela", 1)).isEmpty());
    EXPECT_EQ(catalogueDifferences(catalogue(100, "Biela", 1), catalogue(500, "Biela", 2)),
              QStringList{"+ Dáta / 126#1 [126]: →Dáta / Biela"});
    EXPECT_EQ(catalogueDifferences(catalogue(100, "Biela", 0), catalogue(100, "Čierna", 0)),
              (QStringList{"- Dáta / Biela [2]: x", "+ Dáta / Čierna [2]: x", "- objekt 76 → Dáta / Biela",
                           "+ objekt 76 → Dáta / Čierna"}));
}
