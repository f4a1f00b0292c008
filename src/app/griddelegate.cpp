#include "griddelegate.h"

#include "channelitemmodel.h"
#include "edit/playlistsession.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

constexpr int listRows = 20;
// The lines of a GridViewOther cell's editor, at least, and its width in average characters.
constexpr int textBoxRows = 6;
constexpr int textBoxColumns = 72;
// Set once the editor shows the cell's value, so that loading it is not taken for the user's change.
constexpr char loadedProperty[] = "kanaleyaLoaded";
// Set when the user changed a spin box: a cell that held no number must not become one by merely
// opening its editor.
constexpr char changedProperty[] = "kanaleyaChanged";
// The value a spin box showed last: Enter makes it announce its value again, unchanged.
constexpr char shownValueProperty[] = "kanaleyaShownValue";

} // namespace

GridDelegate::GridDelegate(PlaylistSession &session, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_session(session)
{ }

void GridDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!(option.state & QStyle::State_Selected) || !index.data(ChannelItemModel::FoundCellRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The found cell is always on a selected row: the selection's colour would hide it, so the cell keeps
    // its own colours and a frame in the selection's colour ties it to its row.
    QStyleOptionViewItem unselected(option);
    unselected.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, unselected, index);
    const QColor frame = option.palette.color(
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    painter->save();
    painter->setPen(QPen(frame, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

QWidget *GridDelegate::createComboBox(QWidget *parent, const QStringList &items) const
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(listRows);
    box->addItems(items);
    box->setFrame(false);
    // The list that drops down is as wide as its longest entry (within the screen), however narrow the
    // column: a list cut to the column's width reads "Нов…ира".
    QAbstractItemView *list = box->view();
    int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
    if (items.size() > listRows)
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    if (const QScreen *screen = parent->screen())
        width = std::min(width, screen->availableGeometry().width());
    list->setMinimumWidth(width);
    // A pick from the list is stored at once; typed text when editing ends.
    connect(box, &QComboBox::activated, this, [this, box] {
        if (box->property(loadedProperty).toBool())
            Q_EMIT const_cast<GridDelegate *>(this)->commitData(box);
    });
    return box;
}

QWidget *GridDelegate::createSpinBox(QWidget *parent, int minimum, int maximum, bool storeEachStep) const
{
    auto *box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setFrame(false);
    connect(box, &QSpinBox::valueChanged, this, [this, box, storeEachStep](int value) {
        if (!box->property(loadedProperty).toBool() || box->property(shownValueProperty).toInt() == value)
            return;
        box->setProperty(shownValueProperty, value);
        box->setProperty(changedProperty, true);
        if (storeEachStep)
            Q_EMIT const_cast<GridDelegate *>(this)->commitData(box);
    });
    return box;
}

// Several lines: Enter starts a new one; Tab and leaving the box store the text, Esc drops the change.
QWidget *GridDelegate::createTextBox(QWidget *parent) const
{
    auto *box = new QPlainTextEdit(parent);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setTabChangesFocus(true);
    return box;
}

QWidget *GridDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_session.table().setEditing(true);
    switch (ColumnId(index.column())) {
    case GridViewGroup:
        return createComboBox(parent, m_session.groupChoices());
    case GridViewName:
        return createComboBox(parent, m_session.channelSets().sortedNames());
    case GridViewAspect:
        return createComboBox(parent, { u"fit"_s, u"big"_s, u"opt"_s, u"exp"_s });
    case GridViewTVGShift:
        return createSpinBox(parent, -12, 12, true);
    case GridViewLangIdx:
        return createSpinBox(parent, 0, 16, false);
    case GridViewVolume:
        return createSpinBox(parent, 0, 100, false);
    case GridViewTvNum:
        return createSpinBox(parent, 0, std::numeric_limits<int>::max(), false);
    case GridViewOther:
        return createTextBox(parent);
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    m_session.table().setEditing(false);
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    const QWidget *area = editor->parentWidget();
    // The lines of a text box open below its cell, as many as it holds, and wide enough to read them; it
    // stays inside the grid.
    if (auto *box = qobject_cast<QPlainTextEdit *>(editor); box && area) {
        const QFontMetrics metrics(box->font());
        const int lines = std::max<int>(textBoxRows, int(box->toPlainText().count(u'\n')) + 2);
        QRect rect = box->geometry();
        rect.setWidth(
            std::min(area->width(), std::max(rect.width(), metrics.averageCharWidth() * textBoxColumns)));
        rect.setHeight(std::min(area->height(), metrics.lineSpacing() * lines + 2 * box->frameWidth() + 8));
        rect.moveLeft(std::max(0, std::min(rect.left(), area->width() - rect.width())));
        rect.moveTop(std::max(0, std::min(rect.top(), area->height() - rect.height())));
        box->setGeometry(rect);
        return;
    }
    // A spin box narrower than its digits and arrows hides the value it edits: it grows past its column,
    // staying inside the grid.
    auto *spin = qobject_cast<QSpinBox *>(editor);
    if (!spin || !area || spin->width() >= spin->sizeHint().width())
        return;
    QRect wider = spin->geometry();
    wider.setWidth(spin->sizeHint().width());
    wider.moveLeft(std::max(0, std::min(wider.left(), area->width() - wider.width())));
    spin->setGeometry(wider);
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // The list starts at the cell's value, so that the next pick is the item after it. The text is
        // selected, as in the other editors, so that typing replaces it.
        box->setCurrentIndex(box->findText(text));
        box->setEditText(text);
        box->lineEdit()->selectAll();
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        spin->setValue(text.toInt());
        spin->setProperty(shownValueProperty, spin->value());
    } else if (auto *box = qobject_cast<QPlainTextEdit *>(editor)) {
        // Selected, as a line editor's text is, so that typing replaces it.
        box->setPlainText(text);
        box->selectAll();
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
    editor->setProperty(loadedProperty, true);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, box->currentText());
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        if (spin->property(changedProperty).toBool())
            model->setData(index, QString::number(spin->value()));
    } else if (auto *box = qobject_cast<QPlainTextEdit *>(editor)) {
        model->setData(index, box->toPlainText());
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

} // namespace kanaleya
