// The questions the command line quotes before it runs anything are the ones the imports ask,
// in their order and with their titles.
#include "session/FunctionTable.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(QuestionTexts, AreTheQuestionsTheImportsAsk) {
    for (const FunctionEntry* e : functiontable::imports()) {
        SCOPED_TRACE(e->kind);
        ImportBed bed;
        ASSERT_TRUE(bed.open(QStringLiteral("BKD_DEMO")));
        bed.ui.questions.clear();
        bed.run(e->kind, QList<bool>(8, false));  // whatever the run comes to, its questions were asked
        EXPECT_EQ(bed.ui.questions, functiontable::questionTexts(*e, QStringLiteral("BKD_DEMO")));
        EXPECT_EQ(int(functiontable::questionTexts(*e, QString()).size()), e->questions);
    }
    for (const char* kind : {"premazanie", "uprava-5"}) {
        const FunctionEntry* e = functiontable::byKind(QString::fromLatin1(kind));
        ASSERT_TRUE(e);
        EXPECT_EQ(int(functiontable::questionTexts(*e, QString()).size()), e->questions) << kind;
    }
}
