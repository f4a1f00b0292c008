/*
 * Keeps a tool window's check list in step with the table's column order and visibility. fill
 * rebuilds the list from the table. While it runs, m_filling mutes the list's own change signals.
 * A check or a drag writes back through setColumnVisible or applyOrder with m_changing set, so the
 * table's answering signals do not rebuild the list in the middle of the change. While the window
 * is hidden, table signals are ignored; showAt refills it anyway.
 */
#include "columnchooser.h"

#include "model/channeltable.h"
#include "windowtitle.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

ColumnChooser::ColumnChooser(TChannelTable &table, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_table(table)
    , m_list(new QListWidget(this))
{
    setWindowTitle(u"Колонки"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Creating items and setting their check states in fill raises itemChanged too; those calls
    // must not reach the table.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_filling)
            return;
        m_changing = true;
        m_table.setColumnVisible(
            ColumnId(item->data(Qt::UserRole).toInt()), item->checkState() == Qt::Checked);
        m_changing = false;
    });
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        if (!m_filling)
            applyOrder();
    });
    // Both column signals refill the open list, so changes made elsewhere, an undo among them,
    // show up here.
    for (auto signal : { &TChannelTable::columnMoved, &TChannelTable::columnVisibilityChanged }) {
        connect(&m_table, signal, this, [this] {
            if (isVisible() && !m_changing)
                fill();
        });
    }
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
    // The list skips the identity column, so list rows at or past its index shift by one. Example:
    // with the identity at index 2, list rows 0, 1, 2, 3 go to table indexes 0, 1, 3, 4.
    const int identityIndex = m_table.column(GridViewID).index;
    m_changing = true;
    {
        // The braces end the batch before m_changing is cleared, so any signal the table sends on
        // closing it still finds m_changing set.
        const TChannelTable::Batch batch(&m_table);
        for (int row = 0; row < m_list->count(); ++row) {
            const auto column = ColumnId(m_list->item(row)->data(Qt::UserRole).toInt());
            m_table.moveColumn(column, row >= identityIndex ? row + 1 : row);
        }
    }
    m_changing = false;
}

void ColumnChooser::showAt(const QPoint &globalPosition)
{
    fill();
    // Every entry in view, without scroll bars or a margin around them; wide enough besides for the title
    // and the title bar's buttons.
    const int frame = 2 * m_list->frameWidth();
    m_list->setFixedSize(std::max(m_list->sizeHintForColumn(0) + frame + 8, widthForTitle(this)),
        m_list->count() * m_list->sizeHintForRow(0) + frame);
    layout()->activate();
    QPoint place = globalPosition;
    // Without a parent there is no screen to measure and the point is used as given.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr) {
        const QRect room = screen->availableGeometry();
        // Pulls the window only left and up, so its right and bottom edges stay within the
        // available area.
        place.setX(std::min(place.x(), room.right() - width()));
        place.setY(std::min(place.y(), room.bottom() - height()));
    }
    move(place);
    show();
    raise();
    activateWindow();
}

void ColumnChooser::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kanaleya
