#pragma once

#include <QWidget>

class QListWidget;

namespace kanaleya {

class TChannelTable;

// A small tool window, "Колонки", listing the columns in their current order: a check mark shows or hides
// a column, dragging an entry moves the column. The identity column is not offered. While it is open it
// follows the table, so that an undo of a column change shows in it too.
class ColumnChooser : public QWidget
{
    Q_OBJECT

public:
    ColumnChooser(TChannelTable &table, QWidget *parent = nullptr);

    // Shows the window with its top-left corner at the given point of the screen, sized to its list.
    void showAt(const QPoint &globalPosition);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();
    void applyOrder();

    TChannelTable &m_table;
    QListWidget *m_list;
    bool m_filling = false;
    bool m_changing = false; // the table changes because of this window
};

} // namespace kanaleya
