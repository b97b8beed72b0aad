/*
 * Builds and parses the byte layouts of requests and answers. Numbers are written with
 * qToLittleEndian and read with qFromLittleEndian, so both ends agree whatever the host byte
 * order. A request with only an operation is one 4-byte word. A text request adds dwData, always 0
 * here, and cbData, the encoded length plus its NUL. parse is given whatever has arrived and
 * returns Incomplete until the whole request is there.
 */
#include "platform/WindowWire.h"

#include "common/Cp932.h"

#include <QtEndian>

namespace {

constexpr qsizetype TextHeader = 12; // operation, dwData, cbData

void append(QByteArray &bytes, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

quint32 numberAt(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

} // namespace

QByteArray WindowWire::textRequest(QStringView text)
{
    const QByteArray encoded = Cp932::encode(text);
    // 100 encoded bytes make a 113-byte request (12 + 100 + 1); an encoding longer than 65,523
    // bytes exceeds the 65,536-byte limit and gives an empty result.
    if (TextHeader + encoded.size() + 1 > MaxRequest)
        return {};
    QByteArray bytes;
    bytes.reserve(TextHeader + encoded.size() + 1);
    append(bytes, DeliverText);
    append(bytes, 0); // dwData
    append(bytes, quint32(encoded.size() + 1));
    bytes.append(encoded);
    bytes.append('\0');
    return bytes;
}

QByteArray WindowWire::request(Operation operation)
{
    QByteArray bytes;
    append(bytes, operation);
    return bytes;
}

QByteArray WindowWire::answer(quint32 value)
{
    QByteArray bytes;
    append(bytes, value);
    return bytes;
}

WindowWire::Status WindowWire::parse(QByteArrayView bytes, Request *request)
{
    if (bytes.size() < 4)
        return Status::Incomplete;
    const quint32 operation = numberAt(bytes, 0);
    if (operation == Activate || operation == IsForeground) {
        // Bytes after a one-word request make it malformed.
        if (bytes.size() > 4)
            return Status::Malformed;
        request->operation = Operation(operation);
        request->text.clear();
        return Status::Complete;
    }
    if (operation != DeliverText)
        return Status::Malformed;
    if (bytes.size() < TextHeader)
        return Status::Incomplete;
    // dwData is ignored, as Windows receivers did.
    const quint32 cbData = numberAt(bytes, 8);
    // cbData counts the NUL, so it lies between 1 and 65,524.
    if (cbData == 0 || cbData > quint32(MaxRequest - TextHeader))
        return Status::Malformed;
    const qsizetype total = TextHeader + qsizetype(cbData);
    if (bytes.size() < total)
        return Status::Incomplete;
    // cbData 5 means 17 bytes in all, with byte 16 the NUL: 16 bytes is Incomplete and 18 is
    // Malformed.
    if (bytes.size() > total || bytes[total - 1] != '\0')
        return Status::Malformed;
    QByteArrayView text = bytes.sliced(TextHeader, cbData - 1);
    // What follows an inner NUL was never part of the text for a C-string reader.
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);
    request->operation = DeliverText;
    request->text = Cp932::decode(text);
    return Status::Complete;
}
