#include "PageToString.h"
#include "common/FileWatch.h"
#include "common/TextMerge.h"
#include "platform/TypingSaver.h"
#include "subpage/PageSync.h"
#include "subpage/SubPageFile.h"
#include "subpage/SubPageWindow.h"
#include "support/ChildLookup.h"
#include "support/NamedLookup.h"
#include "support/EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(BoxAnswer)

namespace {

SubPage page(const QString &text, const QStringList &persons = {})
{
    SubPage page;
    page.text = text;
    page.persons = persons;
    return page;
}

QStringList persons(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

// The editor's page file in a folder that a file-sync engine shares with another computer.
class SubPageSyncTest : public QObject, private EditorFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void changeOnDiskWithNothingTypedIsShown_data();
    void changeOnDiskWithNothingTypedIsShown();
    void changeOnDiskAfterTypingIsMergedOnSave_data();
    void changeOnDiskAfterTypingIsMergedOnSave();
    void vanishedFileIsWrittenAgain();
    void personsAreSavedAsTypingIs();
    void conflictCopyIsOffered_data();
    void conflictCopyIsOffered();
    void conflictCopiesArrivingWhileOpenAreAskedOnce();

private:
    // As another computer's engine writes the page: a temporary file renamed over it, or the file rewritten in place.
    void writeElsewhere(const SubPage &page, bool byRename);
    QPlainTextEdit *text() { return named<QPlainTextEdit>(*m_window, u"本文"_s); }
    QListWidget *list() { return named<QListWidget>(*m_window, u"関連人物"_s); }
    // The window's watch on its page: what it says has reached the window by the time a spy made later hears it, so
    // a change not taken was seen and left, not missed.
    PageSync *watch() { return child<PageSync>(*m_window); }
    static constexpr int kHeardMs = FileWatch::kSettleMs * 20;
    QString bak(const QString &name) const { return m_dir->path() + u"/home/Mirelo_Data/Bak/"_s + name; }
};

void SubPageSyncTest::writeElsewhere(const SubPage &page, bool byRename)
{
    // In place, nothing else in the folder changes: only a watch on the file itself sees it.
    const QString temporary = (byRename ? m_sub : m_dir->path()) + u"/.syncthing."_s + kName + u".tmp"_s;
    QVERIFY(SubPageFile::save(temporary, page));
    if (byRename) {
        QCOMPARE(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(sub(kName)).constData()), 0);
        return;
    }
    QFile source(temporary);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QFile target(sub(kName));
    QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(target.write(source.readAll()) > 0);
    target.close();
    QVERIFY(source.remove());
}

void SubPageSyncTest::changeOnDiskWithNothingTypedIsShown_data()
{
    QTest::addColumn<bool>("byRename");
    QTest::newRow("replaced by a rename") << true;
    QTest::newRow("written in place") << false;
}

void SubPageSyncTest::changeOnDiskWithNothingTypedIsShown()
{
    QFETCH(bool, byRename);
    QVERIFY(SubPageFile::save(sub(kName), page(u"前の内容"_s, {u"山田"_s})));
    m_window = open(kName);
    QVERIFY(m_window);
    QCOMPARE(text()->toPlainText(), u"前の内容"_s);

    const SubPage theirs = page(u"別のパソコンで書いた内容"_s, {u"佐藤"_s});
    writeElsewhere(theirs, byRename);
    QTRY_COMPARE_WITH_TIMEOUT(text()->toPlainText(), theirs.text, 1000);
    QCOMPARE(persons(list()), theirs.persons);
    QVERIFY(m_prompt.shown.isEmpty());

    // What was taken is what the next save builds on: no merge, no box.
    text()->moveCursor(QTextCursor::End);
    type(text(), u"。追記"_s);
    QSignalSpy ownWrite(watch(), &PageSync::changed);
    m_window->saveTyped();
    QCOMPARE(*SubPageFile::load(sub(kName)), page(u"別のパソコンで書いた内容。追記"_s, {u"佐藤"_s}));
    // Our own write is no change from elsewhere, once the window has heard of it.
    QTRY_VERIFY_WITH_TIMEOUT(!ownWrite.isEmpty(), kHeardMs);
    QCOMPARE(text()->toPlainText(), u"別のパソコンで書いた内容。追記"_s);

    // Seen again after our own write replaced the file the watch was on.
    const SubPage again = page(u"また書き換えた"_s, {u"佐藤"_s});
    writeElsewhere(again, byRename);
    QTRY_COMPARE_WITH_TIMEOUT(text()->toPlainText(), again.text, 1000);
    m_window->close();
    QCOMPARE(*SubPageFile::load(sub(kName)), again);
    QVERIFY(m_prompt.shown.isEmpty());
}

void SubPageSyncTest::changeOnDiskAfterTypingIsMergedOnSave_data()
{
    QTest::addColumn<QString>("save");
    QTest::newRow("typing pause") << u"typing pause"_s;
    QTest::newRow("close") << u"close"_s;
    QTest::newRow("signal") << u"signal"_s;
}

void SubPageSyncTest::changeOnDiskAfterTypingIsMergedOnSave()
{
    QFETCH(QString, save);
    QVERIFY(SubPageFile::save(sub(kName), page(u"前の内容"_s, {u"山田"_s})));
    m_window = open(kName);
    QVERIFY(m_window);
    text()->moveCursor(QTextCursor::End);
    type(text(), u"。こちらで追記"_s);

    QSignalSpy arrived(watch(), &PageSync::changed);
    writeElsewhere(page(u"前の内容。あちらで追記"_s, {u"山田"_s, u"佐藤"_s}), true);
    // Typed text is not replaced under the user's hands, though the window has heard of the change.
    QTRY_VERIFY_WITH_TIMEOUT(!arrived.isEmpty(), kHeardMs);
    QCOMPARE(text()->toPlainText(), u"前の内容。こちらで追記"_s);
    QVERIFY(m_prompt.shown.isEmpty());

    QSignalSpy ownWrite(watch(), &PageSync::changed);
    if (save == u"typing pause"_s)
        m_window->saveTyped();
    else if (save == u"close"_s)
        m_window->close();
    else
        m_window->requestShutdown();
    // Two additions at one place both land once, the common text once: a clean merge is taken without a box.
    const SubPage merged = page(u"前の内容。あちらで追記。こちらで追記"_s, {u"山田"_s, u"佐藤"_s});
    QCOMPARE(*SubPageFile::load(sub(kName)), merged);
    QVERIFY(m_prompt.shown.isEmpty());
    if (save != u"typing pause"_s)
        return;

    // The window shows what was written, and the write comes back neither as a change nor as a second box.
    QCOMPARE(text()->toPlainText(), merged.text);
    QCOMPARE(persons(list()), merged.persons);
    QTRY_VERIFY_WITH_TIMEOUT(!ownWrite.isEmpty(), kHeardMs);
    type(text(), u"続き"_s);
    m_window->close();
    QVERIFY(m_prompt.shown.isEmpty());
    QVERIFY(SubPageFile::load(sub(kName))->text.contains(u"続き"_s));
    QVERIFY(SubPageFile::load(sub(kName))->text.contains(u"あちらで追記"_s));
}

void SubPageSyncTest::vanishedFileIsWrittenAgain()
{
    QVERIFY(SubPageFile::save(sub(kName), page(u"前の内容"_s)));
    m_window = open(kName);
    QVERIFY(m_window);
    type(text(), u"書いた"_s);
    QSignalSpy removed(watch(), &PageSync::changed);
    QVERIFY(QFile::remove(sub(kName)));
    QTRY_VERIFY_WITH_TIMEOUT(!removed.isEmpty(), kHeardMs);
    m_window->close();
    QCOMPARE(SubPageFile::load(sub(kName))->text, u"書いた前の内容"_s);
    QVERIFY(m_prompt.shown.isEmpty());
}

// A person added or removed reaches the file as typing does, after a pause, with no window closed: a kill loses
// nothing.
void SubPageSyncTest::personsAreSavedAsTypingIs()
{
    QVERIFY(SubPageFile::save(sub(kName), page(u"本文"_s, {u"山田"_s})));
    m_window = open(kName);
    QVERIFY(m_window);
    list()->addItem(u"佐藤 花子   [自宅:東京]"_s);
    QTRY_COMPARE_WITH_TIMEOUT(SubPageFile::load(sub(kName))->persons,
                              (QStringList{u"山田"_s, u"佐藤 花子   [自宅:東京]"_s}), TypingSaver::kQuietMs * 3);
    delete list()->takeItem(0);
    QTRY_COMPARE_WITH_TIMEOUT(SubPageFile::load(sub(kName))->persons, QStringList{u"佐藤 花子   [自宅:東京]"_s},
                              TypingSaver::kQuietMs * 3);
    QCOMPARE(SubPageFile::load(sub(kName))->text, u"本文"_s);
    QVERIFY(m_prompt.shown.isEmpty());
}

void SubPageSyncTest::conflictCopyIsOffered_data()
{
    QTest::addColumn<QString>("copyName");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<bool>("alreadyInBak");
    const QString syncthing = kName + u".sync-conflict-20261213-101010-ABCDEFG"_s;
    const QString nextcloud = kName + u" (conflicted copy 2026-12-13 101010)"_s;
    const QString dropbox = kName + u" (note-pc's conflicted copy 2026-12-13)"_s;
    QTest::newRow("syncthing, yes") << syncthing << BoxAnswer::Yes << false;
    QTest::newRow("nextcloud, yes") << nextcloud << BoxAnswer::Yes << false;
    QTest::newRow("dropbox, yes") << dropbox << BoxAnswer::Yes << false;
    QTest::newRow("yes, its name already in Bak") << syncthing << BoxAnswer::Yes << true;
    QTest::newRow("no") << dropbox << BoxAnswer::No << false;
}

void SubPageSyncTest::conflictCopyIsOffered()
{
    QFETCH(QString, copyName);
    QFETCH(BoxAnswer, answer);
    QFETCH(bool, alreadyInBak);
    const SubPage ours = page(u"こちらの内容"_s, {u"山田"_s});
    const SubPage theirs = page(u"あちらの内容"_s, {u"佐藤"_s});
    QVERIFY(SubPageFile::save(sub(kName), ours));
    QVERIFY(SubPageFile::save(sub(copyName), theirs));
    const SubPage older = page(u"前に退避したもの"_s);
    if (alreadyInBak) {
        QVERIFY(QDir().mkpath(bak(QString())));
        QVERIFY(SubPageFile::save(bak(copyName), older));
    }
    m_prompt.answers.enqueue(answer);

    m_window = open(kName);
    QVERIFY(m_window);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(m_prompt.shown[0].buttons, BoxButtons::YesNo);
    QVERIFY2(m_prompt.shown[0].text.contains(u'「' + copyName + u'」'), qPrintable(m_prompt.shown[0].text));

    // The copy shares no earlier version with the page here: each line and person is kept once.
    const SubPage merged = page(theirs.text + u'\n' + ours.text, {u"佐藤"_s, u"山田"_s});
    if (answer == BoxAnswer::Yes) {
        QCOMPARE(*SubPageFile::load(sub(kName)), merged);
        QCOMPARE(text()->toPlainText(), merged.text);
        QVERIFY(!QFile::exists(sub(copyName)));
        const QString keptAs = alreadyInBak ? bak(copyName + u"-2"_s) : bak(copyName);
        QCOMPARE(*SubPageFile::load(keptAs), theirs);
        if (alreadyInBak)
            QCOMPARE(*SubPageFile::load(bak(copyName)), older);
    } else {
        QCOMPARE(*SubPageFile::load(sub(kName)), ours);
        QCOMPARE(*SubPageFile::load(sub(copyName)), theirs);
        QVERIFY(!QFile::exists(bak(copyName)));
    }
    m_window->close();
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(*SubPageFile::load(sub(kName)), answer == BoxAnswer::Yes ? merged : ours);
}

void SubPageSyncTest::conflictCopiesArrivingWhileOpenAreAskedOnce()
{
    QVERIFY(SubPageFile::save(sub(kName), page(u"こちらの内容"_s)));
    m_window = open(kName);
    QVERIFY(m_window);
    QVERIFY(m_prompt.shown.isEmpty());

    // Both computers saved at once, and the engine kept the other one's version as a copy.
    const QString kept = kName + u".sync-conflict-20261213-101010-ABCDEFG"_s;
    m_prompt.answers.enqueue(BoxAnswer::No);
    QVERIFY(SubPageFile::save(sub(kept), page(u"あちらの内容"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(m_prompt.shown.size(), 1, 1000);
    QVERIFY(m_prompt.shown[0].text.contains(kept));
    // Another change in the folder does not ask about the kept copy again.
    QSignalSpy another(watch(), &PageSync::changed);
    QVERIFY(SubPageFile::save(sub(u"2026年12月13日_--時--分_サブページ"_s), page(QString())));
    QTRY_VERIFY_WITH_TIMEOUT(!another.isEmpty(), kHeardMs);
    QCOMPARE(m_prompt.shown.size(), 1);
    QCOMPARE(SubPageFile::load(sub(kName))->text, u"こちらの内容"_s);
    QVERIFY(QFile::exists(sub(kept)));

    const QString taken = kName + u" (conflicted copy 2026-12-13 111111)"_s;
    m_prompt.answers.enqueue(BoxAnswer::Yes);
    QVERIFY(SubPageFile::save(sub(taken), page(u"三台目の内容"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(m_prompt.shown.size(), 2, 1000);
    QVERIFY(m_prompt.shown[1].text.contains(taken));
    QCOMPARE(SubPageFile::load(sub(kName))->text, u"こちらの内容\n三台目の内容"_s);
    QCOMPARE(text()->toPlainText(), u"こちらの内容\n三台目の内容"_s);
    QCOMPARE(SubPageFile::load(bak(taken))->text, u"三台目の内容"_s);
    QVERIFY(!QFile::exists(sub(taken)));
}

QTEST_MAIN(SubPageSyncTest)
#include "SubPageSyncTest.moc"
