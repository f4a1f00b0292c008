#pragma once

#include "model/columns.h"

#include <QString>

namespace kanaleya {

class TChannelTable;

// A grid whose column layout the form-state file keeps. A widget implements it beside QWidget; the
// state walk finds it at any depth of a window. The table's column layout must be the one the grid shows
// (order and widths), because that is what is saved and what a restore changes.
class StatefulGrid
{
public:
    virtual ~StatefulGrid();
    // The view's element name in the window's element.
    virtual QString viewName() const = 0;
    virtual TChannelTable &layoutTable() = 0;
    // The width the column is drawn with, in pixels, which is what the file keeps; by default the width
    // the table keeps for it.
    virtual int drawnWidth(ColumnId column);
};

} // namespace kanaleya
