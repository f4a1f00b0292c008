#include "gridview.h"

#include "channelitemmodel.h"
#include "columnchooser.h"
#include "dialogs/gridtexts.h"
#include "edit/playlistsession.h"
#include "griddelegate.h"
#include "gridfilter.h"
#include "gridheader.h"
#include "gridselection.h"
#include "iconresources.h"
#include "navigatorbar.h"
#include "rowdrag.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QToolButton>
#include <QToolTip>
#include <utility>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Width of a column the table gives no width ("the grid's default").
constexpr int defaultColumnWidth = 64;
// The narrowest a fitted column gets; the header allows no narrower, so the columns fill the width exactly.
constexpr int minimumColumnWidth = 8;

// The width a column counts with when the columns share the grid's width.
int weightOf(const TChannelTable &table, ColumnId column)
{
    const int kept = table.column(column).width;
    return kept > 0 ? kept : defaultColumnWidth;
}

// Grid lines in the window's face colour.
class GridLineStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Table_GridLineColor && widget)
            return int(widget->palette().color(QPalette::Window).rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A tooltip shows the text as it is, whatever markup it seems to hold.
QString plainTooltip(const QString &text)
{
    return u"<p style='white-space:pre'>"_s + text.toHtmlEscaped() + u"</p>"_s;
}

} // namespace

GridView::GridView(PlaylistSession &session, QWidget *parent)
    : QTableView(parent)
    , m_session(session)
    , m_model(new ChannelItemModel(session, this))
    , m_header(new GridHeader(this))
    , m_filter(new GridFilter(session, m_header, this))
    , m_chooserButton(new QToolButton(this))
    , m_chooser(new ColumnChooser(session.table(), this))
    , m_rowDrag(new RowDrag(session, this))
{
    initIconResources();
    auto *style = new GridLineStyle;
    style->setParent(this);
    setStyle(style);
    m_header->setMinimumSectionSize(minimumColumnWidth);
    setHorizontalHeader(m_header);
    setModel(m_model);
    QItemSelectionModel *defaultSelection = selectionModel();
    setSelectionModel(new GridSelectionModel(m_model, this));
    delete defaultSelection;
    // The grid selects rows, never columns: the header gets a selection of its own that stays empty, so
    // that a repaint does not ask, column by column, whether each of a million rows is selected.
    m_header->setSelectionModel(new QItemSelectionModel(m_model, m_header));
    setItemDelegate(new GridDelegate(session, this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(DoubleClicked | AnyKeyPressed | EditKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(16);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    m_chooserButton->setIcon(QIcon(u":/icons/columns.svg"_s));
    m_chooserButton->setAutoRaise(true);
    m_chooserButton->setToolTip(columnChooserHint());
    // The chooser opens beside its button, under the header.
    connect(m_chooserButton, &QToolButton::clicked, this, [this] {
        m_chooser->showAt(m_chooserButton->mapToGlobal(m_chooserButton->rect().bottomRight() + QPoint(1, 1)));
    });

    TChannelTable &t = table();
    connect(m_header, &GridHeader::sortClicked, this,
        [this](int logical, SortClick click) { applySortClick(table(), ColumnId(logical), click); });
    connect(m_header, &QHeaderView::sectionMoved, this, [this](int logical, int, int newVisual) {
        if (m_syncing)
            return;
        ++m_syncing;
        table().moveColumn(ColumnId(logical), newVisual);
        --m_syncing;
    });
    // While the user drags a column's edge the grid follows; the table takes the width once, at the end,
    // so that one resize is one undo step.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        if (m_fitting || m_syncing)
            return;
        if (!m_header->isPressed()) {
            userResizedColumn(logical, newSize);
            return;
        }
        m_dragColumn = logical;
        m_dragSize = newSize;
        fitColumns(logical, keptWidthFor(ColumnId(logical), newSize));
    });
    connect(m_header, &GridHeader::released, this, [this] {
        if (m_dragColumn >= 0)
            userResizedColumn(std::exchange(m_dragColumn, -1), m_dragSize);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridView::selectionToTable);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (m_syncing)
            return;
        ++m_syncing;
        table().BeginUpdate();
        table().setFocusedRow(current.isValid() ? current.row() : -1);
        table().setFocusedColumn(current.isValid() ? current.column() : -1);
        table().EndUpdate();
        --m_syncing;
    });
    // New rows close an open editor. Left to the reset, the editor would be hidden while it has the
    // keyboard, which Qt's view takes for a Tab: the current cell would jump and the keys would go to a
    // dead editor. Closed here, the grid takes the keyboard back and the focus stays with its record.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (QWidget *editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr) {
            m_closedEditor = editor;
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridView::syncFromTable);
    // A selection of many rows would be carried through a layout change index by index; the table keeps
    // it anyway, so the grid lets go of it first and takes it back after.
    connect(&t, &TChannelTable::viewAboutToChange, this, [this] {
        ++m_syncing;
        selectionModel()->clearSelection();
        --m_syncing;
    });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] {
        syncFromTable();
        // An editor whose row moved stays open where its row went.
        if (state() == EditingState)
            scrollTo(currentIndex());
    });
    connect(&t, &TChannelTable::selectionChanged, this, [this] {
        if (!m_syncing)
            syncFromTable();
    });
    connect(&t, &TChannelTable::focusChanged, this, [this] {
        if (!m_syncing)
            syncFromTable();
    });
    for (auto signal : { &TChannelTable::columnMoved, &TChannelTable::columnResized,
             &TChannelTable::columnVisibilityChanged }) {
        connect(&t, signal, this, [this] {
            if (!m_syncing)
                applyColumnLayout();
        });
    }
    applyColumnLayout();
}

QString GridView::columnChooserHint()
{
    return QCoreApplication::translate(gridHeaderTexts, "Click here to show/hide/move columns");
}

QMimeData *GridView::createRowDragData() const
{
    return m_rowDrag->createMimeData();
}

GridSelectionModel *GridView::selection() const
{
    return static_cast<GridSelectionModel *>(selectionModel());
}

TChannelTable &GridView::table() const
{
    return m_session.table();
}

void GridView::setNavigator(NavigatorBar *navigator)
{
    m_navigator = navigator;
    connect(navigator, &NavigatorBar::firstRequested, this, [this] { focusRow(0); });
    connect(navigator, &NavigatorBar::priorRequested, this,
        [this] { focusRow(std::max(0, currentIndex().row() - 1)); });
    connect(navigator, &NavigatorBar::nextRequested, this,
        [this] { focusRow(std::min(m_model->rowCount() - 1, currentIndex().row() + 1)); });
    connect(navigator, &NavigatorBar::lastRequested, this, [this] { focusRow(m_model->rowCount() - 1); });
    connect(navigator, &NavigatorBar::insertRequested, this, [this] { insertRow(false); });
    connect(navigator, &NavigatorBar::appendRequested, this, [this] { insertRow(true); });
    const auto update = [this] { m_navigator->setPosition(currentIndex().row(), m_model->rowCount()); };
    connect(selectionModel(), &QItemSelectionModel::currentChanged, navigator, update);
    connect(m_model, &QAbstractItemModel::modelReset, navigator, update);
    update();
}

void GridView::focusRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int column = currentIndex().isValid()
        ? currentIndex().column()
        : m_header->logicalIndex(m_header->visualIndex(table().visibleColumnAt(0)));
    setCurrentIndex(m_model->index(row, column));
    scrollTo(currentIndex());
}

// Inserts an empty record before the focused one (or appends one) and focuses it.
void GridView::insertRow(bool append)
{
    TChannelTable &t = table();
    const int focused = t.focusedRecordIndex();
    const int record = append ? t.AppendRecord() : t.InsertRecord(focused >= 0 ? focused : 0);
    focusRow(t.rowIndexOfRecord(record));
}

// Selection and focus as the table keeps them, after the rows were rebuilt or a command changed them.
void GridView::syncFromTable()
{
    ++m_syncing;
    const TChannelTable &t = table();
    const int rows = std::min(m_model->rowCount(), t.ViewRowCount());
    // The selected records come in the order of the view: their rows make the runs.
    GridSelectionModel::Runs runs;
    const int selectedCount = t.SelectedRowCount();
    for (int n = 0; n < selectedCount; ++n) {
        const int row = t.rowIndexOfRecord(t.SelectedRecordIndex(n));
        if (row >= rows)
            break;
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    selection()->showRuns(std::move(runs));
    const int focusedRow = t.FocusedRowIndex();
    const int focusedColumn = t.FocusedColumn() >= 0 ? t.FocusedColumn() : int(t.visibleColumnAt(0));
    if (focusedRow >= 0 && focusedRow < rows)
        selectionModel()->setCurrentIndex(
            m_model->index(focusedRow, focusedColumn), QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --m_syncing;
}

void GridView::selectionToTable(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_syncing)
        return;
    ++m_syncing;
    TChannelTable &t = table();
    const int rows = t.ViewRowCount();
    t.BeginUpdate();
    for (const QItemSelectionRange &range : deselected) {
        for (int row = range.top(); row <= range.bottom() && row < rows; ++row)
            t.setRowSelected(row, false);
    }
    for (const QItemSelectionRange &range : selected) {
        for (int row = range.top(); row <= range.bottom() && row < rows; ++row)
            t.setRowSelected(row, true);
    }
    t.EndUpdate();
    --m_syncing;
}

void GridView::applyColumnLayout()
{
    ++m_syncing;
    const TChannelTable &t = table();
    for (int index = 0; index < ColumnCount; ++index) {
        const ColumnId column = t.columnAtIndex(index);
        const int from = m_header->visualIndex(column);
        if (from != index)
            m_header->moveSection(from, index);
        m_header->setSectionHidden(column, !t.column(column).visible);
    }
    fitColumns();
    --m_syncing;
}

// The visible columns share the grid's width in proportion to the widths the table keeps for them.
void GridView::fitColumns(int draggedColumn, int draggedWidth)
{
    const TChannelTable &t = table();
    QList<std::pair<ColumnId, int>> weights;
    qint64 total = 0;
    for (int v = 0; v < t.visibleColumnCount(); ++v) {
        const ColumnId column = t.visibleColumnAt(v);
        const int width = column == draggedColumn && draggedWidth > 0 ? draggedWidth : weightOf(t, column);
        weights.append({ column, width });
        total += width;
    }
    if (total == 0)
        return;
    m_fitting = true;
    const int available = viewport()->width();
    int used = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        const int size
            = i + 1 == weights.size() ? available - used : int(weights[i].second * available / total);
        m_header->resizeSection(weights[i].first, std::max(size, minimumColumnWidth));
        used += size;
    }
    m_fitting = false;
}

// The kept width that gives a column that size once the columns are fitted again, the other columns
// keeping theirs.
int GridView::keptWidthFor(ColumnId resized, int newSize) const
{
    const TChannelTable &t = table();
    qint64 others = 0;
    for (int v = 0; v < t.visibleColumnCount(); ++v) {
        const ColumnId column = t.visibleColumnAt(v);
        if (column != resized)
            others += weightOf(t, column);
    }
    const int available = viewport()->width();
    const int size = std::clamp(newSize, minimumColumnWidth,
        std::max(minimumColumnWidth, available - minimumColumnWidth * (t.visibleColumnCount() - 1)));
    const int width = others == 0 || size >= available ? size : int(size * others / (available - size));
    return std::max(width, 1);
}

void GridView::userResizedColumn(int logicalIndex, int newSize)
{
    const auto resized = ColumnId(logicalIndex);
    const int width = keptWidthFor(resized, newSize);
    ++m_syncing;
    table().setColumnWidth(resized, width);
    --m_syncing;
    fitColumns();
}

int GridView::drawnWidth(ColumnId column)
{
    if (!m_header->isSectionHidden(column))
        return m_header->sectionSize(column);
    // A hidden column comes back at the scale the shown ones are drawn with.
    const TChannelTable &t = table();
    qint64 shown = 0;
    for (int v = 0; v < t.visibleColumnCount(); ++v)
        shown += weightOf(t, t.visibleColumnAt(v));
    const int weight = weightOf(t, column);
    return shown > 0 ? std::max(1, int(weight * viewport()->width() / shown)) : weight;
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    const int frame = frameWidth();
    m_chooserButton->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
}

void GridView::moveRowsOnePlace(bool up)
{
    if (m_session.moveRowsOnePlace(up))
        scrollTo(currentIndex());
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (state() != EditingState) {
        // The window deletes rows when Delete is let go; the cell keeps its text.
        if (event->key() == Qt::Key_Delete) {
            event->accept();
            return;
        }
        if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && modifiers == Qt::AltModifier) {
            moveRowsOnePlace(event->key() == Qt::Key_Up);
            event->accept();
            return;
        }
        if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
            || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
            requestPopupMenuAtFocus();
            event->accept();
            return;
        }
    }
    // Enter moves on to the next cell, like Tab.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        const QModelIndex next = moveCursor(MoveNext, event->modifiers());
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::requestPopupMenuAtFocus()
{
    const QRect cell = visualRect(currentIndex());
    const QPoint at = cell.isValid() && viewport()->rect().intersects(cell)
        ? QPoint(cell.left() + cell.width() / 2, cell.bottom())
        : QPoint(0, 0);
    Q_EMIT popupMenuRequested(viewport()->mapToGlobal(at));
}

void GridView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse)
        requestPopupMenuAtFocus();
    else if (viewport()->rect().contains(viewport()->mapFromGlobal(event->globalPos())))
        Q_EMIT popupMenuRequested(event->globalPos());
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    // Only a row that was selected before the press is dragged; pressing another one and moving selects
    // the rows passed over.
    const QModelIndex index = indexAt(event->position().toPoint());
    // Qt decides what a press does by what it finds selectable and selected, before it changes anything.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        selection()->separateRuns();
    else if (index.isValid() && !table().isRowSelected(index.row()))
        selection()->dropRuns();
    setDragEnabled(event->button() == Qt::LeftButton && index.isValid()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        && selectionModel()->isSelected(index));
    QTableView::mousePressEvent(event);
}

void GridView::startDrag(Qt::DropActions)
{
    m_rowDrag->start();
}

void GridView::commitData(QWidget *editor)
{
    if (editor != m_closedEditor)
        QTableView::commitData(editor);
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor != m_closedEditor)
        QTableView::closeEditor(editor, hint);
    // Enter in an editor stores the value and moves on, without opening the next editor.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
        if (next.isValid())
            setCurrentIndex(next);
    }
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (m_model->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(
        viewport()->rect().adjusted(0, 6, 0, 0), Qt::AlignHCenter | Qt::AlignTop, u"<нет данных>"_s);
}

bool GridView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // A cell whose text is cut off shows the whole text, its lines as lines.
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.data().toString();
    const QRect cell = visualRect(index);
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    if (index.isValid() && fontMetrics().horizontalAdvance(text) + margin > cell.width())
        QToolTip::showText(
            help->globalPos(), plainTooltip(index.data(Qt::EditRole).toString()), viewport(), cell);
    else
        QToolTip::hideText();
    return true;
}

} // namespace kanaleya
