#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Every byte that leaves the program is CP932 (Windows-31J), as the Windows version wrote it. Nothing typed may be
// lost on the way: what CP932 cannot hold is written as a decimal reference "&#N;" and read back from it.
namespace Cp932 {

// Unicode -> CP932 bytes. Characters that Linux input methods produce where CP932 has a twin (U+301C, U+2212, U+2016,
// U+2014, U+00A2, U+00A3, U+00AC) are written as that twin; every other character CP932 cannot hold, a lone
// surrogate included, is written as "&#N;" with N its code point (a lone surrogate's own number). A typed '&' that
// would start such a reference (a typed "&#128512;") is written as "&#38;", so that the text reads back as typed.
QByteArray encode(QStringView text);

// CP932 bytes -> Unicode. The single bytes 0x80, 0xA0, 0xFD, 0xFE, 0xFF read as Windows reads them (U+0080,
// U+F8F0 to U+F8F3); a lead byte without a valid trail byte reads as U+FFFD and the next byte is read on its own.
// "&#N;" becomes the character N only where N is a character CP932 cannot hold, and "&#38;" becomes '&' only before
// such a reference (or another such "&#38;"); any other such text stays as it is.
QString decode(QByteArrayView bytes);

// Whether CP932 holds the character: whether encode() writes it as CP932 bytes that read back as the same character
// (or, for the input-method characters above, as their twin) rather than as a reference.
bool canEncode(char32_t codePoint);

} // namespace Cp932
