#include "FuzzSupport.h"
#include "calendar/model/FieldEscape.h"

using namespace FuzzSupport;

// Whatever is typed goes into the month file on one line and comes back exactly, however much it looks like a stored
// form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = utf16(data, size);
    check(FieldEscape::toPlain(FieldEscape::toStored(text)) == text, "plain -> stored -> plain");
    check(FieldEscape::commasToPlain(FieldEscape::commasToStored(text)) == text, "palette word -> stored -> word");

    const QString stored = FieldEscape::paneToStored(text);
    check(!stored.contains(u'\n') && !stored.contains(u'\r'), "stored text is one line");
    check(!stored.contains(u',') && !stored.contains(u'，'), "stored text has no comma");
    // A pane's line breaks, of any kind, come back as LF.
    QString pane = text;
    pane.replace(u"\r\n"_s, u"\n"_s)
        .replace(u'\r', u'\n')
        .replace(QChar::LineSeparator, u'\n')
        .replace(QChar::ParagraphSeparator, u'\n');
    check(FieldEscape::storedToPane(stored) == pane, "pane -> stored -> pane");
    return 0;
}
