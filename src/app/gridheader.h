#pragma once

#include "edit/sortclick.h"
#include "model/columns.h"

#include <QHeaderView>
#include <array>

namespace kanaleya {

// The column headers: a click sorts by that column alone, Shift+click adds the column to the sort (or
// turns its direction), Ctrl+click takes it out. Only real clicks count: dragging a header to move a
// column or its edge to resize it sorts nothing. A caption cut off by its column's width ends in an
// ellipsis and shows its whole text as a tooltip. A section has a small drop-down button at its right end
// while the mouse is over it, and always while the column has a filter condition: then the button is
// filled and the tooltip shows the condition. A press on the button asks for the column's filter
// drop-down and does nothing else.
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeader(QWidget *parent = nullptr);

    // A mouse button is down on the header: a section resized now is a step of the user's drag.
    bool isPressed() const { return m_pressed; }

    // The column's filter conditions as text; empty when it has none.
    void setFilterText(int logicalIndex, const QString &text);
    QString filterText(int logicalIndex) const;
    // Where the section's drop-down button is drawn, in viewport coordinates; empty while it is not.
    QRect filterButtonRect(int logicalIndex) const;

Q_SIGNALS:
    void sortClicked(int logicalIndex, SortClick click);
    // The drop-down button was pressed; section is the part of the section in view, in global
    // coordinates, under which the drop-down opens.
    void filterButtonPressed(int logicalIndex, const QRect &section);
    // The mouse button went up again.
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    bool viewportEvent(QEvent *event) override;

private:
    // The caption as the section has room for it beside the button, ending in an ellipsis when cut.
    QString shownCaption(const QString &caption, int logicalIndex) const;
    int buttonSize() const;
    bool showsButton(int logicalIndex) const;
    void setHovered(int logicalIndex);

    Qt::KeyboardModifiers m_pressModifiers;
    bool m_pressed = false;
    bool m_buttonPressed = false; // the press went to a drop-down button
    int m_hovered = -1; // the section under the mouse
    std::array<QString, ColumnCount> m_filterTexts;
};

} // namespace kanaleya
