// The two INI readers share one decoder but not what they accept: the settings' INI files also
// read UTF-16 with its mark and refuse NUL bytes in 8-bit text; language files read every byte as
// UTF-8 or Windows-1250.
#include "i18n/MemIniFile.h"
#include "settings/IniFile.h"
#include "tests/support/QStringPrinter.h"
#include <gtest/gtest.h>

namespace {

// Puts the byte order mark first, then two bytes for each UTF-16 unit. Á (U+00C1) becomes C1 00 in
// little endian and 00 C1 in big endian.
QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
    }
    return out;
}

TEST(TextEncoding, EachReaderKeepsTheEncodingsItAccepts) {
    const QString ano = QString::fromUtf8("Áno");
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool iniReadable;
        // Checked for unreadable input as well: the text of odd length is refused, yet still
        // reported as UTF-16 LE by its mark.
        IniFile::Encoding iniEncoding;
        QString iniValue;
        MemIniFile::Encoding languageEncoding;
        QString languageValue;  // "-" when section S is not found
    };
    // C1 followed by n is not valid UTF-8, which leaves Windows-1250. FF and FE are not valid
    // UTF-8 either, so the language reader takes UTF-16 as Windows-1250, and the zero bytes
    // between the letters keep it from finding [S]. The NUL case gives its length, 9, because the
    // literal would otherwise end at the NUL.
    const Case cases[] = {
        {"UTF-8", "[S]\nK=" + ano.toUtf8(), true, IniFile::Encoding::Utf8, ano,
         MemIniFile::Encoding::Utf8, ano},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[S]\nK=" + ano.toUtf8(), true, IniFile::Encoding::Utf8WithBom, ano,
         MemIniFile::Encoding::Utf8WithBom, ano},
        {"Windows-1250", "[S]\nK=\xC1no", true, IniFile::Encoding::Windows1250, ano,
         MemIniFile::Encoding::Cp1250, ano},
        {"UTF-16 LE", utf16("[S]\nK=" + ano, true), true, IniFile::Encoding::Utf16LE, ano,
         MemIniFile::Encoding::Cp1250, "-"},
        {"UTF-16 BE", utf16("[S]\nK=" + ano, false), true, IniFile::Encoding::Utf16BE, ano,
         MemIniFile::Encoding::Cp1250, "-"},
        {"UTF-16 of odd length", utf16("[S]\nK=" + ano, true) + "x", false, IniFile::Encoding::Utf16LE, "-",
         MemIniFile::Encoding::Cp1250, "-"},
        {"NUL in 8-bit text", QByteArray("[S]\nK=a\0b", 9), false, IniFile::Encoding::Utf8, "-",
         MemIniFile::Encoding::Utf8, nul},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini;
        ini.parse(c.bytes);
        EXPECT_EQ(ini.readable(), c.iniReadable);
        EXPECT_EQ(ini.encoding(), c.iniEncoding);
        // The default "-" marks a value that was not found, which is what refused input must give.
        EXPECT_EQ(ini.value("S", "K", "-"), c.iniValue);

        MemIniFile language{QString()};
        language.LoadFromData(c.bytes);
        EXPECT_EQ(language.FileEncoding(), c.languageEncoding);
        EXPECT_EQ(language.ReadString("S", "K", "-"), c.languageValue);
    }
}

}  // namespace
