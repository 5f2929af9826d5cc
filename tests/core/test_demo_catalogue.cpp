// BKD_DEMO as the demo tool makes it with the module's own operations, against its catalogue
// checked in as expected data.
#include "tests/support/CatalogueDump.h"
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
