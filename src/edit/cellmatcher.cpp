#include "cellmatcher.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Marks a unit whose lower case cannot be taken on its own: U+0130, whose lower case is two units, and
// U+FFFF, which stands for the mark itself. Surrogates are their own lower case here: the characters
// beyond 16 bits that have cases have both there, so a pair never matters to a find text without one, and
// a find text with one is lower-cased with the whole cell.
constexpr char16_t wholeTextNeeded = 0xFFFF;

// The lower case of every UTF-16 unit, as QString::toLower maps it, or the mark. Lower-casing a cell unit by
// unit through this table is what keeps a search of a million rows from allocating a lower-case copy of
// every cell.
const char16_t *lowerUnits()
{
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> units(0x10000);
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (u == 0x0130 || u == wholeTextNeeded)
                units[u] = wholeTextNeeded;
            else
                units[u] = QChar::isSurrogate(u) ? char16_t(u) : char16_t(QChar::toLower(u));
        }
        return units;
    }();
    return table.data();
}

enum class Folded { Equal, Different, WholeTextNeeded };

// Compares the cell, lower-cased unit by unit, with a lower-case needle that holds no marked unit.
Folded compareFolded(QStringView cell, QStringView needle)
{
    const char16_t *lower = lowerUnits();
    const qsizetype common = std::min(cell.size(), needle.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t c = lower[cell[i].unicode()];
        if (c == wholeTextNeeded)
            return Folded::WholeTextNeeded;
        if (c != needle[i].unicode())
            return Folded::Different;
    }
    // No mapping shortens a text, and the common part held no mark: a longer cell stays longer.
    if (cell.size() == needle.size())
        return Folded::Equal;
    for (qsizetype i = common; i < cell.size(); ++i) {
        if (lower[cell[i].unicode()] == wholeTextNeeded)
            return Folded::WholeTextNeeded;
    }
    return Folded::Different;
}

constexpr qsizetype notFound = -1;
constexpr qsizetype foldWholeText = -2;

// The first occurrence, at or after `from`, of a non-empty needle in the cell; notFound when there is none.
// Folded: the needle is lower case with no marked unit and no surrogate, the cell is lower-cased unit by
// unit, and foldWholeText comes back when a marked unit comes first. Not folded: the units as they are;
// this one loop is also quicker on short cells than QString::indexOf, whose rolling hash costs more per unit.
template<bool folded> qsizetype indexOfUnits(QStringView cell, QStringView needle, qsizetype from)
{
    const char16_t *lower = lowerUnits();
    const auto unit = [lower](QChar c) { return folded ? lower[c.unicode()] : c.unicode(); };
    const char16_t first = needle[0].unicode();
    const qsizetype lastStart = cell.size() - needle.size();
    // Folded, the units past the last start are still looked at for a marked one.
    const qsizetype end = folded ? cell.size() : lastStart + 1;
    for (qsizetype i = from; i < end; ++i) {
        const char16_t c = unit(cell[i]);
        if (c == first && i <= lastStart) {
            qsizetype j = 1;
            while (j < needle.size() && unit(cell[i + j]) == needle[j].unicode())
                ++j;
            if (j == needle.size())
                return i;
        }
        if (folded && c == wholeTextNeeded)
            return foldWholeText;
    }
    return notFound;
}

// A cell in lower case, character by character, with the span of the cell each unit comes from.
struct LoweredText
{
    QString text;
    std::vector<qsizetype> start;
    std::vector<qsizetype> stop;
};

LoweredText lowerWithOrigins(QStringView cell)
{
    LoweredText lowered;
    for (qsizetype i = 0; i < cell.size();) {
        const bool pair = cell[i].isHighSurrogate() && i + 1 < cell.size() && cell[i + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const QString character = cell.sliced(i, length).toString().toLower();
        lowered.text += character;
        lowered.start.insert(lowered.start.end(), size_t(character.size()), i);
        lowered.stop.insert(lowered.stop.end(), size_t(character.size()), i + length);
        i += length;
    }
    return lowered;
}

} // namespace

QString FindProblem::message() const
{
    return field == Field::Find
        ? u"Ошибка в регулярном выражении (позиция %1): %2"_s.arg(position).arg(reason)
        : u"Ошибка в тексте замены (позиция %1): %2"_s.arg(position).arg(reason);
}

CellMatcher::CellMatcher(const FindParameters &parameters)
    : m_parameters(parameters)
{
    if (!parameters.regularExpression) {
        m_needle = parameters.matchCase ? parameters.findText : parameters.findText.toLower();
        const char16_t *lower = lowerUnits();
        m_foldEachUnit = !parameters.matchCase
            && std::none_of(m_needle.cbegin(), m_needle.cend(),
                [lower](QChar c) { return c.isSurrogate() || lower[c.unicode()] == wholeTextNeeded; });
        return;
    }

    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!parameters.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    // Checked as written, so that the error's position is the user's and nothing the anchoring adds can
    // make a broken expression whole ("a)(b").
    const QRegularExpression written(parameters.findText, options);
    if (!written.isValid()) {
        m_problem = FindProblem { FindProblem::Field::Find, written.patternErrorOffset() + 1,
            written.errorString() };
        return;
    }
    m_expression = parameters.wholeCell
        ? QRegularExpression(QRegularExpression::anchoredPattern(parameters.findText), options)
        : written;
    m_expression.optimize();
    m_matchesEmpty = (parameters.wholeCell || !parameters.findText.isEmpty())
        && m_expression.match(QString()).hasMatch();
    parseReplaceText(parameters.replaceText);
}

void CellMatcher::parseReplaceText(const QString &text)
{
    const int groups = m_expression.captureCount();
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] != u'\\' || next.isNull()) {
            literal += text[i];
        } else if (next == u'\\') {
            literal += u'\\';
            ++i;
        } else if (next >= u'0' && next <= u'9') {
            const int group = next.unicode() - u'0';
            if (group > groups && !m_problem)
                m_problem = FindProblem { FindProblem::Field::Replace, i + 1,
                    u"в выражении нет группы %1"_s.arg(group) };
            if (!literal.isEmpty())
                m_pieces.push_back({ std::exchange(literal, QString()), -1 });
            m_pieces.push_back({ QString(), group });
            ++i;
        } else {
            literal += text[i];
        }
    }
    if (!literal.isEmpty())
        m_pieces.push_back({ literal, -1 });
}

bool CellMatcher::CellMatches(QStringView cell) const
{
    if (m_parameters.regularExpression) {
        if (!canFind())
            return false;
        if (cell.isEmpty())
            return m_matchesEmpty;
        return (m_parameters.wholeCell || !m_parameters.findText.isEmpty())
            && m_expression.match(cell).hasMatch();
    }
    if (m_parameters.wholeCell) {
        if (m_parameters.matchCase)
            return cell == m_needle;
        if (m_foldEachUnit) {
            const Folded folded = compareFolded(cell, m_needle);
            if (folded != Folded::WholeTextNeeded)
                return folded == Folded::Equal;
        }
        return cell.toString().toLower() == m_needle;
    }
    if (m_needle.isEmpty())
        return false;
    if (m_parameters.matchCase)
        return indexOfUnits<false>(cell, m_needle, 0) >= 0;
    if (m_foldEachUnit) {
        const qsizetype at = indexOfUnits<true>(cell, m_needle, 0);
        if (at != foldWholeText)
            return at >= 0;
    }
    Spans first;
    findOccurrences(cell, false, &first);
    return !first.isEmpty();
}

QString CellMatcher::ReplaceInText(QStringView cell) const
{
    if (m_parameters.wholeCell && !m_parameters.regularExpression)
        return m_parameters.replaceText;
    return replaced(cell).value_or(cell.toString());
}

std::optional<QString> CellMatcher::replaced(QStringView cell) const
{
    if (m_parameters.regularExpression) {
        if (!canReplace() || (cell.isEmpty() && !m_matchesEmpty))
            return std::nullopt;
        if (m_parameters.wholeCell) {
            const QRegularExpressionMatch match = m_expression.match(cell);
            return match.hasMatch() ? std::optional<QString>(expand(match)) : std::nullopt;
        }
        if (m_parameters.findText.isEmpty())
            return std::nullopt;
        QRegularExpressionMatchIterator matches = m_expression.globalMatch(cell);
        if (!matches.hasNext())
            return std::nullopt;
        QString result;
        result.reserve(cell.size() + m_parameters.replaceText.size());
        qsizetype done = 0;
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            result += cell.sliced(done, match.capturedStart() - done);
            result += expand(match);
            done = match.capturedEnd();
        }
        return result.append(cell.sliced(done));
    }
    if (m_parameters.wholeCell)
        return CellMatches(cell) ? std::optional<QString>(m_parameters.replaceText) : std::nullopt;
    Spans spans;
    findOccurrences(cell, true, &spans);
    if (spans.isEmpty())
        return std::nullopt;
    // The new text is put together once, at its final size.
    const QString &replace = m_parameters.replaceText;
    qsizetype size = cell.size();
    for (const Span &span : spans)
        size += replace.size() - (span.to - span.from);
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    qsizetype done = 0;
    for (const Span &span : spans) {
        out = std::copy(cell.cbegin() + done, cell.cbegin() + span.from, out);
        out = std::copy(replace.cbegin(), replace.cend(), out);
        done = span.to;
    }
    std::copy(cell.cbegin() + done, cell.cend(), out);
    return result;
}

void CellMatcher::findOccurrences(QStringView cell, bool all, Spans *spans) const
{
    const qsizetype length = m_needle.size();
    if (length == 0)
        return;
    if (m_parameters.matchCase) {
        for (qsizetype at = indexOfUnits<false>(cell, m_needle, 0); at >= 0 && (all || spans->isEmpty());
             at = indexOfUnits<false>(cell, m_needle, at + length))
            spans->append({ at, at + length });
        return;
    }
    if (m_foldEachUnit) {
        qsizetype at = indexOfUnits<true>(cell, m_needle, 0);
        for (; at >= 0 && (all || spans->isEmpty()); at = indexOfUnits<true>(cell, m_needle, at + length))
            spans->append({ at, at + length });
        if (at != foldWholeText)
            return;
        spans->clear();
    }
    // Lower case that changes the length (U+0130) or pairs surrogates: occurrences are found in the
    // lower-cased cell and stand for the characters they came from; a character half matched goes whole.
    const LoweredText lowered = lowerWithOrigins(cell);
    qsizetype at = lowered.text.indexOf(m_needle);
    while (at >= 0 && (all || spans->isEmpty())) {
        const Span span { lowered.start[size_t(at)], lowered.stop[size_t(at + length - 1)] };
        spans->append(span);
        qsizetype next = at + length;
        while (next < lowered.text.size() && lowered.start[size_t(next)] < span.to)
            ++next;
        at = lowered.text.indexOf(m_needle, next);
    }
}

QString CellMatcher::expand(const QRegularExpressionMatch &match) const
{
    QString text;
    for (const ReplacePiece &piece : m_pieces)
        text += piece.group < 0 ? piece.text : match.captured(piece.group);
    return text;
}

} // namespace kanaleya
