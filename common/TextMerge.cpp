#include "common/TextMerge.h"

#include "common/SequenceMerge.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <deque>
#include <optional>

namespace TextMerge {

namespace {

using SequenceMerge::Changed;
using SequenceMerge::Tokens;

// Numbers the lines, words or entries of one merge: equal texts get equal numbers.
class Vocabulary
{
public:
    int number(QStringView text)
    {
        const auto found = m_numbers.constFind(text);
        if (found != m_numbers.cend())
            return found.value();
        m_texts.push_back(text.toString());
        const int n = int(m_texts.size()) - 1;
        m_numbers.insert(QStringView(m_texts.back()), n);
        return n;
    }
    const QString &text(int number) const { return m_texts[std::size_t(number)]; }
    QString join(const Tokens &tokens) const
    {
        QString joined;
        for (const int token : tokens)
            joined += text(token);
        return joined;
    }

private:
    std::deque<QString> m_texts; // a deque keeps the texts where the views of m_numbers point
    QHash<QStringView, int> m_numbers;
};

// A word is a run of letters and digits of alphabets that space their words; kana and kanji stand alone.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() && c.unicode() < 0x2E80;
}

// What a stretch comes to when the sides' versions settle it plainly; nothing when it needs a closer look.
std::optional<Tokens> settled(const Tokens &base, const Tokens &ours, const Tokens &theirs, Changed changed, Base trust)
{
    using SequenceMerge::isSubsequence;
    if (changed == Changed::Ours || ours == theirs)
        return ours;
    if (changed == Changed::Theirs) {
        if (trust == Base::Common || base.empty())
            return theirs;
        // What an uncertain copy lacks may never have reached it; what it added comes in.
        if (isSubsequence(theirs, ours))
            return ours;
        if (isSubsequence(ours, theirs))
            return theirs;
        return std::nullopt;
    }
    // Both only took words away: the side that took more took all the other did.
    if (isSubsequence(ours, base) && isSubsequence(theirs, base)) {
        if (isSubsequence(theirs, ours))
            return theirs;
        if (isSubsequence(ours, theirs))
            return ours;
    }
    return std::nullopt;
}

// One side's version holds the other's whole, as when a merge is merged again: it is taken, and nothing of either
// is lost. Only a whole, unbroken version counts: two notes typed apart may share their words in order by chance. A
// side that emptied what the base held holds nothing to compare: that is a real conflict.
std::optional<Tokens> holding(const Tokens &base, const Tokens &ours, const Tokens &theirs)
{
    const auto contains = [](const Tokens &whole, const Tokens &part) {
        return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
    };
    if ((!ours.empty() || base.empty()) && contains(theirs, ours))
        return theirs;
    if ((!theirs.empty() || base.empty()) && contains(ours, theirs))
        return ours;
    return std::nullopt;
}

class Merger
{
public:
    Merger(const QString &lineBreak, Base trust) : m_lineBreak(lineBreak), m_trust(trust) {}

    Result run(const QString &base, const QString &ours, const QString &theirs)
    {
        const Tokens merged = SequenceMerge::merge(
            lines(base), lines(ours), lines(theirs),
            [this](const Tokens &b, const Tokens &o, const Tokens &t, Changed changed) {
                return byLines(b, o, t, changed);
            },
            SequenceMerge::Touching::Together);
        return {m_vocabulary.join(merged), m_conflicted};
    }

private:
    // Lines with their line breaks, so that joining them gives the text back.
    Tokens lines(const QString &text)
    {
        Tokens tokens;
        qsizetype from = 0;
        while (from < text.size()) {
            const qsizetype at = text.indexOf(m_lineBreak, from);
            const qsizetype to = at < 0 ? text.size() : at + m_lineBreak.size();
            tokens.push_back(m_vocabulary.number(QStringView(text).sliced(from, to - from)));
            from = to;
        }
        return tokens;
    }

    // Words, single characters and line breaks; a character reference of the stored form is one. The spaces and
    // marks before a word go with it, so that two words joined at one place keep what stood between them.
    Tokens words(const QString &text)
    {
        Tokens tokens;
        const QStringView view(text);
        qsizetype from = 0;
        while (from < view.size()) {
            qsizetype lead = 0;
            while (from + lead < view.size() && isSeparator(view, from + lead))
                ++lead;
            const qsizetype at = from + lead;
            const qsizetype word = at < view.size() && isWordCharacter(view[at]) ? wordLength(view, at) : 0;
            const qsizetype length = word > 0 ? lead + word : (lead > 0 ? 1 : pieceLength(view, from));
            tokens.push_back(m_vocabulary.number(view.sliced(from, length)));
            from += length;
        }
        return tokens;
    }

    // A space or an ASCII mark, not the start of a line break or of a character reference.
    bool isSeparator(QStringView view, qsizetype at) const
    {
        const QChar c = view[at];
        if (c.unicode() > 0x7F || c.isLetterOrNumber() || view.sliced(at).startsWith(m_lineBreak))
            return false;
        if (c == u'&' && pieceLength(view, at) > 1)
            return false;
        return c.isSpace() || c.isPunct() || c.isSymbol();
    }

    static qsizetype wordLength(QStringView view, qsizetype at)
    {
        qsizetype length = 0;
        while (at + length < view.size() && isWordCharacter(view[at + length]))
            ++length;
        return length;
    }

    // One line break, character reference, surrogate pair or character.
    qsizetype pieceLength(QStringView view, qsizetype from) const
    {
        const QChar c = view[from];
        if (view.sliced(from).startsWith(m_lineBreak))
            return m_lineBreak.size();
        if (c == u'&' && from + 1 < view.size() && view[from + 1] == u'#') {
            qsizetype end = from + 2;
            while (end < view.size() && view[end].isDigit())
                ++end;
            if (end > from + 2 && end < view.size() && view[end] == u';')
                return end + 1 - from;
        }
        if (c.isHighSurrogate() && from + 1 < view.size() && view[from + 1].isLowSurrogate())
            return 2;
        return 1;
    }

    // Lines both sides changed are merged word by word; where the words too were changed differently, both
    // versions of those lines stand, marked.
    Tokens byLines(const Tokens &base, const Tokens &ours, const Tokens &theirs, Changed changed)
    {
        if (const auto decided = settled(base, ours, theirs, changed, m_trust))
            return *decided;
        const QString oursText = m_vocabulary.join(ours);
        const QString theirsText = m_vocabulary.join(theirs);
        const Tokens baseWords = words(m_vocabulary.join(base));
        const Tokens oursWords = words(oursText);
        const Tokens theirsWords = words(theirsText);
        // Lines both added at one place (or two texts without a common version), or lines of an uncertain copy
        // that share no word with ours: each line once.
        const bool apart =
            changed == Changed::Theirs && m_trust == Base::Uncertain && !shareAWord(oursWords, theirsWords);
        if (base.empty() || apart) {
            if (const auto held = holding(baseWords, oursWords, theirsWords))
                return lines(m_vocabulary.join(*held));
            return endedLines(inOrder(ours, theirs, &SequenceMerge::unite));
        }
        // One side's lines may already hold the other's whole (a merge merged again), which two diffs against the
        // base can place apart.
        // Only a side that kept all of the base counts: one that deleted from it has a deletion to be merged.
        if (changed == Changed::Both) {
            using SequenceMerge::isSubsequence;
            const auto held = holding(baseWords, oursWords, theirsWords);
            if (held && isSubsequence(baseWords, *held == oursWords ? theirsWords : oursWords))
                return lines(m_vocabulary.join(*held));
        }
        bool conflict = false;
        const Tokens merged = SequenceMerge::merge(baseWords, oursWords, theirsWords,
                                                   [&](const Tokens &b, const Tokens &o, const Tokens &t, Changed c) {
                                                       return byWords(b, o, t, c, &conflict);
                                                   });
        if (!conflict)
            return lines(m_vocabulary.join(merged));
        if (const auto held = holding(baseWords, oursWords, theirsWords))
            return lines(m_vocabulary.join(*held));
        m_conflicted = true;
        return lines(marked(oursText, theirsText));
    }

    Tokens byWords(const Tokens &base, const Tokens &ours, const Tokens &theirs, Changed changed, bool *conflict)
    {
        if (const auto decided = settled(base, ours, theirs, changed, m_trust))
            return *decided;
        if (const auto held = holding(base, ours, theirs))
            return *held;
        // Two additions at one place: both land. So do our words and an uncertain copy's other words in their
        // place: the copy may never have had ours, so it did not change them.
        if (base.empty() || (changed == Changed::Theirs && m_trust == Base::Uncertain))
            return inOrder(ours, theirs, [](const Tokens &first, const Tokens &second) {
                Tokens both = first;
                both.insert(both.end(), second.begin(), second.end());
                return both;
            });
        *conflict = true;
        return ours;
    }

    // Two additions at one place are joined in an order of their own, not ours first: both computers may merge at
    // once, and the same words in two orders would be taken for two additions at the next merge.
    template <typename Join> Tokens inOrder(const Tokens &ours, const Tokens &theirs, Join join) const
    {
        return m_vocabulary.join(ours) <= m_vocabulary.join(theirs) ? join(ours, theirs) : join(theirs, ours);
    }

    bool shareAWord(const Tokens &ours, const Tokens &theirs) const
    {
        const auto isWord = [this](int token) { return isWordCharacter(m_vocabulary.text(token).back()); };
        for (const int token : ours) {
            if (isWord(token) && std::find(theirs.begin(), theirs.end(), token) != theirs.end())
                return true;
        }
        return false;
    }

    // A line that is no longer the last gets its line break.
    Tokens endedLines(Tokens lines)
    {
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const QString &line = m_vocabulary.text(lines[i]);
            if (!line.endsWith(m_lineBreak))
                lines[i] = m_vocabulary.number(QString(line + m_lineBreak));
        }
        return lines;
    }

    QString marked(const QString &ours, const QString &theirs) const
    {
        const auto ended = [this](const QString &text) {
            return text.isEmpty() || text.endsWith(m_lineBreak) ? text : text + m_lineBreak;
        };
        QString text = ended(ours) + kSeparator + m_lineBreak + ended(theirs) + kEnd;
        // Lines that went on after the stretch still do.
        if ((ours.isEmpty() ? theirs : ours).endsWith(m_lineBreak))
            text += m_lineBreak;
        return text;
    }

    QString m_lineBreak;
    Base m_trust;
    Vocabulary m_vocabulary;
    bool m_conflicted = false;
};

} // namespace

Result merge(const QString &base, const QString &ours, const QString &theirs, const QString &lineBreak, Base trust)
{
    if (ours == theirs || theirs == base)
        return {ours, false};
    if (ours == base && trust == Base::Common)
        return {theirs, false};
    return Merger(lineBreak, trust).run(base, ours, theirs);
}

bool keepsAll(const QString &merged, const QString &text)
{
    qsizetype at = 0;
    for (const QChar c : merged) {
        if (at == text.size())
            break;
        if (text[at] == c)
            ++at;
    }
    return at == text.size();
}

ListResult mergeList(const QStringList &base, const QStringList &ours, const QStringList &theirs, Base trust)
{
    Vocabulary vocabulary;
    const auto numbered = [&vocabulary](const QStringList &items) {
        Tokens tokens;
        for (const QString &item : items)
            tokens.push_back(vocabulary.number(item));
        return tokens;
    };
    bool conflicted = false;
    const Tokens merged =
        SequenceMerge::merge(numbered(base), numbered(ours), numbered(theirs),
                             [&](const Tokens &b, const Tokens &o, const Tokens &t, Changed changed) {
                                 if (const auto decided = settled(b, o, t, changed, trust))
                                     return *decided;
                                 if (!b.empty())
                                     conflicted = true;
                                 // An entry is a person: once in the list, whatever order each side
                                 // gave.
                                 Tokens both;
                                 const bool oursFirst = vocabulary.join(o) <= vocabulary.join(t);
                                 for (const int token : SequenceMerge::unite(oursFirst ? o : t, oursFirst ? t : o)) {
                                     if (std::find(both.begin(), both.end(), token) == both.end())
                                         both.push_back(token);
                                 }
                                 return both;
                             });
    ListResult result;
    result.conflicted = conflicted;
    for (const int token : merged)
        result.items.append(vocabulary.text(token));
    return result;
}

} // namespace TextMerge
