// What a scheduler sees of a start: messages go to standard error while echoing is on, and
// everything still reaches the real answerer.
#include "session/EchoInteraction.h"
#include "tests/support/ScriptedInteraction.h"

#include <cstdio>
#include <gtest/gtest.h>

TEST(EchoInteraction, EchoesMessagesWhileOnAndForwardsEverything) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ScriptedInteraction inner;
    inner.answers = {true};
    inner.values = {QString("x")};
    EchoInteraction echo(inner, out);
    echo.message(QStringLiteral("Zálohovanie prebehlo v poriadku."));
    echo.failure(QStringLiteral("Neexistuje cesta: /nikde"));
    EXPECT_TRUE(echo.question(QStringLiteral("otázka")));
    EXPECT_EQ(echo.askValue({}), QString("x"));
    echo.setEcho(false);
    echo.message(QStringLiteral("interaktívne"));
    echo.writeLine(QStringLiteral("výsledok"));

    EXPECT_EQ(inner.messages, (QStringList{"Zálohovanie prebehlo v poriadku.", "Neexistuje cesta: /nikde", "interaktívne"}));
    std::rewind(out);
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    std::fclose(out);
    EXPECT_EQ(QString::fromUtf8(buffer, int(n)), QStringLiteral("Zálohovanie prebehlo v poriadku.\nNeexistuje cesta: /nikde\nvýsledok\n"));
}
