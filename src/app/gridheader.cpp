/*
 * A horizontal header whose sections can carry a drop-down filter button at their right edge,
 * shown on the section under the mouse and on any column that has filter text. Mouse tracking and
 * setHovered keep m_hovered on the section under the pointer; the button takes room from the
 * caption, which shownCaption elides, and paintSection draws the section, its label beside the
 * button, then the button. A press on the button emits filterButtonPressed with the section's
 * visible rectangle in global coordinates and swallows the matching release; other clicks go to
 * QHeaderView and come out as sortClicked, using the modifiers of the press. Tooltips join a
 * cut-off caption and the column's filter text.
 */
#include "gridheader.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextDocument>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Room between the drop-down button and the section's right edge.
constexpr int buttonMargin = 3;

} // namespace

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setTextElideMode(Qt::ElideRight);
    // Tracking on the viewport delivers mouseMoveEvent with no button held, which the hover button
    // needs.
    viewport()->setMouseTracking(true);
    // The modifiers are those of the press: the release may come after a key was let go.
    connect(this, &QHeaderView::sectionClicked, this, [this](int logicalIndex) {
        // Ctrl is checked first, so Ctrl+Shift removes rather than adds.
        SortClick click = SortClick::Alone;
        if (m_pressModifiers & Qt::ControlModifier)
            click = SortClick::Remove;
        else if (m_pressModifiers & Qt::ShiftModifier)
            click = SortClick::Add;
        Q_EMIT sortClicked(logicalIndex, click);
    });
}

void GridHeader::setFilterText(int logicalIndex, const QString &text)
{
    // Indexes outside the columns are ignored; an unchanged text skips the repaint.
    if (logicalIndex < 0 || logicalIndex >= ColumnCount || m_filterTexts[size_t(logicalIndex)] == text)
        return;
    m_filterTexts[size_t(logicalIndex)] = text;
    updateSection(logicalIndex);
}

QString GridHeader::filterText(int logicalIndex) const
{
    return logicalIndex >= 0 && logicalIndex < ColumnCount ? m_filterTexts[size_t(logicalIndex)] : QString();
}

int GridHeader::buttonSize() const
{
    // The button follows the font: 3 px less than its height, never under 10, so a 16 px font
    // gives 13.
    return std::max(10, fontMetrics().height() - 3);
}

bool GridHeader::showsButton(int logicalIndex) const
{
    return logicalIndex >= 0 && logicalIndex < ColumnCount
        && (logicalIndex == m_hovered || !m_filterTexts[size_t(logicalIndex)].isEmpty());
}

// Narrow columns keep the room for their captions until the mouse comes.
void GridHeader::setHovered(int logicalIndex)
{
    if (m_hovered == logicalIndex)
        return;
    // Both the old and the new section repaint, so the button leaves one and appears on the other.
    const int before = std::exchange(m_hovered, logicalIndex);
    if (before >= 0)
        updateSection(before);
    if (logicalIndex >= 0)
        updateSection(logicalIndex);
}

QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    if (!showsButton(logicalIndex))
        return {};
    const int size = buttonSize();
    // In viewport coordinates: the section's right edge less the margin, the button centred
    // vertically; a 24 px header with a 13 px button puts its top at 5.
    const int right = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex) - buttonMargin;
    return { right - size, (height() - size) / 2, size, size };
}

QString GridHeader::shownCaption(const QString &caption, int logicalIndex) const
{
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const int button = showsButton(logicalIndex) ? buttonSize() + buttonMargin : 0;
    // A 100 px section with a 4 px header margin and a 13 px button leaves 100 - 8 - 16 = 76 px
    // for the caption.
    const int room = sectionSize(logicalIndex) - 2 * margin - button;
    return fontMetrics().elidedText(caption, Qt::ElideRight, room);
}

// A caption that does not fit ends in an ellipsis instead of being cut at both ends.
void GridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->text = shownCaption(option->text, logicalIndex);
}

// The section as Qt draws it, its caption beside the drop-down button rather than under it.
void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    QStyleOptionHeaderV2 label = option;
    if (showsButton(logicalIndex))
        label.rect = rect.adjusted(0, 0, -(buttonSize() + buttonMargin), 0);
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    if (!showsButton(logicalIndex))
        return;

    const QRect button
        = filterButtonRect(logicalIndex).translated(rect.left() - sectionViewportPosition(logicalIndex), 0);
    const bool filtered = !m_filterTexts[size_t(logicalIndex)].isEmpty();
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button.adjusted(2, 2, -2, -2);
    painter->save();
    if (filtered) {
        // A filtered column's button is filled with the highlight, and the arrow takes the
        // highlighted text colour in each role a style may draw it with.
        painter->fillRect(button, palette().highlight());
        const QColor text = palette().color(QPalette::HighlightedText);
        arrow.palette.setColor(QPalette::ButtonText, text);
        arrow.palette.setColor(QPalette::WindowText, text);
        arrow.palette.setColor(QPalette::Text, text);
    } else {
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawRect(button.adjusted(0, 0, -1, -1));
    }
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
    painter->restore();
}

// A caption cut off shows its whole text, like a cell; a column's filter conditions show below it.
bool GridHeader::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHovered(-1);
    if (event->type() != QEvent::ToolTip)
        return QHeaderView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const int section = logicalIndexAt(help->pos());
    QStringList lines;
    if (section >= 0) {
        const QString caption = model()->headerData(section, orientation()).toString();
        // The caption goes in only when shownCaption had to elide it.
        if (shownCaption(caption, section) != caption)
            lines.append(caption);
        if (section < ColumnCount && !m_filterTexts[size_t(section)].isEmpty())
            lines.append(m_filterTexts[size_t(section)]);
    }
    if (!lines.isEmpty()) {
        // The tooltip is tied to this section's area and hides once the mouse leaves it.
        const QRect area(sectionViewportPosition(section), 0, sectionSize(section), viewport()->height());
        // Values in a condition come from files: shown as they are, whatever markup they seem to hold.
        QString text = lines.join(u'\n');
        if (Qt::mightBeRichText(text))
            text = u"<p style='white-space:pre'>"_s + text.toHtmlEscaped() + u"</p>"_s;
        QToolTip::showText(help->globalPos(), text, viewport(), area);
    } else {
        QToolTip::hideText();
    }
    // The tooltip event is taken as handled whether a tip was shown or hidden.
    return true;
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int section = logicalIndexAt(at);
    if (event->button() == Qt::LeftButton && section >= 0 && filterButtonRect(section).contains(at)) {
        m_buttonPressed = true;
        event->accept();
        // Clipped to the viewport, so a section partly scrolled out gives only its visible part.
        const QRect shown
            = QRect(sectionViewportPosition(section), 0, sectionSize(section), viewport()->height())
                  .intersected(viewport()->rect());
        Q_EMIT filterButtonPressed(section, QRect(viewport()->mapToGlobal(shown.topLeft()), shown.size()));
        return;
    }
    // The release of a press on a button may have gone to the drop-down it opened.
    m_buttonPressed = false;
    // Kept for the sectionClicked handler, which runs on release.
    m_pressModifiers = event->modifiers();
    m_pressed = true;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(logicalIndexAt(event->position().toPoint()));
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // Clears the flag and swallows the release of a press that opened a drop-down, so no sort
    // click follows it.
    if (std::exchange(m_buttonPressed, false)) {
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
    m_pressed = false;
    Q_EMIT released();
}

} // namespace kanaleya
