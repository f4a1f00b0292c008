#pragma once

#include "edit/filterediting.h"

#include <QObject>
#include <QPointer>

namespace kanaleya {

class FilterDropDown;
class GridHeader;
class PlaylistSession;

// Filtering from the grid's headers: the drop-down of a column, the custom filter dialog of "(Условие)",
// and the header buttons and tooltips that show the columns' conditions while the filter is on. Every pick
// is one change of the table's filter.
class GridFilter : public QObject
{
    Q_OBJECT

public:
    GridFilter(PlaylistSession &session, GridHeader *header, QWidget *dialogParent);

    // Opens the column's drop-down under its header section, given in global coordinates.
    void showDropDown(ColumnId column, const QRect &section);
    // The drop-down that is open, if any.
    FilterDropDown *dropDown() const;
    void applyPick(ColumnId column, const HeaderPick &pick);
    // "Пользовательский фильтр" for the column; OK makes its conditions the column's.
    void showCustomFilter(ColumnId column);

private:
    void followFilter();

    PlaylistSession &m_session;
    GridHeader *m_header;
    QWidget *m_dialogParent;
    QPointer<FilterDropDown> m_dropDown;
};

} // namespace kanaleya
