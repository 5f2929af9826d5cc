// The translator of the toolkit's built-in texts: literal decoding, language selection,
// lookup by identifier, the single instance, and the shipped language files.
#include <gtest/gtest.h>

#include "base/Cp1250.h"
#include "i18n/LanguageFolder.h"
#include "i18n/ResourceStrings.h"
#include "i18n/bsPolyglotUn.h"
#include "i18n/bsStrUtils.h"
#include "i18n/bsINIFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <vector>
#include <utility>

namespace {

// One literal and the text it must decode to. A null QString compares equal to an empty one, so
// QString() as the expected value covers both a refused literal and one that is validly empty.
struct DecodeCase {
    const char* literal;   // UTF-8
    QString expected;
};

class DecodeStringLiteralTest : public ::testing::TestWithParam<DecodeCase> {};

// Failing parameterised cases are named by index, so the literal itself is streamed into the
// message.
TEST_P(DecodeStringLiteralTest, Decodes) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeStringLiteral(QString::fromUtf8(c.literal)), c.expected) << c.literal;
}

// Worked cases: in 'a'#65'b' the code 65 is A between two quoted parts, giving aAb. #321 keeps its
// low 8 bits, 321 - 256 = 65, again A. #138#193 are the Windows-1250 bytes 0x8A and 0xC1, Š and Á.
// In '''' the outer apostrophes delimit and the doubled inner pair gives one apostrophe.
INSTANTIATE_TEST_SUITE_P(Literals, DecodeStringLiteralTest, ::testing::Values(
    DecodeCase{"'It''s'", QStringLiteral("It's")},
    DecodeCase{"'Line1'#13#10'Line2'", QStringLiteral("Line1\r\nLine2")},
    DecodeCase{"'abc'x", QString()},
    DecodeCase{"'abc' ", QString()},
    DecodeCase{"x", QString()},
    DecodeCase{"'", QString()},
    DecodeCase{"", QString()},
    DecodeCase{"'Ok'", QStringLiteral("Ok")},
    // Ends inside apostrophes.
    DecodeCase{"'abc", QString()},
    DecodeCase{"'abc''", QString()},
    DecodeCase{"'a'#65'b", QString()},
    // Character codes: low 8 bits, Windows-1250, a bare # is 255.
    DecodeCase{"#65#66", QStringLiteral("AB")},
    DecodeCase{"#321", QStringLiteral("A")},
    DecodeCase{"#99999999999999999999", QString(QChar(0x02D9))},
    DecodeCase{"#138#193", QStringLiteral("ŠÁ")},
    DecodeCase{"##", QString(2, QChar(0x02D9))},
    DecodeCase{"'a'#", QStringLiteral("a") + QChar(0x02D9)},
    DecodeCase{"'a'#65'b'", QStringLiteral("aAb")},
    // Inside apostrophes everything is literal.
    DecodeCase{"'ä#65'", QStringLiteral("ä#65")},
    // Outside apostrophes: '' stands for nothing, other characters are copied.
    DecodeCase{"''", QString()},
    DecodeCase{"''#65''", QStringLiteral("A")},
    DecodeCase{"''abc", QString()},
    DecodeCase{"ab", QStringLiteral("ab")},
    DecodeCase{"x'y'", QStringLiteral("xy")},
    DecodeCase{"''''", QStringLiteral("'")},
    DecodeCase{"'''%1''?'", QStringLiteral("'%1'?")}));

TEST(Cp1250, MatchesTheToolkitsConverterAndRoundTrips) {
    // Qt offers this code page only when its build includes ICU, so the test stops here instead of
    // comparing against an invalid decoder.
    QStringDecoder icu("windows-1250");
    ASSERT_TRUE(icu.isValid());
    // Windows-1250 assigns no character to these five bytes, so they are left out of the
    // comparison with Qt's decoder but not out of the round trip.
    const QSet<int> undefined{0x81, 0x83, 0x88, 0x90, 0x98};
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        if (!undefined.contains(b)) {
            EXPECT_EQ(QString(Cp1250Char(uchar(b))), icu.decode(byte)) << b;
        }
        // Holds for the unassigned bytes too, so no two bytes may decode to the same character.
        EXPECT_EQ(EncodeCp1250(DecodeCp1250(byte)), std::optional<QByteArray>(byte)) << b;
    }
    // ß and € exist in Windows-1250 but the Cyrillic ж does not; one character that cannot be
    // encoded leaves the whole string without a result.
    EXPECT_FALSE(EncodeCp1250(QStringLiteral("ß€ж")).has_value());
}

// A working directory with ./Language/ holding the given files; the old directory comes
// back afterwards.
class LanguageFolder : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on in the wrong
    // directory.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Has to be read before setCurrent below, or TearDown would return to the temporary
        // directory.
        oldCwd_ = QDir::currentPath();
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Language")));
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    // Runs before dir_ is destroyed, so the process has left the directory by the time it is
    // removed.
    void TearDown() override { QDir::setCurrent(oldCwd_); }

    // An ASSERT in this helper ends the helper alone, and the calling test continues with the
    // failure recorded. The file is flushed and closed on return, so a translator created next
    // reads it whole.
    void write(const QString& relative, const QByteArray& bytes) {
        QFile f(dir_.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The bytes are written unconverted and without a byte order mark, so the caller chooses the
    // encoding. Call it before creating the translator that should find the file.
    void writeLanguage(const QString& name, const QByteArray& resourceStrings) {
        write(QStringLiteral("Language/") + name + QStringLiteral(".lng"),
              "[ResourceStrings]\r\n" + resourceStrings);
    }
    // An empty argument gives the temporary directory itself, which the folder-changing test uses
    // as the base for mkpath.
    QString path(const QString& relative) const { return dir_.filePath(relative); }

    QTemporaryDir dir_;
    QString oldCwd_;
};

// File names come without the .lng extension; an empty selected means that no language can be
// chosen.
struct SelectionCase {
    std::vector<const char*> files;
    const char* selected;
};

// LanguageFolder already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class LanguageSelection : public LanguageFolder,
                          public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(LanguageSelection, EnglishFirstElseTheFirstFileFound) {
    QStringList expected;
    for (const char* name : GetParam().files) {
        // Text 1 of a file is the file's own name, so looking it up later shows which file was
        // really loaded, not just which name is reported.
        writeLanguage(QString::fromUtf8(name), "1_x='" + QByteArray(name) + "'\r\n");
        expected << QString::fromUtf8(name);
    }
    // Must not appear in the language list compared below.
    write(QStringLiteral("Language/readme.txt"), "not a language");
    TbsCorePolyglot polyglot;
    EXPECT_EQ(polyglot.LanguageName(), QString::fromUtf8(GetParam().selected));
    EXPECT_EQ(polyglot.LanguageFolder(), QStringLiteral("./Language/"));
    QStringList found;
    for (int i = 0; i < polyglot.LanguageCount(); ++i)
        found << polyglot.Language(i);
    // The order in which the folder is listed is not part of the check, so both lists are sorted.
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
    // An index one past the end gives an empty name instead of failing.
    EXPECT_EQ(polyglot.Language(polyglot.LanguageCount()), QString());

    QString text;
    // With no language file selected is empty, so the lookup must report false and text must be
    // empty.
    EXPECT_EQ(polyglot.FindResourceString(1, text), *GetParam().selected != '\0');
    EXPECT_EQ(text, QString::fromUtf8(GetParam().selected));
}

INSTANTIATE_TEST_SUITE_P(Folders, LanguageSelection, ::testing::Values(
    SelectionCase{{"Deutsch", "English"}, "English"},
    SelectionCase{{"Deutsch"}, "Deutsch"},
    SelectionCase{{}, ""}));

// found is kept apart from text because an empty text can mean either no such key or a key whose
// value is not a valid literal.
struct LookupCase {
    const char* section;   // lines of [ResourceStrings]
    int id;
    bool found;
    const char* text;
};

class ResourceLookup : public LanguageFolder,
                       public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ResourceLookup, FindsTheFirstKeyWithTheIdentifier) {
    writeLanguage(QStringLiteral("English"), GetParam().section);
    TbsCorePolyglot polyglot;
    QString text;
    EXPECT_EQ(polyglot.FindResourceString(GetParam().id, text), GetParam().found);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().text));
}

// Spaces around the identifier and the equals sign do not matter, but the digits must match
// exactly: 650011 merely begins with 65001, and 065001 has the same numeric value, yet neither is
// found. With two matching keys the earlier line wins.
INSTANTIATE_TEST_SUITE_P(Keys, ResourceLookup, ::testing::Values(
    LookupCase{"65001_SOKButton='Ok'\r\n", 65001, true, "Ok"},
    LookupCase{"65001='Ok'\r\n", 65001, true, "Ok"},
    LookupCase{" 65001 _SOKButton = 'Ok'\r\n", 65001, true, "Ok"},
    LookupCase{"65001_SOKButton='Ok'\r\n", 65002, false, ""},
    LookupCase{"650011_x='no'\r\n065001_y='no'\r\n", 65001, false, ""},
    LookupCase{"65001_a='first'\r\n65001_b='second'\r\n", 65001, true, "first"},
    LookupCase{"; 65001_a='comment'\r\n65001_b='real'\r\n", 65001, true, "real"},
    // A value that is no valid literal gives the empty text, and that is the translation.
    LookupCase{"65001_SOKButton='Ok'x\r\n", 65001, true, ""},
    LookupCase{"65001_SOKButton=\r\n", 65001, true, ""}));

TEST_F(LanguageFolder, DecodesWindows1250AndUtf8Files) {
    // 0xC1, 0x9E and 0x8A are Á, ž and Š in Windows-1250. The Slovensky file holds the same text
    // as UTF-8 pairs, and neither file declares its encoding. The codes 193 and 158 are the bytes
    // 0xC1 and 0x9E, hence Áž.
    writeLanguage(QStringLiteral("English"), "1_a='\xC1no \x9E\x8A'\r\n2_b=#193#158\r\n");
    writeLanguage(QStringLiteral("Slovensky"), "1_a='\xC3\x81no \xC5\xBE\xC5\xA0'\r\n");
    TbsCorePolyglot polyglot;
    QString text;
    ASSERT_TRUE(polyglot.FindResourceString(1, text));
    EXPECT_EQ(text, QStringLiteral("Áno žŠ"));
    ASSERT_TRUE(polyglot.FindResourceString(2, text));
    EXPECT_EQ(text, QStringLiteral("Áž"));
    polyglot.SelectLanguage(QStringLiteral("Slovensky"));
    ASSERT_TRUE(polyglot.FindResourceString(1, text));
    EXPECT_EQ(text, QStringLiteral("Áno žŠ"));
}

TEST_F(LanguageFolder, SecondInstanceIsRefusedWithTheSingleInstanceText) {
    // Relies on earlier tests having destroyed their translators, since the instance pointer is
    // shared by the whole process.
    EXPECT_EQ(TbsCorePolyglot::GetCorePolyglot(), nullptr);
    {
        TbsCorePolyglot first;
        EXPECT_EQ(TbsCorePolyglot::GetCorePolyglot(), &first);
        try {
            TbsCorePolyglot second;
            FAIL() << "a second translator was created";
        } catch (const PolyglotError& e) {
            EXPECT_STREQ(e.what(), "Core Multi Lang is single instance class. Please use "
                                   "GetCorePolyglot class function to obtain an instance.");
        }
        // The refused constructor must not have replaced or cleared the registered instance.
        EXPECT_EQ(TbsCorePolyglot::GetCorePolyglot(), &first);
    }
    // Destroying the instance clears the pointer, which is what allows another one to be created
    // below.
    EXPECT_EQ(TbsCorePolyglot::GetCorePolyglot(), nullptr);
    TbsCorePolyglot again;
    EXPECT_EQ(TbsCorePolyglot::GetCorePolyglot(), &again);
}

TEST_F(LanguageFolder, ChangingTheFolderRescansAndKeepsTheLanguage) {
    writeLanguage(QStringLiteral("English"), "1_a='old English'\r\n");
    ASSERT_TRUE(QDir(path(QString())).mkpath(QStringLiteral("other")));
    ASSERT_TRUE(QDir(path(QString())).mkpath(QStringLiteral("empty")));
    // These files end their lines with a bare LF, unlike those from writeLanguage.
    write(QStringLiteral("other/Deutsch.lng"), "[ResourceStrings]\n1_a='Deutsch'\n");
    write(QStringLiteral("other/English.lng"), "[ResourceStrings]\n1_a='new English'\n");

    TbsCorePolyglot polyglot;
    QString text;
    polyglot.SetLanguageFolder(path(QStringLiteral("other")));
    // The folder was given without a trailing slash and is reported with one.
    EXPECT_EQ(polyglot.LanguageFolder(), path(QStringLiteral("other/")));
    EXPECT_EQ(polyglot.LanguageName(), QStringLiteral("English"));
    ASSERT_TRUE(polyglot.FindResourceString(1, text));
    EXPECT_EQ(text, QStringLiteral("new English"));

    // The name is found without regard to case and kept as given; the file still loads.
    polyglot.SetLanguage(QStringLiteral("deutsch"));
    EXPECT_EQ(polyglot.LanguageName(), QStringLiteral("deutsch"));
    ASSERT_TRUE(polyglot.FindResourceString(1, text));
    EXPECT_EQ(text, QStringLiteral("Deutsch"));
    // An unknown language is ignored and the current one stays selected.
    polyglot.SetLanguage(QStringLiteral("Français"));
    EXPECT_EQ(polyglot.LanguageName(), QStringLiteral("deutsch"));

    // A folder without language files translates nothing any more.
    polyglot.SetLanguageFolder(path(QStringLiteral("empty")));
    EXPECT_EQ(polyglot.LanguageName(), QString());
    EXPECT_EQ(polyglot.LanguageCount(), 0);
    EXPECT_FALSE(polyglot.FindResourceString(1, text));

    // The same folder spelled in other case is no change; empty means the current directory.
    polyglot.SetLanguageFolder(path(QStringLiteral("EMPTY/")));
    EXPECT_EQ(polyglot.LanguageFolder(), path(QStringLiteral("empty/")));
    // The fixture made the temporary directory current, so this is the file that the empty folder
    // name finds.
    write(QStringLiteral("Here.lng"), "[ResourceStrings]\n1_a='here'\n");
    polyglot.SetLanguageFolder(QString());
    EXPECT_EQ(polyglot.LanguageName(), QStringLiteral("Here"));
}

TEST_F(LanguageFolder, LoaderTranslatesElseLoadsTheModulesString) {
    const QString longText(2000, u'x');
    // A named variable, because the table below takes a raw pointer into its buffer and a
    // temporary would leave that pointer dangling.
    const QByteArray longUtf8 = longText.toUtf8();
    const ResourceString strings[] = {
        {7, "SSeven", "Ctx", "seven"},
        {8, "SEight", "Ctx", "eight"},
        {9, "SLong", "Ctx", longUtf8.constData()},
    };
    const ResourceModule module{strings};
    const TResStringRec seven{&module, 7}, eight{&module, 8}, lengthy{&module, 9}, missing{&module, 5};
    const char* address = "by address";
    // The field that holds a small identifier in the other records carries the address of a text
    // here, and the loader must tell the two apart.
    const TResStringRec byAddress{&module, reinterpret_cast<quintptr>(address)};

    EXPECT_EQ(LoadResStringReplacement(nullptr), QString());
    EXPECT_EQ(LoadResStringReplacement(&seven), QStringLiteral("seven"));   // no translator
    // Written after the lookup without a translator and before the translator is created, which
    // then finds it.
    writeLanguage(QStringLiteral("English"), "7_SSeven='sedem'\r\n");
    TbsCorePolyglot polyglot;
    EXPECT_EQ(LoadResStringReplacement(&seven), QStringLiteral("sedem"));
    // The language file has no entry 8, so the module's own string is used; identifier 5 is in
    // neither place and gives an empty text.
    EXPECT_EQ(LoadResStringReplacement(&eight), QStringLiteral("eight"));
    EXPECT_EQ(LoadResStringReplacement(&missing), QString());
    EXPECT_EQ(LoadResStringReplacement(&byAddress), QStringLiteral("by address"));
    // A module string is cut to its first 1023 characters, here out of 2000.
    EXPECT_EQ(LoadResStringReplacement(&lengthy), longText.left(1023));
}

// Qt itself asks the translator while it is installed, and the toolkit's own text comes
// back once it is gone.
TEST_F(LanguageFolder, QtAsksTheTranslatorOnlyWhileItExists) {
    writeLanguage(QStringLiteral("Slovensky"), "65005_SYesButton='&Áno'\r\n65007_SNoButton='x'y\r\n");
    std::unique_ptr<QCoreApplication> app;
    int argc = 1;
    char name[] = "core_tests";
    char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so one is created only if the test runner has
    // none.
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    // Lambdas, so that the translation is asked for anew at each check, both during the
    // translator's life and after it.
    auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    auto no = [] { return QCoreApplication::translate("QPlatformTheme", "&No"); };
    {
        auto polyglot = InstallCorePolyglot(*QCoreApplication::instance());
        EXPECT_TRUE(polyglot->HookEnabled());
        EXPECT_EQ(polyglot->LanguageName(), QStringLiteral("Slovensky"));
        EXPECT_EQ(yes(), QStringLiteral("&Áno"));
        // Qt falls back to the source text when a translator returns a null string, so the empty
        // text has to arrive as empty but not null.
        EXPECT_EQ(no(), QString());   // an invalid literal: the empty text is used
        // The language file has no line for Cancel, so the source text comes back.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        EXPECT_EQ(QCoreApplication::translate("NotOurs", "&Yes"), QStringLiteral("&Yes"));
    }
    EXPECT_EQ(yes(), QStringLiteral("&Yes"));
    EXPECT_EQ(no(), QStringLiteral("&No"));
}

// The folder of the language files: the first place that holds one, the working directory's
// "./Language/" first; a folder without a language file is passed over.
TEST(LanguageFolderSearch, TakesTheFirstPlaceHoldingALanguageFile) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString work = root.filePath(QStringLiteral("home"));
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    const QString system = root.filePath(QStringLiteral("system/Language"));
    const QString beside = bin + QStringLiteral("/Language/");
    const QString share = root.filePath(QStringLiteral("usr/share/datovy_modul/Language/"));
    const QString oldCwd = QDir::currentPath();
    // All four folders exist from the start, so the choice below depends on what they contain and
    // not on their existence.
    for (const QString& d : {work + QStringLiteral("/Language"), beside, share, system})
        ASSERT_TRUE(QDir().mkpath(d));
    ASSERT_TRUE(QDir::setCurrent(work));
    EXPECT_EQ(languageFolderCandidates(bin, system),
              (QStringList{QStringLiteral("./Language/"), beside, share, system + QStringLiteral("/")}));
    // The files stay empty: the search goes by the file name and does not need valid contents.
    auto put = [](const QString& folder, const char* name) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // Nothing anywhere, and a folder holding other files only: the working directory's.
    put(beside, "readme.txt");
    EXPECT_EQ(locateLanguageFolder(bin, system), QStringLiteral("./Language/"));
    // Files are added from the last candidate to the first, so each one must change the answer. In
    // the opposite order the first file would hide the rest.
    put(system, "Slovensky.lng");
    EXPECT_EQ(locateLanguageFolder(bin, system), system + QStringLiteral("/"));
    put(share, "Slovensky.lng");
    EXPECT_EQ(locateLanguageFolder(bin, system), share);
    put(beside, "English.lng");
    EXPECT_EQ(locateLanguageFolder(bin, system), beside);
    put(work + QStringLiteral("/Language"), "Deutsch.lng");
    EXPECT_EQ(locateLanguageFolder(bin, system), QStringLiteral("./Language/"));
    QDir::setCurrent(oldCwd);
}

// The shipped files: one key per identifier of the table, English exactly as the toolkit
// has it, Slovak for every one of them.
TEST(ShippedLanguages, CoverEveryToolkitText) {
    // DM_SOURCE_DIR must point to the source tree; if it is unset, the path becomes /Language/.
    const QString folder = qEnvironmentVariable("DM_SOURCE_DIR") + QStringLiteral("/Language/");
    QMap<int, QString> names, sources;
    for (const ResourceString& s : ResourceStrings()) {
        // An identifier may occur more than once in the table, provided its name and source text
        // are the same each time.
        EXPECT_TRUE(!names.contains(s.id) || names[s.id] == QString::fromUtf8(s.name)) << s.id;
        EXPECT_TRUE(!sources.contains(s.id) || sources[s.id] == QString::fromUtf8(s.source)) << s.id;
        names[s.id] = QString::fromUtf8(s.name);
        sources[s.id] = QString::fromUtf8(s.source);
        EXPECT_EQ(ResourceStringId(s.context, s.source), std::optional<quint16>(s.id)) << s.source;
    }
    for (const char* language : {"English", "Slovensky"}) {
        TbsINIFile file(folder + QString::fromUtf8(language) + QStringLiteral(".lng"));
        ASSERT_TRUE(file.SectionExists(QStringLiteral("ResourceStrings"))) << language;
        EXPECT_EQ(file.FileEncoding(), MemIniFile::Encoding::Utf8) << language;
        QMap<int, QString> translations;
        for (const QString& key : file.ReadSection(QStringLiteral("ResourceStrings"))) {
            // A key such as 65001_SOKButton splits into the identifier 65001 and the name
            // SOKButton, which must agree with the table.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)_(\\w+)$")).match(key);
            ASSERT_TRUE(m.hasMatch()) << key.toStdString();
            const int id = m.captured(1).toInt();
            EXPECT_EQ(m.captured(2), names.value(id)) << language << " " << key.toStdString();
            // Two keys with different names could share an identifier; the lookup takes the first,
            // so the second would never be used.
            EXPECT_FALSE(translations.contains(id)) << key.toStdString();
            translations[id] = DecodeStringLiteral(file.ReadString(QStringLiteral("ResourceStrings"), key, QString()));
            EXPECT_FALSE(translations[id].isEmpty()) << language << " " << key.toStdString();
        }
        // QMap keeps its keys sorted, so comparing the lists finds missing identifiers as well as
        // surplus ones.
        EXPECT_EQ(translations.keys(), names.keys()) << language;
        // QByteArray compares the characters; comparing the two const char pointers would compare
        // addresses.
        if (QByteArray(language) == "English") {
            for (auto it = sources.cbegin(); it != sources.cend(); ++it)
                EXPECT_EQ(translations.value(it.key()), it.value()) << it.key();
        }
    }
}

}  // namespace
