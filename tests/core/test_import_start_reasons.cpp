// An import that cannot start on the BKD it was given says what to do, and writes nothing.
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(ImportStartReasons, NoBkdOpenAndNoBasicDataObjectsAreTold) {
    ImportBed bed;
    const QStringList before = bed.both();
    ASSERT_FALSE(bed.run("farby"));  // nothing opened: mode 21 before any node of a BKD was chosen
    EXPECT_TRUE(bed.importy->outcome().text().contains(
        "Nie je otvorená žiadna databáza BKD: v základnom zobrazení vyberte uzol pod jazykom databázy"))
        << bed.importy->outcome().text().toStdString();

    ASSERT_TRUE(bed.open("BKD_NOVA"));  // a new BKD before "Vytvor zákl. dátové objekty"
    ASSERT_FALSE(bed.run("mriezky", {true}));
    EXPECT_TRUE(bed.importy->outcome().text().contains("databázy BKD_NOVA neukazuje na žiadny uzol (tabuľka OBJEKTY, "
                                                       "stĺpec PARAM): vytvorte základné dátové objekty"))
        << bed.importy->outcome().text().toStdString();
    EXPECT_EQ(bed.both(), before);
}
