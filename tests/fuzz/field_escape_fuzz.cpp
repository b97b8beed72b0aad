#include "FuzzSupport.h"
#include "calendar/model/FieldEscape.h"

using namespace FuzzSupport;

// What a pane holds goes into the month file on one line, and stored → pane → stored changes nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString pane = utf16(data, size);
    // A pane breaks its lines with LF only.
    pane.replace(u'\r', u'\n').replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
    const QString stored = FieldEscape::paneToStored(pane);
    check(!stored.contains(u'\n') && !stored.contains(u'\r'), "stored text is one line");
    check(!stored.contains(u',') && !stored.contains(u'，'), "stored text has no comma");
    check(FieldEscape::paneToStored(FieldEscape::storedToPane(stored)) == stored, "stored -> pane -> stored");
    check(FieldEscape::toStored(stored) == stored, "escaping stored text changes nothing");
    return 0;
}
