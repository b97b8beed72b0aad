/*
 * Reads and writes remote key texts: each side of the first underscore becomes a rounded number
 * that fits 16 bits, and text() joins both parts back with an underscore.
 */
#include "messaging/RemoteKey.h"

#include "common/TextFields.h"

#include <cmath>

namespace {

int keyNumber(QStringView text)
{
    const double number = TextFields::leadingNumber(text);
    // A number a 16-bit key code cannot hold is no key.
    if (!std::isfinite(number) || number < -32768.5 || number >= 32767.5)
        return 0;
    // Anything outside the 16-bit range was already turned into 0 above.
    return TextFields::roundHalfEven(number);
}

} // namespace

RemoteKey RemoteKey::parse(const QString &text)
{
    RemoteKey key;
    const qsizetype underscore = text.indexOf(u'_');
    // Without an underscore, the shift mask keeps its default 0.
    if (underscore < 0) {
        key.keyCode = keyNumber(text);
        return key;
    }
    key.keyCode = keyNumber(QStringView(text).left(underscore));
    key.shiftMask = keyNumber(QStringView(text).mid(underscore + 1));
    return key;
}

QString RemoteKey::text() const
{
    return QString::number(keyCode) + u'_' + QString::number(shiftMask);
}
