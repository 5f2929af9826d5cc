// Random input for the literal decoder and the INI parser: no crash, no sanitizer report,
// and the properties that must hold for any input.
#include <gtest/gtest.h>

#include "i18n/MemIniFile.h"
#include "i18n/bsStrUtils.h"

#include <random>

namespace {

// Bytes biased towards what the parsers treat specially.
QByteArray randomBytes(std::mt19937& rng, int maxLength) {
    static const char special[] = "'#0123456789[]=;_ \t\r\n\x80\xC3\xA1\xFF\xEF\xBB\xBF" "aZ";
    std::uniform_int_distribution<int> length(0, maxLength), pick(0, 3), byte(0, 255),
        sp(0, int(sizeof special) - 2);
    QByteArray bytes;
    for (int i = length(rng); i > 0; --i)
        bytes.append(pick(rng) == 0 ? char(byte(rng)) : special[sp(rng)]);
    return bytes;
}

QString quoted(const QString& text) {
    QString s = text;
    return u'\'' + s.replace(u'\'', QStringLiteral("''")) + u'\'';
}

TEST(RandomInput, DecodeStringLiteralNeverGrowsAndQuotedTextComesBack) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 60000; ++round) {
        const QByteArray bytes = randomBytes(rng, 40);
        for (const QString& literal : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
            const QString decoded = DecodeStringLiteral(literal);
            ASSERT_LE(decoded.size(), literal.size()) << bytes.toHex().constData();
        }
        // Any text survives quoting, also split into parts joined by character codes.
        const QString text = QString::fromLatin1(bytes);
        ASSERT_EQ(DecodeStringLiteral(quoted(text)), text) << bytes.toHex().constData();
        const qsizetype cut = text.size() / 2;
        ASSERT_EQ(DecodeStringLiteral(quoted(text.left(cut)) + QStringLiteral("#65") + quoted(text.mid(cut))),
                  text.left(cut) + u'A' + text.mid(cut));
    }
}

TEST(RandomInput, IniParserRoundTripsItsOwnText) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        const QByteArray bytes = randomBytes(rng, 200);
        MemIniFile ini(QString{});
        ini.LoadFromData(bytes);
        const QString text = ini.Text();
        MemIniFile again(QString{});
        again.SetText(text);
        ASSERT_EQ(again.Text(), text) << bytes.toHex().constData();
        for (const QString& section : ini.ReadSections())
            for (const QString& key : ini.ReadSection(section))
                DecodeStringLiteral(ini.ReadString(section, key, QString()));
    }
}

}  // namespace
