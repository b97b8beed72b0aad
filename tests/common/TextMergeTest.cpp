#include "common/TextMerge.h"
#include "common/ConflictCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TextMergeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void merge_data();
    void merge();
    void mergeList_data();
    void mergeList();
    void conflictCopyNames_data();
    void conflictCopyNames();
    void copiesOfOneFile();
};

void TextMergeTest::merge_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<bool>("bothChanged");
    const QString both = u"会議\n"_s + TextMerge::kSeparator + u"\n歯医者"_s;
    QTest::newRow("nobody changed it") << u"a"_s << u"a"_s << u"a"_s << u"a"_s << false;
    QTest::newRow("changed here") << u"a"_s << u"会議"_s << u"a"_s << u"会議"_s << false;
    QTest::newRow("changed there") << u"a"_s << u"a"_s << u"歯医者"_s << u"歯医者"_s << false;
    QTest::newRow("both to the same") << u"a"_s << u"会議"_s << u"会議"_s << u"会議"_s << false;
    QTest::newRow("both differently") << u"a"_s << u"会議"_s << u"歯医者"_s << both << true;
    QTest::newRow("both new without a base") << QString() << u"会議"_s << u"歯医者"_s << both << true;
    QTest::newRow("emptied here, changed there") << u"a"_s << QString() << u"歯医者"_s << u"歯医者"_s << true;
    QTest::newRow("changed here, emptied there") << u"a"_s << u"会議"_s << QString() << u"会議"_s << true;
    QTest::newRow("emptied here only") << u"a"_s << QString() << u"a"_s << QString() << false;
    QTest::newRow("there only added") << u"a"_s << u"a b"_s << u"a b c"_s << u"a b c"_s << true;
    QTest::newRow("here only added") << u"a"_s << u"a b c"_s << u"a b"_s << u"a b c"_s << true;
    QTest::newRow("an earlier join comes back") << u"a"_s << both << u"歯医者"_s << both << true;
}

void TextMergeTest::merge()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    QFETCH(bool, bothChanged);
    const TextMerge::Result result = TextMerge::merge(base, ours, theirs);
    QCOMPARE(result.text, merged);
    QCOMPARE(result.bothChanged, bothChanged);
}

void TextMergeTest::mergeList_data()
{
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("ours");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<bool>("bothChanged");
    const QStringList base{u"山田"_s};
    QTest::newRow("changed here") << base << QStringList{u"山田"_s, u"佐藤"_s} << base
                                  << QStringList{u"山田"_s, u"佐藤"_s} << false;
    QTest::newRow("changed there") << base << base << QStringList{} << QStringList{} << false;
    QTest::newRow("both differently") << base << QStringList{u"山田"_s, u"佐藤"_s} << QStringList{u"鈴木"_s}
                                      << QStringList{u"山田"_s, u"佐藤"_s, u"鈴木"_s} << true;
}

void TextMergeTest::mergeList()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, ours);
    QFETCH(QStringList, theirs);
    QFETCH(QStringList, merged);
    QFETCH(bool, bothChanged);
    const TextMerge::ListResult result = TextMerge::mergeList(base, ours, theirs);
    QCOMPARE(result.items, merged);
    QCOMPARE(result.bothChanged, bothChanged);
}

void TextMergeTest::conflictCopyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("original");
    QTest::newRow("Syncthing") << u"202612.sync-conflict-20261213-101010-ABCDEFG"_s << u"202612"_s;
    QTest::newRow("Syncthing, a dot in the name") << u"v1.sync-conflict-20261213-101010-ABCDEFG.2"_s << u"v1.2"_s;
    QTest::newRow("Nextcloud") << u"202612 (conflicted copy 2026-12-13 101010)"_s << u"202612"_s;
    QTest::newRow("Nextcloud with a user") << u"会議 (conflicted copy yuki 2026-12-13 101010)"_s << u"会議"_s;
    QTest::newRow("Dropbox") << u"202612 (host's conflicted copy 2026-12-13)"_s << u"202612"_s;
    QTest::newRow("Dropbox, second copy") << u"会議 (PC's conflicted copy 2026-12-13 (1))"_s << u"会議"_s;
    QTest::newRow("a month file") << u"202612"_s << QString();
    QTest::newRow("a page named like a copy") << u"会議 (conflicted copy)"_s << QString();
    QTest::newRow("a lowercase device id") << u"202612.sync-conflict-20261213-101010-abcdefg"_s << QString();
    QTest::newRow("nothing before the mark") << u".sync-conflict-20261213-101010-ABCDEFG"_s << QString();
}

void TextMergeTest::conflictCopyNames()
{
    QFETCH(QString, name);
    QFETCH(QString, original);
    QCOMPARE(ConflictCopy::originalName(name), original);
    QCOMPARE(ConflictCopy::isCopy(name), !original.isEmpty());
}

void TextMergeTest::copiesOfOneFile()
{
    QTemporaryDir dir;
    const QStringList names{u"202612"_s, u"202611.sync-conflict-20261213-101010-ABCDEFG"_s,
                            u"202612 (conflicted copy 2026-12-13 101010)"_s,
                            u"202612.sync-conflict-20261213-101010-ABCDEFG"_s};
    for (const QString &name : names) {
        QFile file(dir.path() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkdir(dir.path() + u"/202612.sync-conflict-20261214-101010-ABCDEFG"_s));
    QCOMPARE(ConflictCopy::copiesOf(dir.path(), u"202612"_s),
             (QStringList{dir.path() + u"/202612 (conflicted copy 2026-12-13 101010)"_s,
                          dir.path() + u"/202612.sync-conflict-20261213-101010-ABCDEFG"_s}));
}

QTEST_GUILESS_MAIN(TextMergeTest)
#include "TextMergeTest.moc"
