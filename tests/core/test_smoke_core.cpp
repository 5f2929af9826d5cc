/*
 * A DbError returns unchanged the text it was constructed with.
 */
#include <gtest/gtest.h>
#include "db/DbError.h"

TEST(DbError, KeepsItsText) {
    DbError e(QStringLiteral("Nepodarilo sa"));
    EXPECT_EQ(e.text(), QStringLiteral("Nepodarilo sa"));
}
