/*
 * Builds the grid's pop-up menu and keeps it in step with the session. Each time the menu opens,
 * PopupMenuPopup copies the enabled states the session reports and takes any new groups and
 * attribute columns. The group submenu fills itself only when it is itself shown, and only after
 * the group list has changed. The attribute submenu is rebuilt at once, but only when its columns
 * differ. A chosen submenu item carries its group text or column number in its data, and the item
 * handlers pass that back to the session.
 */
#include "popupmenu.h"

#include "edit/playlistsession.h"
#include "edit/rowcommands.h"

#include <QProxyStyle>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// A long list of groups scrolls in one column, instead of spreading over columns past the screen's edge
// where nobody can reach them.
class ScrollingMenuStyle : public QProxyStyle
{
public:
    // Only the scrolling hint is overridden; every other hint comes from the base style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// An ampersand in a caption is shown as written, not taken for an accelerator.
QString shownAsWritten(const QString &text)
{
    // "A&B" becomes "A&&B", which the menu draws as "A&B" with no underlined letter.
    return QString(text).replace(u'&', u"&&"_s);
}

} // namespace

PopupMenu::PopupMenu(PlaylistSession &session, QWidget *parent)
    : QMenu(parent)
    , m_session(session)
    , m_groupsMenu(new QMenu(this))
    , m_attributesMenu(new QMenu(this))
{
    setObjectName(u"PopupMenu"_s);
    const auto item = [this](const QString &name, const QString &caption) {
        QAction *action = addAction(caption);
        action->setObjectName(name);
        return action;
    };
    const auto separator = [this](const QString &name) { addSeparator()->setObjectName(name); };
    pmnuDel = item(u"pmnuDel"_s, u"Удалить"_s);
    separator(u"N1"_s);
    pmnuSendTo = item(u"pmnuSendTo"_s, u"Отправить в группу"_s);
    pmnuSendTo->setMenu(m_groupsMenu);
    separator(u"N2"_s);
    pmnuSetSel = item(u"pmnuSetSel"_s, u"Установить выделенному"_s);
    pmnuSetSel->setMenu(m_attributesMenu);
    separator(u"N3"_s);
    pmnuInvSel = item(u"pmnuInvSel"_s, u"Инвертировать выделение"_s);
    separator(u"N4"_s);
    pmnuDelDup = item(u"pmnuDelDup"_s, u"Удалить дубликаты"_s);
    m_groupsMenu->setObjectName(u"pmnuSendToMenu"_s);
    // The style is parented to the group submenu, so it goes with it, and only that submenu
    // scrolls.
    auto *scrolling = new ScrollingMenuStyle;
    scrolling->setParent(m_groupsMenu);
    m_groupsMenu->setStyle(scrolling);
    m_attributesMenu->setObjectName(u"pmnuSetSelMenu"_s);

    // The menu's aboutToShow runs before its submenu can be opened, so buildGroups always sees the
    // groups taken at this opening.
    connect(this, &QMenu::aboutToShow, this, &PopupMenu::PopupMenuPopup);
    connect(pmnuDel, &QAction::triggered, this, &PopupMenu::pmnuDelClick);
    connect(pmnuInvSel, &QAction::triggered, this, &PopupMenu::pmnuInvSelClick);
    connect(pmnuDelDup, &QAction::triggered, this, &PopupMenu::pmnuDelDupClick);
    connect(m_groupsMenu, &QMenu::aboutToShow, this, &PopupMenu::buildGroups);
    connect(m_groupsMenu, &QMenu::triggered, this, &PopupMenu::SendToGroupItemClick);
    connect(m_attributesMenu, &QMenu::triggered, this, &PopupMenu::SetAttributeItemClick);
}

void PopupMenu::PopupMenuPopup()
{
    const PopupMenuContents contents = m_session.PopupMenuPopup();
    pmnuDel->setEnabled(contents.enabled.pmnuDel);
    pmnuSendTo->setEnabled(contents.enabled.pmnuSendTo);
    pmnuSetSel->setEnabled(contents.enabled.pmnuSetSel);
    pmnuInvSel->setEnabled(contents.enabled.pmnuInvSel);
    pmnuDelDup->setEnabled(contents.enabled.pmnuDelDup);
    // When the session supplies no groups, the previous list and any items already built stay. An
    // equal list also keeps its items, which spares remaking thousands of actions at each opening.
    if (contents.groups && *contents.groups != m_groups) {
        m_groups = *contents.groups;
        m_groupsBuilt = false;
    }
    if (contents.attributeColumns)
        rebuildAttributes(*contents.attributeColumns);
}

void PopupMenu::buildGroups()
{
    // A flag rather than a check on the menu's items: after a change the old items stay until the
    // submenu is next shown.
    if (m_groupsBuilt)
        return;
    m_groupsBuilt = true;
    m_groupsMenu->clear();
    // The first item empties the group; every other one carries the group it sets.
    m_groupsMenu->addAction(shownAsWritten(noGroupCaption()))->setData(QString());
    m_groupsMenu->addSeparator();
    for (const QString &group : std::as_const(m_groups))
        m_groupsMenu->addAction(shownAsWritten(group))->setData(group);
}

void PopupMenu::rebuildAttributes(const QList<ColumnId> &columns)
{
    // An equal column list leaves the existing actions in place.
    if (columns == m_attributes)
        return;
    m_attributes = columns;
    m_attributesMenu->clear();
    // The column is stored as an int in the action's data and turned back into a ColumnId in
    // SetAttributeItemClick.
    for (const ColumnId column : columns)
        m_attributesMenu->addAction(shownAsWritten(columnCaption(column)))->setData(int(column));
}

void PopupMenu::pmnuDelClick()
{
    m_session.deleteRows();
}

void PopupMenu::pmnuInvSelClick()
{
    m_session.invertSelection();
}

void PopupMenu::pmnuDelDupClick()
{
    m_session.DeleteDuplicates(true);
}

void PopupMenu::SendToGroupItemClick(QAction *item)
{
    // The "no group" item carries an empty string, so the session gets an empty group name for it.
    m_session.sendToGroup(item->data().toString());
}

void PopupMenu::SetAttributeItemClick(QAction *item)
{
    m_session.setColumnOfSelection(ColumnId(item->data().toInt()));
}

} // namespace kanaleya
