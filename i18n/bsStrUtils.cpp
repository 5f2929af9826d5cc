/*
 * Turns the quoted notation of language files into plain text in one pass. One flag tells whether
 * the position is inside quotes, and only outside them does # start a character code: 'It''s'#33
 * gives It's!
 */
#include "i18n/bsStrUtils.h"

#include "base/Cp1250.h"

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString DecodeStringLiteral(const QString& literal) {
    const qsizetype n = literal.size();
    if (n < 2)
        return QString();

    QString result;
    result.reserve(n);
    bool quoted = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = literal[i];
        if (c == u'\'') {
            if (quoted && i + 1 < n && literal[i + 1] == u'\'') {
                result += u'\'';
                i += 2;
                continue;
            }
            // Outside, '' opens and closes an empty part: it stands for nothing.
            quoted = !quoted;
            ++i;
            // An opening apostrophe has just set quoted, so this test concerns a closing one only.
            if (!quoted && i < n && literal[i] != u'#')
                return QString();
            continue;
        }
        if (quoted || c != u'#') {
            result += c;
            ++i;
            continue;
        }
        // #NNN: only the low 8 bits count, so the value is kept modulo 256 while reading.
        ++i;
        if (i >= n || !isAsciiDigit(literal[i])) {
            result += Cp1250Char(255);
            continue;
        }
        unsigned code = 0;
        // Cutting at each digit gives the same low byte as cutting at the end, without overflow:
        // #321 goes 3, 32, 321 & 255 = 65, the letter A.
        while (i < n && isAsciiDigit(literal[i])) {
            code = (code * 10 + unsigned(literal[i].unicode() - u'0')) & 0xFFu;
            ++i;
        }
        result += Cp1250Char(uchar(code));
    }
    if (quoted)
        return QString();
    return result;
}
