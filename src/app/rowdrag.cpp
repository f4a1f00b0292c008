#include "rowdrag.h"

#include "edit/playlistsession.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

const QString mimeType = u"application/x-kanaleya-rows"_s;

} // namespace

RowDrag::RowDrag(PlaylistSession &session, QTableView *grid)
    : QObject(grid)
    , m_session(session)
    , m_grid(grid)
    , m_line(new QWidget(grid->viewport()))
    // The rows travel as the grid's selection; the data only says which grid, in which process, sent them.
    , m_token(
          QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(quintptr(this)))
{
    m_line->setObjectName(u"dropLine"_s);
    m_line->setAutoFillBackground(true);
    m_line->setBackgroundRole(QPalette::Highlight);
    m_line->hide();
    grid->viewport()->installEventFilter(this);
}

QMimeData *RowDrag::createMimeData() const
{
    auto *data = new QMimeData;
    data->setData(mimeType, m_token);
    return data;
}

bool RowDrag::isOwnDrag(const QMimeData *data) const
{
    return data && data->data(mimeType) == m_token;
}

void RowDrag::start()
{
    // A drag goes on after the question about the sorting only while the button is still held: a button
    // let go on the way to the answer would otherwise drop the rows wherever the user clicks next.
    if (!m_session.mayReorderRows() || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    auto *drag = new QDrag(m_grid);
    drag->setMimeData(createMimeData());
    // Qt hands a drag to the innermost widget under the mouse that takes drops and to no other, so the
    // rows take drops only while rows are dragged: files dragged in from elsewhere go to the window.
    m_grid->viewport()->setAcceptDrops(true);
    drag->exec(Qt::MoveAction);
    m_grid->viewport()->setAcceptDrops(false);
}

int RowDrag::targetRow(const QPoint &position) const
{
    const QModelIndex index = m_grid->indexAt(position);
    if (!index.isValid() || index.row() == m_session.table().FocusedRowIndex())
        return -1;
    return index.row();
}

void RowDrag::showLine(int row)
{
    if (row < 0) {
        m_line->hide();
        return;
    }
    const int top = m_grid->rowViewportPosition(row);
    m_line->setGeometry(0, std::max(0, top - 1), m_grid->viewport()->width(), 2);
    m_line->raise();
    m_line->show();
}

bool RowDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (m_forwarding)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!isOwnDrag(drag->mimeData()))
            return false;
        const int row = targetRow(drag->position().toPoint());
        showLine(row);
        if (row >= 0) {
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // The grid still scrolls when the mouse nears its edge; it accepts nothing itself.
        if (event->type() == QEvent::DragMove) {
            QDragMoveEvent copy(drag->position().toPoint(), drag->possibleActions(), drag->mimeData(),
                drag->buttons(), drag->modifiers());
            m_forwarding = true;
            QCoreApplication::sendEvent(watched, &copy);
            m_forwarding = false;
        }
        return true;
    }
    case QEvent::DragLeave:
        m_line->hide();
        return false;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!isOwnDrag(drop->mimeData()))
            return false;
        m_line->hide();
        const int row = targetRow(drop->position().toPoint());
        if (row < 0) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        m_session.dropRows(m_session.table().ViewRecordIndex(row));
        return true;
    }
    default:
        return false;
    }
}

} // namespace kanaleya
