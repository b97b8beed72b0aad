/*
 * Feeds the same fuzz input to two readers that take bytes from files, writing it as the
 * printer-name file and as the address book's selection file. A printer name that reads must
 * write, read back, and then survive a second write and read unchanged. Any person the book picks
 * must be free of CR characters. The stub prompt and launcher give default answers or refuse, so
 * nothing interactive starts.
 */
#include "FuzzSupport.h"
#include "messaging/AddressBook.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "printing/PrinterNameFile.h"

using namespace FuzzSupport;

namespace {

class NoPrompt : public Prompt
{
public:
    BoxAnswer ask(const MessageBoxText &box) override { return box.defaultAnswer; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
    bool confirm(LinkKind, const QString &) override { return false; }
};

class NoLauncher : public Launcher
{
public:
    bool startProgram(const QString &, const QStringList &) override { return false; }
    bool openUrl(const QUrl &) override { return false; }
};

} // namespace

// The printer-name file and the address book's answer read from any bytes; a printer name written reads back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = scratchFolder();
    const QString printerFile = folder + u"/omprttavo"_s;
    writeFile(printerFile, bytes(data, size));
    // Inputs that do not read as a printer name are skipped; the round trip is compared only from
    // the first written form, not against the raw bytes.
    if (const auto name = PrinterNameFile::read(printerFile)) {
        check(PrinterNameFile::write(printerFile, *name), "a printer name is written");
        const auto once = PrinterNameFile::read(printerFile);
        check(once.has_value(), "a written printer name reads");
        check(PrinterNameFile::write(printerFile, *once), "a printer name is written again");
        check(PrinterNameFile::read(printerFile) == once, "a printer name reads back as written");
    }

    // These are built once and reused across inputs; each input rewrites the selection file before
    // the book reads it.
    static NoPrompt prompt;
    static NoLauncher launcher;
    static AddressBook book({prompt, launcher, folder, folder, QString(), 23, QString()});
    writeFile(folder + u"/"_s + AddressBook::kSelectFile, bytes(data, size));
    if (const auto person = book.pickedPerson())
        check(!person->contains(u'\r'), "a person is one line");
    return 0;
}
