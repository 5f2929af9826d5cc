/*
 * Converts file bytes to text and back. decodeText tries a UTF-16 mark first, if the reader takes
 * UTF-16, then UTF-8, and falls back to Windows-1250 once UTF-8 reports an error. The encoding it
 * reports is the key the other functions work from: decodeAs for 8-bit pieces, encodeText for the
 * way back. encodeText adds no mark, so byteOrderMark supplies it separately.
 */
#include "base/TextEncoding.h"
#include "base/Cp1250.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr QByteArrayView utf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView utf16LeBom("\xFF\xFE");
constexpr QByteArrayView utf16BeBom("\xFE\xFF");

// Text that UTF-8 and UTF-16 carry unchanged: no surrogate without its partner.
bool wellFormed(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete pair is stepped over as one; a high surrogate in last place has no partner
        // and fails below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

QStringConverter::Encoding utf16Form(TextEncoding e) {
    return e == TextEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

}  // namespace

DecodedText decodeText(QByteArrayView bytes, AcceptedEncodings accepted) {
    DecodedText result;
    if (accepted.utf16 && (bytes.startsWith(utf16LeBom) || bytes.startsWith(utf16BeBom))) {
        result.encoding = bytes.startsWith(utf16LeBom) ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        const QByteArrayView body = bytes.sliced(2);
        QStringDecoder decoder(utf16Form(result.encoding), QStringDecoder::Flag::Stateless);
        result.text = decoder.decode(body);
        // An odd byte count cannot be whole 16-bit units: a body of 3 bytes is refused whatever
        // the decoder made of it.
        result.accepted = body.size() % 2 == 0 && !decoder.hasError() && wellFormed(result.text);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        result.text = utf8.decode(bytes);
        if (utf8.hasError()) {
            result.encoding = TextEncoding::Windows1250;
            result.text = DecodeCp1250(bytes);
        } else {
            result.encoding = bytes.startsWith(utf8Bom) ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
        }
        // NUL is valid UTF-8, so the bytes 41 00 pass the decoder without error; only this test
        // can refuse them.
        result.accepted = accepted.nulBytes || !bytes.contains('\0');
    }
    if (!result.accepted)
        result.text.clear();
    return result;
}

QString decodeAs(TextEncoding encoding, QByteArrayView bytes) {
    if (encoding == TextEncoding::Windows1250)
        return DecodeCp1250(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

std::optional<QByteArray> encodeText(TextEncoding encoding, QStringView text) {
    if (encoding == TextEncoding::Windows1250)
        return EncodeCp1250(text);
    if (isUtf16(encoding) && !wellFormed(text))
        return std::nullopt;
    QStringEncoder encoder(isUtf16(encoding) ? utf16Form(encoding) : QStringConverter::Utf8,
                           QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    // Decoding drops a leading mark, so a text that itself begins with U+FEFF would come back one
    // character shorter; it is refused here.
    if (!isUtf16(encoding) && decodeAs(encoding, bytes) != text)
        return std::nullopt;
    return bytes;
}

QByteArray byteOrderMark(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8WithBom: return utf8Bom.toByteArray();
    case TextEncoding::Utf16LE: return utf16LeBom.toByteArray();
    case TextEncoding::Utf16BE: return utf16BeBom.toByteArray();
    case TextEncoding::Utf8:
    case TextEncoding::Windows1250: break;
    }
    return {};
}
