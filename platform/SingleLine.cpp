#include "platform/SingleLine.h"

#include "common/LineEnds.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// The line edit runs its validator after every change, also for setText, and takes over the text it returns.
class FirstLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        using LineEnds::Rule;
        const QString first = LineEnds::firstLine(input, Rule::Any).toString();
        if (first.size() == input.size())
            return Acceptable;
        // The break lies in what was just inserted, which ends at the caret: keep its first line and the old rest.
        qsizetype lastBreak = input.size() - 1;
        while (LineEnds::firstLine(QStringView(input).sliced(lastBreak), Rule::Any).size() != 0)
            --lastBreak;
        const qsizetype rest = qMax(qsizetype(pos), lastBreak + 1);
        input = first + input.sliced(rest);
        pos = int(first.size());
        return Acceptable;
    }
};

} // namespace

namespace SingleLine {

void keepFirstLine(QLineEdit *edit)
{
    edit->setValidator(new FirstLineValidator(edit));
    edit->setText(edit->text());
}

} // namespace SingleLine
