/*
 * Connects the grid's header to the table's filter. A press on a header button opens a
 * FilterDropDown for that column; its pick, or its request for the custom filter dialog, comes
 * back here, is turned into a new filter root by afterHeaderPick or withHeaderConditions and is
 * handed to applyFilter. The table's filterChanged then drives followFilter, which writes each
 * column's conditions back into the header. The object is the header's child, so it is destroyed
 * with it.
 */
#include "gridfilter.h"

#include "dialogs/customfilterdialog.h"
#include "edit/filtertext.h"
#include "edit/playlistsession.h"
#include "filterdropdown.h"
#include "gridheader.h"

using namespace Qt::StringLiterals;

namespace kanaleya {

GridFilter::GridFilter(PlaylistSession &session, GridHeader *header, QWidget *dialogParent)
    : QObject(header)
    , m_session(session)
    , m_header(header)
    , m_dialogParent(dialogParent)
{
    connect(header, &GridHeader::filterButtonPressed, this,
        [this](int logicalIndex, const QRect &section) { showDropDown(ColumnId(logicalIndex), section); });
    connect(&session.table(), &TChannelTable::filterChanged, this, &GridFilter::followFilter);
    followFilter();
}

void GridFilter::showDropDown(ColumnId column, const QRect &section)
{
    // One drop-down at a time. m_dropDown is a QPointer, so once the old drop-down object is
    // destroyed it reads as null and is not touched.
    if (m_dropDown)
        m_dropDown->close();
    m_dropDown = new FilterDropDown(m_session.table(), column, m_header);
    connect(m_dropDown, &FilterDropDown::picked, this, &GridFilter::applyPick);
    connect(m_dropDown, &FilterDropDown::customFilterRequested, this, &GridFilter::showCustomFilter);
    m_dropDown->popup(section);
}

FilterDropDown *GridFilter::dropDown() const
{
    return m_dropDown;
}

void GridFilter::applyPick(ColumnId column, const HeaderPick &pick)
{
    TChannelTable &table = m_session.table();
    // An empty optional means the pick gives no new root, and the table's filter is left as it is.
    if (const std::optional<FilterNode> root = afterHeaderPick(table.filter().root(), column, pick))
        applyFilter(table, *root);
}

void GridFilter::showCustomFilter(ColumnId column)
{
    TChannelTable &table = m_session.table();
    // The dialog starts from the column's present conditions and runs modally; on Cancel the
    // filter stays unchanged.
    CustomFilterDialog dialog(
        column, customFilterOf(table.filter().root(), column), m_session.prompts(), m_dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const std::optional<FilterNode> root
        = withHeaderConditions(table.filter().root(), column, dialog.conditions()))
        applyFilter(table, *root);
}

// A column's button is filled, and its tooltip tells the conditions, while the filter is on.
void GridFilter::followFilter()
{
    const TableFilter &filter = m_session.table().filter();
    for (int column = GridViewGroup; column < ColumnCount; ++column) {
        QStringList texts;
        // While the filter hides no rows every column gets an empty text, which clears its filled
        // button and its tooltip line.
        if (filter.hidesRows()) {
            for (const FilterNode &condition : headerConditions(filter.root(), ColumnId(column)))
                texts.append(filterNodeText(condition));
        }
        m_header->setFilterText(column, texts.join(u" И "_s));
    }
}

} // namespace kanaleya
