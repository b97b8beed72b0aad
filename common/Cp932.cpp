#include "Cp932.h"

#include "common/TextFields.h"

#include <QSysInfo>

#include <bitset>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <optional>
#include <thread>
#include <utility>

namespace {

// QChar holds UTF-16 in the machine's byte order.
constexpr const char *kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
constexpr char32_t kLastCodePoint = 0x10FFFF;

// One iconv handle, opened once per thread and reused: a search decodes thousands of small files.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_handle(iconv_open(to, from))
    {
        if (m_handle == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr): iconv_open's failure value
            qFatal("iconv cannot convert from %s to %s: %s", from, to, std::strerror(errno));
    }
    ~Converter() { iconv_close(m_handle); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    void reset() { iconv(m_handle, nullptr, nullptr, nullptr, nullptr); }

    // Converts as far as it can. On false, `in` points at the input it stopped at and errno says why.
    bool convert(const char *&in, size_t &inLeft, char *&out, size_t &outLeft)
    {
        return iconv(m_handle, const_cast<char **>(&in), &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    }

private:
    iconv_t m_handle;
};

// Set while the program starts, on its main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

Converter &encoder()
{
    // The main thread's handle is never closed: text is still saved on the way out of exit(), when the
    // thread-local objects are already gone.
    if (std::this_thread::get_id() == kMainThread) {
        static Converter *const converter = new Converter("CP932", kUtf16);
        return *converter;
    }
    thread_local Converter converter("CP932", kUtf16);
    return converter;
}

Converter &decoder()
{
    if (std::this_thread::get_id() == kMainThread) {
        static Converter *const converter = new Converter(kUtf16, "CP932");
        return *converter;
    }
    thread_local Converter converter(kUtf16, "CP932");
    return converter;
}

// Single bytes that Windows reads as characters but glibc refuses.
constexpr std::pair<char, char16_t> kWindowsSingleBytes[] = {
    {'\x80', 0x0080}, {'\xA0', 0xF8F0}, {'\xFD', 0xF8F1}, {'\xFE', 0xF8F2}, {'\xFF', 0xF8F3}};

std::optional<char> windowsSingleByte(char32_t character)
{
    for (const auto &[byte, held] : kWindowsSingleBytes) {
        if (held == character)
            return byte;
    }
    return std::nullopt;
}

std::optional<char16_t> windowsSingleByteCharacter(char byte)
{
    for (const auto &[single, character] : kWindowsSingleBytes) {
        if (single == byte)
            return character;
    }
    return std::nullopt;
}

// What Linux input methods type where CP932 has its own form: wave dash, minus, double vertical line, em dash,
// cent, pound, not sign. Written as the CP932 form, they read back as that form.
constexpr std::pair<char32_t, char16_t> kInputMethodForms[] = {{0x301C, 0xFF5E}, {0x2212, 0xFF0D}, {0x2016, 0x2225},
                                                               {0x2014, 0x2015}, {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1},
                                                               {0x00AC, 0xFFE2}};

std::optional<char16_t> cp932Form(char32_t character)
{
    for (const auto &[typed, form] : kInputMethodForms) {
        if (typed == character)
            return form;
    }
    return std::nullopt;
}

// Whether glibc writes the BMP character in CP932 and reads it back unchanged (CP932 holds nothing beyond the BMP).
// glibc also writes a few characters as a look-alike (¥ as 0x5C, ‾ as 0x7E, and the input-method characters);
// those would come back as another character, so they do not round-trip. Asked of iconv the first time a character
// is met, per thread as the converters are: asking for all 65,536 at the first save took longer than a start-up.
bool roundTrips(char16_t unit)
{
    thread_local std::bitset<0x10000> asked;
    thread_local std::bitset<0x10000> held;
    if (asked.test(unit))
        return held.test(unit);
    asked.set(unit);
    Converter &toCp932 = encoder();
    Converter &fromCp932 = decoder();
    char bytes[4];
    const char *in = reinterpret_cast<const char *>(&unit);
    size_t inLeft = sizeof unit;
    char *out = bytes;
    size_t outLeft = sizeof bytes;
    // CP932 has no shift states: resetting between two runs of encode() changes nothing it writes.
    toCp932.reset();
    if (!toCp932.convert(in, inLeft, out, outLeft))
        return false;
    char16_t back[2];
    const char *written = bytes;
    size_t writtenLeft = sizeof bytes - outLeft;
    char *read = reinterpret_cast<char *>(back);
    size_t readLeft = sizeof back;
    fromCp932.reset();
    const bool same = fromCp932.convert(written, writtenLeft, read, readLeft) &&
                      readLeft == sizeof back - sizeof unit && back[0] == unit;
    held.set(unit, same);
    return same;
}

// Appends text of characters that are all in roundTrips().
void appendHeld(QByteArray &out, QStringView text)
{
    if (text.isEmpty())
        return;
    const qsizetype start = out.size();
    const size_t size = 2 * static_cast<size_t>(text.size()); // CP932 never needs more bytes than UTF-16 does
    out.resize(start + static_cast<qsizetype>(size));
    const char *in = reinterpret_cast<const char *>(text.utf16());
    size_t inLeft = size;
    char *to = out.data() + start;
    size_t toLeft = size;
    [[maybe_unused]] const bool converted = encoder().convert(in, inLeft, to, toLeft);
    Q_ASSERT(converted);
    out.resize(to - out.constData());
}

void appendNotHeld(QByteArray &out, char32_t character)
{
    if (const auto byte = windowsSingleByte(character)) {
        out += *byte;
    } else if (const auto form = cp932Form(character)) {
        appendHeld(out, QStringView(&*form, 1));
    } else {
        out += "&#";
        out += QByteArray::number(static_cast<uint>(character));
        out += ';';
    }
}

struct Reference
{
    char32_t number = 0;
    qsizetype end = 0; // just past its ';'
};

// "#N;" at `hash`, as it follows the '&' of a reference.
std::optional<Reference> referenceAt(QStringView text, qsizetype hash)
{
    if (hash >= text.size() || text[hash] != u'#')
        return std::nullopt;
    qsizetype end = hash + 1;
    char32_t number = 0;
    for (; end < text.size() && TextFields::isAsciiDigit(text[end]); ++end) {
        if (number <= kLastCodePoint) // past it the value no longer matters, only that it is too big
            number = 10 * number + (text[end].unicode() - u'0');
    }
    if (end == hash + 1 || end >= text.size() || text[end] != u';' || number > kLastCodePoint)
        return std::nullopt;
    return Reference{number, end + 1};
}

// Whether '&' followed by text[hash...] is read as something other than itself: "&#N;" for a character CP932
// cannot hold is that character, and "&#38;" before such a text is the '&' that a typed one was written as, so that
// a typed "&#128512;" or "&#38;#128512;" reads back as typed. Any other "&#N;" is the user's own text.
bool readsAsOther(QStringView text, qsizetype hash)
{
    for (auto reference = referenceAt(text, hash); reference; reference = referenceAt(text, reference->end)) {
        if (!Cp932::canEncode(reference->number))
            return true;
        if (reference->number != u'&')
            return false;
    }
    return false;
}

QString resolveReferences(QString text)
{
    qsizetype at = text.indexOf(u"&#");
    if (at < 0)
        return text;
    QString resolved;
    resolved.reserve(text.size());
    qsizetype copied = 0;
    for (; at >= 0; at = text.indexOf(u"&#", at)) {
        const auto reference = referenceAt(text, at + 1);
        if (!reference || !readsAsOther(text, at + 1)) {
            at += 2;
            continue;
        }
        resolved += QStringView(text).sliced(copied, at - copied);
        const char32_t number = reference->number;
        if (QChar::isSurrogate(number))
            resolved += QChar(char16_t(number)); // a lone surrogate that was typed or pasted
        else
            resolved += QStringView(QChar::fromUcs4(number));
        copied = at = reference->end;
    }
    if (copied == 0)
        return text;
    resolved += QStringView(text).sliced(copied);
    return resolved;
}

} // namespace

namespace Cp932 {

QByteArray encode(QStringView text)
{
    encoder().reset();
    QByteArray out;
    out.reserve(2 * text.size());
    // Runs of held characters go to iconv whole; each other character is written on its own.
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i].unicode();
        if (roundTrips(unit) && (unit != u'&' || !readsAsOther(text, i + 1))) {
            ++i;
            continue;
        }
        appendHeld(out, text.sliced(runStart, i - runStart));
        ++i;
        // A typed '&' that would start a reference is written as one itself.
        char32_t character = unit;
        // A lone surrogate is written as its own number, so that it reads back as it was.
        if (QChar::isHighSurrogate(unit) && i < text.size() && text[i].isLowSurrogate())
            character = QChar::surrogateToUcs4(unit, text[i++].unicode());
        appendNotHeld(out, character);
        runStart = i;
    }
    appendHeld(out, text.sliced(runStart));
    return out;
}

QString decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    // Every CP932 character is one UTF-16 unit made of at least one byte, so the text never has more units than
    // there are bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    const char *in = bytes.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    char *const begin = reinterpret_cast<char *>(text.data());
    char *to = begin;
    size_t toLeft = 2 * inLeft;
    Converter &fromCp932 = decoder();
    fromCp932.reset();
    while (!fromCp932.convert(in, inLeft, to, toLeft)) {
        // Stopped at a byte glibc does not take (EILSEQ, or EINVAL for a lead byte at the end): that byte alone
        // is one character, and reading goes on with the next byte.
        Q_ASSERT(errno == EILSEQ || errno == EINVAL);
        const char16_t character = windowsSingleByteCharacter(*in).value_or(QChar::ReplacementCharacter);
        std::memcpy(to, &character, sizeof character);
        to += sizeof character;
        toLeft -= sizeof character;
        ++in;
        --inLeft;
    }
    text.truncate((to - begin) / 2);
    return resolveReferences(std::move(text));
}

bool canEncode(char32_t codePoint)
{
    return windowsSingleByte(codePoint) || cp932Form(codePoint) ||
           (codePoint < 0x10000 && roundTrips(static_cast<char16_t>(codePoint)));
}

} // namespace Cp932
