#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVarLengthArray>
#include <optional>
#include <vector>

namespace kanaleya {

enum class SearchDirection { Down, Up };

// What a Find or Replace dialog holds, as its commands use it. The Replace dialog always searches down.
struct FindParameters
{
    QString findText;
    QString replaceText;
    bool matchCase = false;
    bool wholeCell = false;
    SearchDirection direction = SearchDirection::Down;
    // The find text is a regular expression and the replace text may refer to its groups (\0 … \9).
    bool regularExpression = false;
};

// Why a regular expression or its replace text cannot be used.
struct FindProblem
{
    enum class Field { Find, Replace };
    Field field = Field::Find;
    qsizetype position = 0; // 1-based, in the text of the field; one past its end when something is missing
    QString reason;

    QString message() const;
};

// The match test and the replacement text of one search, prepared once for many cells.
//
// Plain text: without match case both texts are lower-cased by Unicode's mapping (Cyrillic included)
// before they are compared; whole cell means the texts are equal, otherwise the find text occurs in the
// cell, and an empty find text occurs nowhere. Every occurrence is replaced, left to right, without
// overlapping and without searching the inserted text again; the rest of the cell keeps its letters.
//
// Regular expression: the find text is a Unicode expression, case-insensitive without match case and
// anchored to the whole cell with whole cell; an empty one matches nothing unless anchored. In the replace
// text \0 stands for the whole match, \1 … \9 for a group (empty when the group took no part) and \\ for a
// backslash; any other backslash is itself.
class CellMatcher
{
public:
    explicit CellMatcher(const FindParameters &parameters);

    // A regular expression that does not compile, else a replace text that names a missing group.
    const std::optional<FindProblem> &problem() const { return m_problem; }
    bool canFind() const { return !m_problem || m_problem->field != FindProblem::Field::Find; }
    bool canReplace() const { return !m_problem; }

    bool CellMatches(QStringView cell) const;
    // The text a matching cell receives. With whole cell in plain text that is the replace text whatever
    // the cell holds; in any other mode a cell without a match stays as it is.
    QString ReplaceInText(QStringView cell) const;
    // The text the cell receives when it matches, std::nullopt when it does not: both in one pass over
    // the cell, for Replace All.
    std::optional<QString> replaced(QStringView cell) const;

private:
    // Where the find text occurs in a cell.
    struct Span
    {
        qsizetype from;
        qsizetype to;
    };
    using Spans = QVarLengthArray<Span, 8>;

    // A piece of a regular expression's replace text: literal text, or a group number with no text.
    struct ReplacePiece
    {
        QString text;
        int group = -1;
    };

    // The occurrences of a plain find text in the cell, left to right without overlapping; the first
    // only unless `all`.
    void findOccurrences(QStringView cell, bool all, Spans *spans) const;
    QString expand(const QRegularExpressionMatch &match) const;
    void parseReplaceText(const QString &text);

    FindParameters m_parameters;
    QString m_needle; // the find text, lower-cased without match case
    bool m_foldEachUnit = false; // the lower-casing of a cell may go unit by unit
    QRegularExpression m_expression;
    bool m_matchesEmpty = false; // the expression matches an empty cell
    std::vector<ReplacePiece> m_pieces;
    std::optional<FindProblem> m_problem;
};

} // namespace kanaleya
