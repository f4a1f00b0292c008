/*
 * Splits and joins the text kept for a playlist's extra content: a GridViewOther cell's first line
 * of attribute tokens and its later directive lines, and the list's own attributes. Line ends and
 * token bounds are found by forEachLine and forEachAttributeToken over raw UTF-16 units. Every
 * view returned points into the caller's text, so it lasts only as long as that text. Names are
 * compared with Latin letters folded, as the reader compares them.
 */
#include "othercontent.h"

#include "attributetokens.h"
#include "blanks.h"

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Each line comes back as a view into text, with no copy made.
QList<QStringView> lines(QStringView text)
{
    QList<QStringView> result;
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    forEachLine(units, units + text.size(),
        [&result](const char16_t *b, const char16_t *e) { result.append(QStringView(b, e - b)); });
    return result;
}

void appendTokens(QStringView line, QList<QStringView> &tokens)
{
    const auto *units = reinterpret_cast<const char16_t *>(line.utf16());
    forEachAttributeToken(units, units + line.size(), [&tokens](const AttributeToken<char16_t> &token) {
        tokens.append(QStringView(token.begin, token.end - token.begin));
        return true;
    });
}

bool containsTag(QStringView line, std::string_view tag)
{
    const auto *units = reinterpret_cast<const char16_t *>(line.utf16());
    return containsFolded(units, units + line.size(), tag);
}

} // namespace

OtherCellParts splitOtherCell(QStringView cell)
{
    OtherCellParts parts;
    if (cell.isEmpty())
        return parts;
    const QList<QStringView> cellLines = lines(cell);
    for (qsizetype i = 0; i < cellLines.size(); ++i) {
        // Only the first line can hold attributes; every later line is a candidate directive.
        if (i == 0) {
            appendTokens(cellLines[i], parts.attributes);
            continue;
        }
        const QStringView line = trimBlanks(cellLines[i]);
        const auto *units = reinterpret_cast<const char16_t *>(line.utf16());
        // The seven-unit check means equalsFolded only sees lines at least as long as "#extm3u". A
        // shorter line such as "#EXT" stays a directive without being compared.
        if (line.startsWith(u'#') && !(line.size() >= 7 && equalsFolded(units, "#extm3u"))
            && !containsTag(line, "#extinf:"))
            parts.directives.append(line);
    }
    return parts;
}

QStringView attributeTokenName(QStringView attribute)
{
    // Only the first "=" splits the token, so "a=b=c" is named "a".
    const qsizetype eq = attribute.indexOf(u'=');
    return eq < 0 ? attribute : attribute.first(eq);
}

bool sameAttributeName(QStringView a, QStringView b)
{
    // Lengths must match because lowerLatin maps each unit to exactly one unit.
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (lowerLatin(a[k].unicode()) != lowerLatin(b[k].unicode()))
            return false;
    }
    return true;
}

QList<QStringView> attributeTokens(QStringView text)
{
    QList<QStringView> tokens;
    for (const QStringView line : lines(text))
        appendTokens(line, tokens);
    return tokens;
}

QString joinedAttributes(QStringView text)
{
    QString joined;
    for (const QStringView token : attributeTokens(text)) {
        if (!joined.isEmpty())
            joined += u' ';
        joined += token;
    }
    return joined;
}

QString mergedAttributes(QStringView list, QStringView added)
{
    const QList<QStringView> own = attributeTokens(list);
    // Added names are checked only against the list's own tokens. So list "a=1" and added "A=2 b=3
    // b=4" give "a=1 b=3 b=4".
    QString merged = joinedAttributes(list);
    for (const QStringView token : attributeTokens(added)) {
        const QStringView name = attributeTokenName(token);
        const bool known = std::any_of(own.begin(), own.end(),
            [name](QStringView mine) { return sameAttributeName(attributeTokenName(mine), name); });
        if (known)
            continue;
        if (!merged.isEmpty())
            merged += u' ';
        merged += token;
    }
    return merged;
}

QString otherCellOnOneLine(const QString &cell)
{
    if (!cell.contains(u'\n'))
        return cell;
    QString shown = cell;
    shown.replace(u'\n', u" ↵ "_s);
    // Only the blank left by a leading break is dropped: "\n#EXTGRP:x" becomes "↵ #EXTGRP:x".
    return shown.startsWith(u' ') ? shown.sliced(1) : shown;
}

bool isGroupLine(QStringView line)
{
    return containsTag(line, "#extgrp");
}

bool isOptionLine(QStringView line)
{
    // The colon may sit anywhere on the line, not only right after the tag.
    return containsTag(line, "#extvlcopt") && line.contains(u':');
}

} // namespace kanaleya
