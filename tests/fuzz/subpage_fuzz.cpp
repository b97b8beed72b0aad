/*
 * Two unrelated checks run on the same input. First, the bytes are read as a sub-page, and that
 * page must survive a write and read through its CP932, CR LF line form. Second, the bytes are
 * read as UTF-16 text, and any name that SubPageName::check lets through must be a usable file
 * name.
 */
#include "FuzzSupport.h"
#include "common/Cp932.h"
#include "common/TextFile.h"
#include "subpage/SubPageFile.h"
#include "subpagefiles/SubPageName.h"

using namespace FuzzSupport;

namespace {

// Goes through the on-disk byte form without touching the disk: each line is encoded and given CR
// LF, then the bytes are split and parsed again.
SubPage reread(const SubPage &page)
{
    QByteArray out;
    for (const QString &line : SubPageFile::toLines(page))
        out += Cp932::encode(TextFile::writtenLine(line)) + "\r\n";
    return SubPageFile::fromLines(TextFile::linesOf(out));
}

} // namespace

// A page reads from any file and, once written, reads back the same; a name that passes the check can be a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SubPage page = SubPageFile::fromLines(TextFile::linesOf(bytes(data, size)));
    // The parsed input may differ from its written form, so stability is checked from the first
    // written page onward.
    const SubPage once = reread(page);
    check(reread(once) == once, "a written page reads back as written");

    const QString name = utf16(data, size);
    if (SubPageName::check(name) == SubPageName::Problem::None) {
        const QByteArray encoded = name.toUtf8();
        // The limit counts UTF-8 bytes, not characters: a name of 100 three-byte characters (300
        // bytes) must already have been refused.
        check(encoded.size() <= 249, "the page's files fit the name limit");
        // Fails if the name holds an unpaired surrogate, which UTF-8 cannot carry unchanged.
        check(QString::fromUtf8(encoded) == name, "the name is what lands on disk");
        check(!name.contains(u'/') && !name.contains(QChar(0)) && !name.contains(u'\n') && !name.contains(u'\r'),
              "no separator or break in a name");
        check(name != u"."_s && name != u".."_s, "no dot name");
    }
    return 0;
}
