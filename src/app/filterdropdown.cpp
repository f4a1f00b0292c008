#include "filterdropdown.h"

#include "dialogs/gridtexts.h"
#include "edit/filtervalues.h"
#include "model/othercontent.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// The entries above the values, in their order.
constexpr const char *fixedEntries[] = { "(All)", "(Custom...)", "(Blanks)", "(NonBlanks)" };
constexpr int fixedCount = int(std::size(fixedEntries));
enum FixedEntry { AllEntry, CustomEntry, BlanksEntry, NonBlanksEntry };

// Where a drop-down of the wanted size opens under the section: below it from its left edge, or, where
// that runs off the screen's right edge, leftwards from its right edge; above it where there is no room
// below; in any case within the screen, and no larger than it.
QRect placedOnScreen(QSize wanted, const QRect &section, const QRect &screen)
{
    const QSize size = wanted.boundedTo(screen.size());
    QPoint at(section.left(), section.bottom() + 1);
    if (at.x() + size.width() - 1 > screen.right())
        at.setX(std::min(section.right(), screen.right()) - size.width() + 1);
    at.setX(std::clamp(at.x(), screen.left(), screen.right() - size.width() + 1));
    if (at.y() + size.height() - 1 > screen.bottom() && section.top() - size.height() >= screen.top())
        at.setY(section.top() - size.height());
    at.setY(std::clamp(at.y(), screen.top(), screen.bottom() - size.height() + 1));
    return QRect(at, size);
}

} // namespace

// The fixed entries, then the values the search leaves.
class FilterValueModel : public QAbstractListModel
{
public:
    FilterValueModel(const TChannelTable &table, ColumnId column, QObject *parent)
        : QAbstractListModel(parent)
        , m_values(table, column)
        , m_column(column)
    { }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : fixedCount + int(m_values.shownCount());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        if (index.row() < fixedCount)
            return QCoreApplication::translate(filterOperatorTexts, fixedEntries[index.row()]);
        const QString value = m_values.shownValue(index.row() - fixedCount);
        // Shown on one line, as the grid shows it.
        return m_column == GridViewOther ? otherCellOnOneLine(value) : value;
    }

    void setSearchText(const QString &text)
    {
        beginResetModel();
        m_values.setSearchText(text);
        endResetModel();
    }

    QString value(int row) const { return m_values.shownValue(row - fixedCount); }

private:
    FilterValueList m_values;
    ColumnId m_column;
};

FilterDropDown::FilterDropDown(const TChannelTable &table, ColumnId column, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_column(column)
    , m_model(new FilterValueModel(table, column, this))
    , m_search(new QLineEdit(this))
    , m_list(new QTableView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_search->setObjectName(u"filterSearch"_s);
    m_search->setClearButtonEnabled(true);
    m_list->setObjectName(u"filterValues"_s);
    // A table of one column without headers or grid shows the list: its rows are all as high as one
    // another and are placed by arithmetic, where a list view lays out each of a million rows when it is
    // shown and again after every keystroke in the search field.
    m_list->setModel(m_model);
    m_list->horizontalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTabKeyNavigation(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTextElideMode(Qt::ElideRight);
    layout->addWidget(m_search);
    layout->addWidget(m_list);
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_search->installEventFilter(this);
    // The narrowed list starts at its top, wherever the list was scrolled to before.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->setSearchText(text);
        m_list->scrollToTop();
    });
    connect(m_list, &QTableView::clicked, this,
        [this](const QModelIndex &index) { pick(index.row(), m_pressModifiers & Qt::ControlModifier); });
}

void FilterDropDown::popup(const QRect &section)
{
    const int rows = std::min(m_model->rowCount(), 20);
    const int rowHeight = m_list->verticalHeader()->defaultSectionSize();
    // As wide as the entries at the top need; measuring them all would take long in a long list.
    int textWidth = 0;
    for (int row = 0; row < std::min(m_model->rowCount(), 200); ++row)
        textWidth
            = std::max(textWidth, fontMetrics().horizontalAdvance(m_model->index(row).data().toString()));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    const QSize wanted(std::max(section.width(), std::min(textWidth + scrollBar + 24, 500)),
        m_search->sizeHint().height() + rowHeight * rows + 16);
    const QScreen *screen = QGuiApplication::screenAt(section.center());
    setGeometry(placedOnScreen(
        wanted, section, (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry()));
    show();
    m_search->setFocus();
}

void FilterDropDown::pick(int row, bool add)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (row == CustomEntry) {
        close();
        Q_EMIT customFilterRequested(m_column);
        return;
    }
    HeaderPick chosen;
    switch (row) {
    case AllEntry:
        chosen.kind = HeaderPick::Kind::All;
        break;
    case BlanksEntry:
        chosen.kind = HeaderPick::Kind::Blanks;
        break;
    case NonBlanksEntry:
        chosen.kind = HeaderPick::Kind::NonBlanks;
        break;
    default:
        chosen.kind = add ? HeaderPick::Kind::AddValue : HeaderPick::Kind::Value;
        chosen.value = m_model->value(row);
    }
    // A value added to the list leaves the drop-down open for the next one.
    if (chosen.kind != HeaderPick::Kind::AddValue)
        close();
    Q_EMIT picked(m_column, chosen);
}

bool FilterDropDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
        m_pressModifiers = static_cast<QMouseEvent *>(event)->modifiers();
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_list && enter) {
        pick(m_list->currentIndex().row(), key->modifiers() & Qt::ControlModifier);
        return true;
    }
    // Home and End go to the first and the last entry, as in a list (a table's go along the row).
    if (watched == m_list && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)
        && m_model->rowCount() > 0) {
        const QModelIndex to = m_model->index(key->key() == Qt::Key_Home ? 0 : m_model->rowCount() - 1);
        m_list->setCurrentIndex(to);
        m_list->scrollTo(to);
        return true;
    }
    // From the search field Down goes to the values, Enter picks the first one.
    if (watched == m_search && (key->key() == Qt::Key_Down || enter)) {
        const int first = m_model->rowCount() > fixedCount ? fixedCount : 0;
        if (enter && m_model->rowCount() > fixedCount) {
            pick(first, key->modifiers() & Qt::ControlModifier);
        } else if (!enter) {
            m_list->setFocus();
            m_list->setCurrentIndex(m_model->index(first));
        }
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace kanaleya
