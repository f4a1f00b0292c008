#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace kanaleya {

// What a playlist holds beyond the columns, kept only on request (impOther):
// - GridViewOther, per entry: its other attributes on the first line, each as written and separated by
//   single blanks, then each of its other directive lines on a line of its own; lines are separated by LF,
//   so a cell with directives and no attributes starts with a line break;
// - the list's attributes, those of the #EXTM3U line, kept by the table on one line in the same form.

// The parts of a GridViewOther cell that a save writes: the attributes of its first line, and those later
// lines that read back as directives of the entry: trimmed, starting with "#", not with "#EXTM3U" and
// holding no "#EXTINF:" (which would start an entry of its own). CR and LF both end a line.
struct OtherCellParts
{
    QList<QStringView> attributes;
    QList<QStringView> directives;
};
OtherCellParts splitOtherCell(QStringView cell);

// An attribute's name: the text before its "=", or the whole word.
QStringView attributeTokenName(QStringView attribute);
// Whether two names are one, Latin letters compared without case as the reader compares them.
bool sameAttributeName(QStringView a, QStringView b);

// The attributes of a text, whatever blanks and line breaks separate them.
QList<QStringView> attributeTokens(QStringView text);
// The same attributes on one line, separated by single blanks: the form the list keeps.
QString joinedAttributes(QStringView text);
// The list's attributes followed by those of `added` whose names the list lacks.
QString mergedAttributes(QStringView list, QStringView added);

// The cell on one line, as the grid and its lists show it: each line break becomes " ↵ " (a cell that
// starts with one, directives without attributes, starts with "↵ ").
QString otherCellOnOneLine(const QString &cell);

// Whether a directive line is a group line (the reader's test: "#EXTGRP" anywhere, without case).
bool isGroupLine(QStringView line);
// Whether the reader takes a directive line for the option column: "#EXTVLCOPT" anywhere, without case,
// and a colon.
bool isOptionLine(QStringView line);

} // namespace kanaleya
