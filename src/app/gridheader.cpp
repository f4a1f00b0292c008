#include "gridheader.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QToolTip>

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

QString GridHeader::shownCaption(const QString &caption, int logicalIndex) const
{
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return fontMetrics().elidedText(caption, Qt::ElideRight, sectionSize(logicalIndex) - 2 * margin);
}

// A caption that does not fit ends in an ellipsis instead of being cut at both ends.
void GridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->text = shownCaption(option->text, logicalIndex);
}

// A caption cut off shows its whole text, like a cell.
bool GridHeader::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QHeaderView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const int section = logicalIndexAt(help->pos());
    const QString caption = section >= 0 ? model()->headerData(section, orientation()).toString() : QString();
    if (section >= 0 && shownCaption(caption, section) != caption) {
        const QRect area(sectionViewportPosition(section), 0, sectionSize(section), viewport()->height());
        QToolTip::showText(help->globalPos(), caption, viewport(), area);
    } else {
        QToolTip::hideText();
    }
    return true;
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
