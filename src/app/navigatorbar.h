#pragma once

#include <QWidget>

class QToolButton;

namespace kanaleya {

// The buttons under the grid: first, previous, next and last row, insert a row, append a row, and a
// delete button that stays disabled (rows are deleted through the pop-up menu and the Delete key).
class NavigatorBar : public QWidget
{
    Q_OBJECT

public:
    explicit NavigatorBar(QWidget *parent = nullptr);

    // Enables the moves that lead somewhere from the focused row.
    void setPosition(int focusedRow, int rowCount);

Q_SIGNALS:
    void firstRequested();
    void priorRequested();
    void nextRequested();
    void lastRequested();
    void insertRequested();
    void appendRequested();

private:
    QToolButton *addButton(const QString &icon, const QString &hint);

    QToolButton *m_first;
    QToolButton *m_prior;
    QToolButton *m_next;
    QToolButton *m_last;
};

} // namespace kanaleya
