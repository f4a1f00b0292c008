/*
 * Answers a grid's drawn width with the width its layout table keeps for the column.
 */
#include "statefulgrid.h"

#include "model/channeltable.h"

namespace kanaleya {

StatefulGrid::~StatefulGrid() = default;

int StatefulGrid::drawnWidth(ColumnId column)
{
    return layoutTable().column(column).width;
}

} // namespace kanaleya
