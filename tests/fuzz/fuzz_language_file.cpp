// libFuzzer target: the bytes are a language file. It is parsed, written out and parsed
// again (the two texts must agree), and every value goes through the literal decoder, as
// does the whole input taken as one literal.
#include "i18n/MemIniFile.h"
#include "i18n/bsStrUtils.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString literal = QString::fromUtf8(bytes);
    if (DecodeStringLiteral(literal).size() > literal.size())
        std::abort();

    MemIniFile ini{QString()};
    ini.LoadFromData(bytes);
    const QString text = ini.Text();
    MemIniFile again{QString()};
    again.SetText(text);
    if (again.Text() != text)
        std::abort();
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section))
            DecodeStringLiteral(ini.ReadString(section, key, QString()));
    return 0;
}
