#pragma once

#include "model/columns.h"
#include "state/statefulgrid.h"

#include <QPointer>
#include <QTableView>

class QMimeData;
class QToolButton;

namespace kanaleya {

class ChannelItemModel;
class ColumnChooser;
class GridFilter;
class GridHeader;
class GridSelectionModel;
class NavigatorBar;
class PlaylistSession;
class RowDrag;
class TChannelTable;

// The grid that shows the channel table. The table owns everything a user sets here — column order,
// visibility and widths, sorting, selection and focus — and the grid mirrors it both ways: what the user
// does goes to the table, and whatever changes the table (undo, commands, a new list) shows here.
// Column widths are kept in the table as the user set them; the grid fits them to its width.
class GridView : public QTableView, public StatefulGrid
{
    Q_OBJECT

public:
    GridView(PlaylistSession &session, QWidget *parent = nullptr);

    TChannelTable &table() const;
    GridSelectionModel *selection() const;
    ChannelItemModel *channelModel() const { return m_model; }
    // Connects the buttons under the grid; the caller places the bar.
    void setNavigator(NavigatorBar *navigator);

    // Filtering from the headers.
    GridFilter *gridFilter() const { return m_filter; }

    // The hint of the column chooser button in the header's corner.
    static QString columnChooserHint();
    // What a drag of rows from this grid carries.
    QMimeData *createRowDragData() const;

    QString viewName() const override { return objectName(); }
    TChannelTable &layoutTable() override { return table(); }
    int drawnWidth(ColumnId column) override;

Q_SIGNALS:
    // The user asked for the pop-up menu: the right mouse button over the rows, the menu key or
    // Shift+F10 (at the focused cell).
    void popupMenuRequested(const QPoint &globalPosition);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void updateGeometries() override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget *editor) override;

private:
    void syncFromTable();
    void applyColumnLayout();
    // Fits the visible columns; a column being dragged counts with the width it is about to get.
    void fitColumns(int draggedColumn = -1, int draggedWidth = 0);
    int keptWidthFor(ColumnId column, int size) const;
    void userResizedColumn(int logicalIndex, int newSize);
    void selectionToTable(const QItemSelection &selected, const QItemSelection &deselected);
    void focusRow(int row);
    void insertRow(bool append);
    void moveRowsOnePlace(bool up);
    void requestPopupMenuAtFocus();

    PlaylistSession &m_session;
    ChannelItemModel *m_model;
    GridHeader *m_header;
    GridFilter *m_filter;
    QToolButton *m_chooserButton;
    ColumnChooser *m_chooser;
    NavigatorBar *m_navigator = nullptr;
    RowDrag *m_rowDrag;
    int m_syncing = 0; // > 0 while the grid itself changes the table or follows it
    bool m_fitting = false;
    int m_dragColumn = -1; // the column whose edge the user drags, and the size asked for last
    int m_dragSize = 0;
    // The editor closed because the rows changed under it; its delegate may still report on it.
    QPointer<QWidget> m_closedEditor;
};

} // namespace kanaleya
