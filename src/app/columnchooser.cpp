#include "columnchooser.h"

#include "model/channeltable.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QVBoxLayout>

namespace kanaleya {

ColumnChooser::ColumnChooser(TChannelTable &table, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_table(table)
    , m_list(new QListWidget(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_list);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_filling)
            m_table.setColumnVisible(
                ColumnId(item->data(Qt::UserRole).toInt()), item->checkState() == Qt::Checked);
    });
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        if (!m_filling)
            applyOrder();
    });
}

void ColumnChooser::fill()
{
    m_filling = true;
    m_list->clear();
    for (int index = 0; index < ColumnCount; ++index) {
        const ColumnId column = m_table.columnAtIndex(index);
        if (column == GridViewID)
            continue;
        auto *item = new QListWidgetItem(columnCaption(column), m_list);
        item->setData(Qt::UserRole, int(column));
        item->setFlags(
            Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(m_table.column(column).visible ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

// The list holds every column but the identity, which keeps its own place in the table's order.
void ColumnChooser::applyOrder()
{
    const int identityIndex = m_table.column(GridViewID).index;
    const TChannelTable::Batch batch(&m_table);
    for (int row = 0; row < m_list->count(); ++row) {
        const auto column = ColumnId(m_list->item(row)->data(Qt::UserRole).toInt());
        m_table.moveColumn(column, row >= identityIndex ? row + 1 : row);
    }
}

void ColumnChooser::popupAt(const QPoint &globalPosition)
{
    fill();
    const int rows = m_list->count();
    m_list->setFixedSize(m_list->sizeHintForColumn(0) + 40, rows * m_list->sizeHintForRow(0) + 6);
    adjustSize();
    move(globalPosition);
    show();
}

} // namespace kanaleya
