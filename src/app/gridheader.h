#pragma once

#include "edit/sortclick.h"

#include <QHeaderView>

namespace kanaleya {

// The column headers: a click sorts by that column alone, Shift+click adds the column to the sort (or
// turns its direction), Ctrl+click takes it out. Only real clicks count: dragging a header to move a
// column or its edge to resize it sorts nothing. A caption cut off by its column's width ends in an
// ellipsis and shows its whole text as a tooltip.
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeader(QWidget *parent = nullptr);

    // A mouse button is down on the header: a section resized now is a step of the user's drag.
    bool isPressed() const { return m_pressed; }

Q_SIGNALS:
    void sortClicked(int logicalIndex, SortClick click);
    // The mouse button went up again.
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    bool viewportEvent(QEvent *event) override;

private:
    // The caption as the section has room for it, ending in an ellipsis when cut.
    QString shownCaption(const QString &caption, int logicalIndex) const;

    Qt::KeyboardModifiers m_pressModifiers;
    bool m_pressed = false;
};

} // namespace kanaleya
