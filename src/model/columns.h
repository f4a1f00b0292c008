#pragma once

#include <QString>

namespace kanaleya {

// The fifteen columns in declared order; every part of the program addresses a column by this identity.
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
};

inline constexpr int ColumnCount = 15;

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

} // namespace kanaleya
