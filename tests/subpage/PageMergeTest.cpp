/*
 * Tests the three-way merge of sub-pages and the plan a save makes against the file it finds on
 * disk. PageMerge::merge takes a common base and two edited versions. Text and reserved sections
 * merge by lines, and a place both sides changed differently is wrapped as marked() builds it,
 * which sets the conflicted flag. Person lists combine both sides' additions and removals.
 * PageSync::plan takes the page as read, the page being edited and the file now on disk (nullopt
 * when it is gone), and answers whether to write ours, take theirs or write a merge.
 */
#include "subpage/PageMerge.h"
#include "PageToString.h"
#include "common/TextMerge.h"
#include "subpage/PageSync.h"

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

// QFETCH can only carry these types through the data table once they are registered as meta-types.
Q_DECLARE_METATYPE(SubPage)
Q_DECLARE_METATYPE(std::optional<SubPage>)
Q_DECLARE_METATYPE(PageSync::Action)

namespace {

// Sets the text, the persons and the first reserved section; any other reserved sections stay
// default.
SubPage page(const QString &text, const QStringList &persons = {}, const QString &reserved = {})
{
    SubPage page;
    page.text = text;
    page.persons = persons;
    page.reserved[0] = reserved;
    return page;
}

// Both versions of a place both sides changed differently, as the merge marks them.
QString marked(const QString &ours, const QString &theirs)
{
    // An empty side contributes no line at all. Example: marked("牛乳", "銀行") gives 牛乳, LF,
    // separator, LF, 銀行, LF, end marker, while marked("", "銀行") starts directly with the
    // separator.
    return (ours.isEmpty() ? ours : ours + u'\n') + TextMerge::kSeparator + u'\n' +
           (theirs.isEmpty() ? theirs : theirs + u'\n') + TextMerge::kEnd;
}

} // namespace

// Two versions of a page that went apart, joined, and what a save does with the file it finds.
class PageMergeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void merge_data();
    void merge();
    void plan_data();
    void plan();
};

void PageMergeTest::merge_data()
{
    QTest::addColumn<SubPage>("base");
    QTest::addColumn<SubPage>("ours");
    QTest::addColumn<SubPage>("theirs");
    QTest::addColumn<SubPage>("expected");
    QTest::addColumn<bool>("conflicted");

    // Every row that has a common version changes this one base, so all of them start from the
    // same two lines and one person.
    const SubPage base = page(u"予定\n買い物"_s, {u"山田"_s});
    QTest::newRow("only ours changed") << base << page(u"予定\n買い物\n牛乳"_s, {u"山田"_s}) << base
                                       << page(u"予定\n買い物\n牛乳"_s, {u"山田"_s}) << false;
    QTest::newRow("only theirs changed") << base << base << page(u"予定\n銀行"_s, {u"山田"_s})
                                         << page(u"予定\n銀行"_s, {u"山田"_s}) << false;
    QTest::newRow("both made the same change") << base << page(u"同じ"_s, {u"山田"_s}) << page(u"同じ"_s, {u"山田"_s})
                                               << page(u"同じ"_s, {u"山田"_s}) << false;
    // The shared first line stays outside the marks; only the line that both sides changed is
    // wrapped.
    QTest::newRow("both changed the text differently")
        << base << page(u"予定\n牛乳"_s, {u"山田"_s}) << page(u"予定\n銀行"_s, {u"山田"_s})
        << page(u"予定\n"_s + marked(u"牛乳"_s, u"銀行"_s), {u"山田"_s}) << true;
    // Emptying the text counts as a change: it conflicts with theirs instead of giving way to it.
    QTest::newRow("emptied here, changed there")
        << base << page(QString(), {u"山田"_s}) << page(u"予定\n銀行"_s, {u"山田"_s})
        << page(marked(QString(), u"予定\n銀行"_s), {u"山田"_s}) << true;
    QTest::newRow("changed here, emptied there")
        << base << page(u"予定\n牛乳"_s, {u"山田"_s}) << page(QString(), {u"山田"_s})
        << page(marked(u"予定\n牛乳"_s, QString()), {u"山田"_s}) << true;
    // Each side changed a different part: both changes are kept, nothing is doubled.
    QTest::newRow("text here, persons there")
        << base << page(u"予定\n牛乳"_s, {u"山田"_s}) << page(u"予定\n買い物"_s, {u"山田"_s, u"佐藤"_s})
        << page(u"予定\n牛乳"_s, {u"山田"_s, u"佐藤"_s}) << false;
    // In this row the result takes theirs' order, with ours' new person appended after it.
    QTest::newRow("persons added on both sides")
        << base << page(base.text, {u"山田"_s, u"鈴木"_s}) << page(base.text, {u"佐藤"_s, u"山田"_s})
        << page(base.text, {u"佐藤"_s, u"山田"_s, u"鈴木"_s}) << false;
    // A person removed on one side and left alone on the other is removed.
    QTest::newRow("person removed there") << base << base << page(base.text) << page(base.text) << false;
    QTest::newRow("reserved section changed there")
        << base << page(u"予定\n牛乳"_s, {u"山田"_s}) << page(base.text, {u"山田"_s}, u"予約"_s)
        << page(u"予定\n牛乳"_s, {u"山田"_s}, u"予約"_s) << false;
    // Reserved sections conflict like text and are marked the same way.
    QTest::newRow("reserved section changed on both sides")
        << page(QString(), {}, u"元"_s) << page(QString(), {}, u"こちら"_s) << page(QString(), {}, u"あちら"_s)
        << page(QString(), {}, marked(u"こちら"_s, u"あちら"_s)) << true;
    // Without a common version, each line and person either holds is kept once.
    QTest::newRow("no common version") << SubPage() << page(u"こちら\n共通"_s, {u"山田"_s})
                                       << page(u"あちら\n共通"_s, {u"佐藤"_s})
                                       << page(u"あちら\nこちら\n共通"_s, {u"佐藤"_s, u"山田"_s}) << false;
    // With an empty base, one side's extra line is simply added, without a conflict.
    QTest::newRow("no common version, one only added")
        << SubPage() << page(u"こちら"_s) << page(u"こちら\n追記"_s) << page(u"こちら\n追記"_s) << false;
}

void PageMergeTest::merge()
{
    QFETCH(SubPage, base);
    QFETCH(SubPage, ours);
    QFETCH(SubPage, theirs);
    QFETCH(SubPage, expected);
    QFETCH(bool, conflicted);
    // The result carries the merged page and whether any place was marked.
    const PageMerge::Result result = PageMerge::merge(base, ours, theirs);
    QCOMPARE(result.page, expected);
    QCOMPARE(result.conflicted, conflicted);
}

void PageMergeTest::plan_data()
{
    QTest::addColumn<std::optional<SubPage>>("onDisk");
    QTest::addColumn<SubPage>("ours");
    QTest::addColumn<PageSync::Action>("action");
    QTest::addColumn<SubPage>("result");

    // The editor read "読んだ" from the file.
    const SubPage typed = page(u"打った"_s);
    // The disk still holds what was read, so nobody else changed it and ours is written.
    QTest::newRow("file as read, typed here")
        << std::optional(page(u"読んだ"_s)) << typed << PageSync::Action::WriteOurs << typed;
    // A missing file counts as unchanged by others, so ours is written.
    QTest::newRow("file gone") << std::optional<SubPage>() << typed << PageSync::Action::WriteOurs << typed;
    // Ours is still what was read, so the file on disk replaces the editor's page.
    QTest::newRow("file changed, nothing typed")
        << std::optional(page(u"あちら"_s)) << page(u"読んだ"_s) << PageSync::Action::TakeTheirs << page(u"あちら"_s);
    // Disk already equal to ours also gives TakeTheirs, so nothing needs writing.
    QTest::newRow("file already holds what was typed")
        << std::optional(typed) << typed << PageSync::Action::TakeTheirs << typed;
    // When both sides changed, the plan carries the merged page, with our text before the
    // separator.
    QTest::newRow("changed on both sides") << std::optional(page(u"あちら"_s)) << typed << PageSync::Action::WriteMerged
                                           << page(marked(u"打った"_s, u"あちら"_s));
}

void PageMergeTest::plan()
{
    QFETCH(std::optional<SubPage>, onDisk);
    QFETCH(SubPage, ours);
    QFETCH(PageSync::Action, action);
    QFETCH(SubPage, result);
    // The base is always the page as read, 読んだ.
    const PageSync::Plan plan = PageSync::plan(page(u"読んだ"_s), ours, onDisk);
    QCOMPARE(plan.action, action);
    QCOMPARE(plan.page, result);
}

QTEST_GUILESS_MAIN(PageMergeTest)
#include "PageMergeTest.moc"
