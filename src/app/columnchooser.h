#pragma once

#include <QFrame>

class QListWidget;

namespace kanaleya {

class TChannelTable;

// A pop-up list of the columns in their current order: a check mark shows or hides a column, dragging
// an entry moves the column. The identity column is not offered.
class ColumnChooser : public QFrame
{
    Q_OBJECT

public:
    ColumnChooser(TChannelTable &table, QWidget *parent = nullptr);

    void popupAt(const QPoint &globalPosition);

private:
    void fill();
    void applyOrder();

    TChannelTable &m_table;
    QListWidget *m_list;
    bool m_filling = false;
};

} // namespace kanaleya
