#include "FuzzSupport.h"
#include "common/Cp932.h"

using namespace FuzzSupport;

namespace {

// What the input-method characters read back as: CP932 holds them only as their twins.
QString withTwins(QString text)
{
    const std::pair<char16_t, char16_t> twins[] = {{0x301C, 0xFF5E}, {0x2212, 0xFF0D}, {0x2016, 0x2225},
                                                   {0x2014, 0x2015}, {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1},
                                                   {0x00AC, 0xFFE2}};
    for (const auto &[from, to] : twins)
        text.replace(QChar(from), QChar(to));
    return text;
}

} // namespace

// Any text comes back from CP932 as it was (but for the twins), a typed "&#N;" included.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = utf16(data, size);
    check(Cp932::decode(Cp932::encode(text)) == withTwins(text), "decode(encode(text)) == text");

    // Whatever a file holds reads the same after it was written back.
    const QString read = Cp932::decode(bytes(data, size));
    check(Cp932::decode(Cp932::encode(read)) == read, "decode(encode(decode(bytes))) == decode(bytes)");
    return 0;
}
