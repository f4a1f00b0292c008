#pragma once

#include "model/columns.h"

#include <QMenu>
#include <QStringList>

namespace kanaleya {

class PlaylistSession;

// The grid's pop-up menu. Its items, separators and captions are fixed and carry no accelerators. Each
// time it opens it takes its enabled states and its two generated submenus from the table; its commands
// run in the session. The enabled state of "Удалить" stays as the last opening left it, for the Delete
// key.
class PopupMenu : public QMenu
{
    Q_OBJECT

public:
    PopupMenu(PlaylistSession &session, QWidget *parent = nullptr);

    QAction *deleteAction() const { return pmnuDel; }

    void pmnuDelClick();
    void pmnuInvSelClick();
    void pmnuDelDupClick();

private:
    void PopupMenuPopup();
    void buildGroups();
    void rebuildAttributes(const QList<ColumnId> &columns);
    void SendToGroupItemClick(QAction *item);
    void SetAttributeItemClick(QAction *item);

    PlaylistSession &m_session;
    QAction *pmnuDel;
    QAction *pmnuSendTo;
    QAction *pmnuSetSel;
    QAction *pmnuInvSel;
    QAction *pmnuDelDup;
    QMenu *m_groupsMenu;
    QMenu *m_attributesMenu;
    // The groups as the menu last opened with rows selected. Their items are made when the submenu is
    // shown, which a list of thousands of groups makes worth putting off; unchanged groups keep theirs.
    QStringList m_groups;
    bool m_groupsBuilt = false;
    QList<ColumnId> m_attributes; // what the other submenu shows
};

} // namespace kanaleya
