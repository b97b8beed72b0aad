/*
 * Drives an external address-book program through request files in the app-data folder and remote
 * keys sent to its window. Every request keeps one order. First the program must exist, or the
 * user is offered its home page. Then it is started and its window awaited, and the user confirms.
 * The window is found again or restarted, brought to the front and sent a key. Request files are
 * written before that sequence begins, and pickedPerson reads the program's one-line answer file
 * afterwards.
 */
#include "messaging/AddressBook.h"

#include "common/TextFile.h"
#include "messaging/RemoteKey.h"
#include "messaging/RemoteKeyReceiver.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "platform/WindowFinder.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

using namespace Qt::StringLiterals;

// The title every WindowFinder call and sendRemoteKey look for.
const QString AddressBook::kTitle = u"Pellam[Ombrelアプリ]"_s;
const QString AddressBook::kProgram = u"pelm"_s;
const QString AddressBook::kSelectFile = u"pSelect.sys"_s;
const QString AddressBook::kTitleFile = u"pSelectTP.sys"_s;
const QString AddressBook::kRequestFile = u"pSelectTPreq.sys"_s;

namespace {

const QString kPickHint = u"Pellamでアドレスデータを選び、Mireloに登録 をクリックして下さい"_s;

} // namespace

AddressBook::AddressBook(const Setup &setup) : m_setup(setup)
{}

QString AddressBook::path(const QString &file) const
{
    return m_setup.appDataFolder + u'/' + file;
}

std::optional<QString> AddressBook::pickedPerson() const
{
    const QString file = path(kSelectFile);
    // A missing answer file gives std::nullopt without any attempt to read it.
    if (!QFileInfo::exists(file))
        return std::nullopt;
    // A person text is one line: a larger file cannot be an answer of the address book.
    return TextFile::readFirstLine(file, qint64{1024} * 1024);
}

void AddressBook::askToInstall(Prompt &prompt, Launcher &launcher, const QString &product, int majorVersion,
                               const QString &homePage)
{
    MessageBoxText box;
    box.title = u"[Ombrelアプリ]"_s;
    box.text = u"%1Ver%2 がインストールされていません\n%1はOmbrelホームページからダウンロードしていただけます\n"
               u"インストールしますか？"_s.arg(product)
                   .arg(majorVersion);
    box.icon = BoxIcon::Warning;
    box.buttons = BoxButtons::YesNo;
    box.defaultAnswer = BoxAnswer::Yes;
    // An open failure is reported only after a Yes; a No simply returns.
    if (prompt.ask(box) == BoxAnswer::Yes && !launcher.openUrl(QUrl(homePage)))
        prompt.tell(box.title, Launcher::openFailed(homePage), BoxIcon::Error);
}

void AddressBook::installPrompt()
{
    askToInstall(m_setup.prompt, m_setup.launcher, u"Pellam"_s, m_setup.majorVersion, m_setup.homePage);
}

bool AddressBook::startAndWait()
{
    // The same path is checked for existence in request before this runs.
    const QString program = m_setup.programFolder + u'/' + kProgram;
    if (!m_setup.launcher.startProgram(program, {})) {
        m_setup.prompt.tell(m_setup.messageTitle, u"Pellamを起動できませんでした\n"_s + program, BoxIcon::Error);
        return false;
    }
    // Polls until the window appears or startTimeoutMs runs out; a program that starts but never
    // shows its window counts as a failure.
    if (!WindowFinder::waitUntil([] { return WindowFinder::exists(kTitle, 500); }, startTimeoutMs)) {
        m_setup.prompt.tell(m_setup.messageTitle, u"Pellamのウィンドウが見つかりませんでした"_s, BoxIcon::Warning);
        return false;
    }
    return true;
}

bool AddressBook::writeRequestFile(const QString &file, const QString &line)
{
    QString error;
    // The file holds just this one line, in CP932 with CR LF, as TextFile writes it.
    if (TextFile::writeLines(path(file), {line}, &error))
        return true;
    // Sending anyway would have the address book act on whatever an earlier request left in the file.
    m_setup.prompt.tell(m_setup.messageTitle, u"Pellamへの依頼を書き込めませんでした\n"_s + error, BoxIcon::Error);
    return false;
}

bool AddressBook::request(const std::function<bool()> &ask, const QString &remoteKey)
{
    if (!QFileInfo::exists(m_setup.programFolder + u'/' + kProgram)) {
        installPrompt();
        return false;
    }
    // Started every time: a running address book takes it as a call to the front.
    if (!startAndWait())
        return false;
    // A declined question ends the request after the program was already started, so it stays
    // open.
    if (!ask())
        return false;
    // The user may have closed the address book while the question was open.
    if (!WindowFinder::exists(kTitle, 500) && !startAndWait())
        return false;
    WindowFinder::bringToFront(kTitle);
    // The outcome of this wait is ignored, so the key is sent even if the window never reported
    // being in front.
    WindowFinder::waitUntil([] { return WindowFinder::isInFront(kTitle, 500); }, frontTimeoutMs);
    // A false result means the address book did not take the key, so the user is warned and the
    // request fails.
    if (!sendRemoteKey(kTitle, remoteKey)) {
        m_setup.prompt.tell(m_setup.messageTitle, u"Pellamが応答しませんでした"_s, BoxIcon::Warning);
        return false;
    }
    return true;
}

void AddressBook::pasteAddress()
{
    request([this] { return m_setup.prompt.confirm(LinkKind::Person, u"アドレス情報貼り付け\r\n\r\n"_s + kPickHint); },
            RemoteKeys::kPickToPaste.text());
}

void AddressBook::openPerson(const QString &person, Asking asking)
{
    // Written first; it stays even when the user then declines.
    if (!writeRequestFile(kRequestFile, person))
        return;
    const QString question = u"Pellamで\r\n"_s + person + u"を開きます"_s;
    request(
        [&] {
            // Confirm goes through the person-link confirmation; otherwise a plain OK/Cancel box
            // titled Mirelo asks the same question.
            if (asking == Asking::Confirm)
                return m_setup.prompt.confirm(LinkKind::Person, question);
            MessageBoxText box;
            box.title = u"Mirelo"_s;
            box.text = question;
            box.buttons = BoxButtons::OkCancel;
            box.defaultAnswer = BoxAnswer::Ok;
            return m_setup.prompt.ask(box) == BoxAnswer::Ok;
        },
        RemoteKeys::kShowPerson.text());
}

void AddressBook::addRelatedPersons(const QString &windowTitle)
{
    // Tells the address book which window to answer.
    if (!writeRequestFile(kTitleFile, windowTitle))
        return;
    // The window title written above must already be in place when this key arrives.
    request([this] { return m_setup.prompt.confirm(LinkKind::Person, u"関係者追加\r\n\r\n"_s + kPickHint); },
            RemoteKeys::kPickRelatedPersons.text());
}
