#pragma once
// The encodings of the system's INI files, recognised from their bytes: UTF-16 (little or big
// endian) by its byte order mark, UTF-8 with or without its mark when the bytes are valid UTF-8,
// and Windows-1250, the encoding of files written on the system's Windows machines, for anything
// else. Both INI readers decode through here; each says what it accepts beyond UTF-8 and
// Windows-1250.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

enum class TextEncoding { Utf8, Utf8WithBom, Windows1250, Utf16LE, Utf16BE };

inline bool isUtf16(TextEncoding e) { return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE; }

// What a reader accepts beyond UTF-8 and Windows-1250.
struct AcceptedEncodings {
    // UTF-16 with its byte order mark. Without it the mark's bytes are not valid UTF-8, so such a
    // file reads as Windows-1250.
    bool utf16 = false;
    // NUL bytes in 8-bit text. Refused, such bytes mean UTF-16 without its mark, or no text.
    bool nulBytes = true;
};

struct DecodedText {
    TextEncoding encoding = TextEncoding::Utf8;
    QString text;           // without the byte order mark
    bool accepted = false;  // false: the bytes are not text the reader accepts (text is empty)
};

// The encoding and text of a file's bytes. A UTF-16 mark over bytes that are not UTF-16 (an odd
// length, an unpaired surrogate) is not accepted, and neither are NUL bytes in 8-bit text unless
// the reader allows them; the encoding is still the one the bytes claim.
DecodedText decodeText(QByteArrayView bytes, AcceptedEncodings accepted);

// Bytes known to be in an 8-bit encoding (UTF-8 or Windows-1250), e.g. one line of a file, to
// text; a UTF-8 byte order mark at their start is dropped.
QString decodeAs(TextEncoding encoding, QByteArrayView bytes);

// The text in the encoding, without a byte order mark; nothing when the encoding cannot hold it
// (a character outside Windows-1250, an unpaired surrogate) or, for UTF-8, when its bytes would
// not read back as the same text.
std::optional<QByteArray> encodeText(TextEncoding encoding, QStringView text);

// The byte order mark a file in the encoding starts with; empty for UTF-8 without one and for
// Windows-1250.
QByteArray byteOrderMark(TextEncoding encoding);
