#pragma once

#include <QStyledItemDelegate>

namespace kanaleya {

class PlaylistSession;

// Paints the found cell in its own colour also on a selected row, framed in the selection's colour, and
// provides the in-place editors of the columns: drop-down boxes for the group (known groups), the name
// (canonical names) and the aspect ratio, spin boxes for the numeric columns, a box of several lines for
// GridViewOther, plain text elsewhere. The
// group, name and aspect boxes and the time-shift spin box store every pick or step at once; the others store
// when editing ends. An editor that was left unchanged stores nothing.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(PlaylistSession &session, QObject *parent = nullptr);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QWidget *createComboBox(QWidget *parent, const QStringList &items) const;
    QWidget *createSpinBox(QWidget *parent, int minimum, int maximum, bool storeEachStep) const;
    QWidget *createTextBox(QWidget *parent) const;

    PlaylistSession &m_session;
};

} // namespace kanaleya
