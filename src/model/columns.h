#pragma once

#include <QString>

namespace kanaleya {

// The columns in declared order; every part of the program addresses a column by this identity.
// GridViewOther holds what the other columns do not: the attributes and directive lines of an entry that
// are read only on request (othercontent.h).
enum ColumnId : int {
    GridViewID,
    GridViewGroup,
    GridViewName,
    GridViewAddr,
    GridViewLogo,
    GridViewTVG,
    GridViewTVGShift,
    GridViewAspect,
    GridViewLang,
    GridViewLangIdx,
    GridViewPin,
    GridViewVolume,
    GridViewMono,
    GridViewTvNum,
    GridViewVlcOpt,
    GridViewOther,
};

inline constexpr int ColumnCount = 16;

inline bool isValidColumn(int column)
{
    return column >= 0 && column < ColumnCount;
}

// The column's identity as text ("GridViewGroup"), used by the state file and the command line.
QString columnName(ColumnId column);
// -1 when no column has that name.
int columnFromName(QStringView name);
// Header caption; empty for GridViewID.
QString columnCaption(ColumnId column);
// Default width in pixels; 0 means the grid's default.
int columnDefaultWidth(ColumnId column);
// Whether the column is shown until the user hides it: all but GridViewID and GridViewOther.
bool columnShownByDefault(ColumnId column);

} // namespace kanaleya
