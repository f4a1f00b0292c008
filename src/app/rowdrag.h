#pragma once

#include <QObject>

class QMimeData;
class QTableView;
class QWidget;

namespace kanaleya {

class PlaylistSession;

// Moving rows with the mouse. The grid starts the drag when the user has pressed a selected row and
// moved the mouse; a sorted table first asks to drop its sorting. A drop is allowed on any row but the
// focused one, and a line shows where the rows will land; the move runs in the session, and the grid
// removes nothing itself.
class RowDrag : public QObject
{
    Q_OBJECT

public:
    RowDrag(PlaylistSession &session, QTableView *grid);

    void start();
    // What a drag of rows from this grid carries.
    QMimeData *createMimeData() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isOwnDrag(const QMimeData *data) const;
    // The grid row a drop at that point goes before, -1 where no drop is allowed.
    int targetRow(const QPoint &position) const;
    void showLine(int row);

    PlaylistSession &m_session;
    QTableView *m_grid;
    QWidget *m_line;
    QByteArray m_token;
    bool m_forwarding = false; // the grid sees a drag move of its own, for scrolling
};

} // namespace kanaleya
