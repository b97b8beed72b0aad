/*
 * Gives QCOMPARE a one-line form of a SubPage: persons, text and every reserved section, with
 * newlines shown as \n.
 */
#pragma once

#include "subpage/SubPageFile.h"

#include <QTest>

// Shown by QCOMPARE when two pages differ.
inline char *toString(const SubPage &page)
{
    using namespace Qt::StringLiterals;
    QStringList fields{u"persons: "_s + page.persons.join(u" | "_s), u"text: "_s + page.text};
    for (const QString &reserved : page.reserved)
        fields.append(u"reserved: "_s + reserved);
    return QTest::toString(fields.join(u"; "_s).replace(u'\n', u"\\n"_s));
}
