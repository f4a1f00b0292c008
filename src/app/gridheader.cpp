#include "gridheader.h"

#include <QMouseEvent>
#include <QStyleOptionHeader>

namespace kanaleya {

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setTextElideMode(Qt::ElideRight);
    // The modifiers are those of the press: the release may come after a key was let go.
    connect(this, &QHeaderView::sectionClicked, this, [this](int logicalIndex) {
        SortClick click = SortClick::Alone;
        if (m_pressModifiers & Qt::ControlModifier)
            click = SortClick::Remove;
        else if (m_pressModifiers & Qt::ShiftModifier)
            click = SortClick::Add;
        Q_EMIT sortClicked(logicalIndex, click);
    });
}

// A caption that does not fit ends in an ellipsis instead of being cut at both ends.
void GridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    option->text
        = fontMetrics().elidedText(option->text, Qt::ElideRight, sectionSize(logicalIndex) - 2 * margin);
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    m_pressModifiers = event->modifiers();
    m_pressed = true;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    m_pressed = false;
    Q_EMIT released();
}

} // namespace kanaleya
