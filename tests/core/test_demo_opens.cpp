// The demo installation as the module meets it at start: its module INI read by the settings, its
// databases opened through the layer, the demo BKD and its language made current by the store.
#include "settings/Nastavenia.h"
#include "db/Databases.h"
#include "store/ParameterStore.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(DemoInstallation, OpensThroughSettingsLayerAndStore) {
    const DemoInstallation installation(DemoInstallation::Options().withoutSession());
    ScriptedInteraction ui;
    StartupSettings start;
    const QString moduleIni = QDir(installation.path()).filePath(demo::kModuleIniName);
    ASSERT_TRUE(Nacitaj_Nastavenia(moduleIni, {"2"}, QDir(installation.path()).filePath("datovy_modul"), ui, start))
        << ui.messages.join('\n').toStdString();
    ASSERT_EQ(start.mode, 2);

    Databases db(start.settings, ui);
    ParameterStore store(db);
    ASSERT_TRUE(db.OpenBDS(start.settings.BDS, start.mode)) << ui.messages.join('\n').toStdString();
    ASSERT_TRUE(store.Kontrola_BKD(1, 0));
    EXPECT_EQ(db.AktBKD.name, demo::kDemoBkdName);
    EXPECT_TRUE(db.ObjektyNacitane);
    EXPECT_NE(store.ObjektyBKD[25], 0) << "the glazing-table group is anchored";

    ASSERT_TRUE(store.Kontrola_BKD(1, 1)) << "the demo mutation";
    EXPECT_EQ(store.AktTabulky.HODN_001, "HODN_001_EN");
    EXPECT_TRUE(db.Open_IMP());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
}
