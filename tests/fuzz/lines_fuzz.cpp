#include "FuzzSupport.h"
#include "common/Cp932.h"
#include "common/LineEnds.h"
#include "common/TextFields.h"
#include "common/TextFile.h"

#include <cmath>

using namespace FuzzSupport;

// Lines end only at CR LF and CR; fields and numbers read from any line; a number written reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = Cp932::decode(bytes(data, size));
    const QStringList lines = LineEnds::split(text, LineEnds::Rule::LineInput);
    for (const QString &line : lines) {
        check(!line.contains(u'\r'), "no CR inside a line");
        TextFields::firstField(line);
        const double number = TextFields::leadingNumber(line);
        check(std::isfinite(number) || std::isinf(number), "a number or infinity");
        TextFields::roundHalfEven(number);
        if (std::isfinite(number) && std::fabs(number) < 1e300) {
            const double back = TextFields::leadingNumber(TextFields::printedNumber(number));
            check(std::fabs(back - number) <= std::fabs(number) * 1e-14, "a printed number reads back");
        }
        check(!TextFile::writtenLine(line).contains(u'\n'), "no break left in a written line");
    }
    return 0;
}
