/*
 * Holds the table together with its undo history, find-and-replace and the reference channel sets,
 * and routes the editing commands to them, asking the user through Prompts. Table signals are tied
 * to history steps: a data change saves a data step and marks the list modified, a filter change
 * saves a filter step, and a column move or resize saves a view step. Edits made here run with
 * history recording suppressed, and one step is saved after each edit. statusChanged is emitted
 * after changes that affect the status display.
 */
#include "playlistsession.h"

#include "edit/prompts.h"
#include "edit/rowcommands.h"
#include "edit/rowmoves.h"
#include "model/listorder.h"
#include "model/m3uwriter.h"
#include "model/othercontent.h"

using namespace Qt::StringLiterals;

namespace kanaleya {

PlaylistSession::PlaylistSession(Prompts &prompts, QObject *parent)
    : QObject(parent)
    , m_prompts(prompts)
    , m_history(m_table)
    , m_find(m_table, m_history)
    , m_rewriter(m_channelSets)
{
    // A change of data marks the list modified even while FInternalChange keeps the history still.
    connect(&m_table, &TChannelTable::dataChanged, this, [this] {
        setModified(true);
        m_history.SaveUndoState(ukData);
    });
    // A new sort order marks the list modified but saves no undo step. Column moves and resizes,
    // below, save view steps without marking the list modified.
    connect(&m_table, &TChannelTable::sortingChanged, this, [this] { setModified(true); });
    connect(&m_table, &TChannelTable::filterChanged, this, [this] {
        m_history.SaveUndoState(ukFilter);
        Q_EMIT statusChanged();
    });
    connect(&m_table, &TChannelTable::columnMoved, this, [this] { m_history.SaveUndoState(ukView); });
    connect(&m_table, &TChannelTable::columnResized, this, [this] { m_history.SaveUndoState(ukView); });
    connect(&m_table, &TChannelTable::rowInserted, this, &PlaylistSession::statusChanged);
    connect(&m_table, &TChannelTable::rowDeleted, this, &PlaylistSession::statusChanged);
    connect(&m_table, &TChannelTable::selectionChanged, this, &PlaylistSession::statusChanged);
    connect(&m_history, &UndoHistory::statusRefreshNeeded, this, &PlaylistSession::statusChanged);
}

PlaylistSession::~PlaylistSession()
{
    // Nothing is recorded while the list is torn down.
    m_history.setFInternalChange(true);
    // Disconnecting keeps the table's signals, emitted while members are destroyed, from reaching
    // this object's handlers.
    m_table.disconnect(this);
}

std::optional<FileError> PlaylistSession::loadReferenceList(const QString &fileName)
{
    const ChannelSetsLoadResult result = m_channelSets.LoadChannelSets(fileName);
    // Each problem is shown as a warning. Bad lines do not stop the load, and only result.error is
    // returned.
    if (result.error)
        m_prompts.warn(result.error->readMessage());
    for (const QString &line : result.badLines)
        m_prompts.warn(badChannelLineWarning(line));
    return result.error;
}

void PlaylistSession::setModified(bool modified)
{
    // The signal is emitted only on an actual change, and setFileName works the same way.
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

void PlaylistSession::setFileName(const QString &fileName)
{
    if (m_fileName == fileName)
        return;
    m_fileName = fileName;
    Q_EMIT fileNameChanged(fileName);
}

std::optional<FileError> PlaylistSession::import(
    const QString &fileName, bool add, std::optional<TextEncoding> encoding, const TImportOptions &options)
{
    // Reading and duplicate deletion run in one table update with history recording off. EndUpdate
    // comes first, so the change it reports marks the list modified but records no step.
    m_table.BeginUpdate();
    m_history.setFInternalChange(true);
    std::optional<FileError> error = readPlaylist(fileName, add, encoding, options);
    if (options.impChkDup)
        DeleteDuplicates(false);
    m_table.EndUpdate();
    m_history.setFInternalChange(false);
    // The not-kept report is sent even when the reading failed.
    reportNotKept();
    if (error)
        return error;

    // Opening clears the modified flag that EndUpdate set, and empties the history. The data, view
    // and filter steps then form the new list's base, while Add saves only a data step.
    if (!add) {
        setFileName(fileName);
        setModified(false);
        m_history.ClearUndoStates();
    }
    m_history.SaveUndoState(ukData);
    if (!add) {
        m_history.SaveUndoState(ukView);
        m_history.SaveUndoState(ukFilter);
    }
    Q_EMIT statusChanged();
    UpdateGroupList();
    return std::nullopt;
}

std::optional<FileError> PlaylistSession::readPlaylist(
    const QString &fileName, bool add, std::optional<TextEncoding> encoding, const TImportOptions &options)
{
    return ImportPlaylist(m_table, fileName, add, encoding, options, &m_rewriter, &m_notKept);
}

void PlaylistSession::reportNotKept()
{
    // std::exchange empties m_notKept, so each report is emitted once and the next reading starts
    // from an empty report.
    const ImportReport report = std::exchange(m_notKept, ImportReport());
    if (!report.isEmpty())
        Q_EMIT notKept(report);
}

std::optional<FileError> PlaylistSession::openPlaylist(
    const QString &fileName, std::optional<TextEncoding> encoding, const TImportOptions &options)
{
    return import(fileName, false, encoding, options);
}

std::optional<FileError> PlaylistSession::addPlaylist(
    const QString &fileName, std::optional<TextEncoding> encoding, const TImportOptions &options)
{
    return import(fileName, true, encoding, options);
}

void PlaylistSession::recordBase()
{
    m_history.ClearUndoStates();
    m_history.SaveUndoState(ukView);
    m_history.SaveUndoState(ukFilter);
    m_history.SaveUndoState(ukData);
}

void PlaylistSession::newList()
{
    m_table.BeginUpdate();
    m_table.setFilterActive(false);
    m_table.clearFilter();
    m_table.ClearRecords();
    m_table.setListAttributes(QString());
    m_table.EndUpdate();
    setFileName(QString());
    m_history.ClearUndoStates();
    Q_EMIT statusChanged();
}

void PlaylistSession::setListAttributes(const QString &attributes)
{
    {
        const UndoHistory::InternalChangeScope internal(m_history);
        m_table.setListAttributes(joinedAttributes(attributes));
    }
    m_history.SaveUndoState(ukData);
}

std::optional<FileError> PlaylistSession::save(
    const QString &fileName, const TExportOptions &options, TextEncoding encoding)
{
    std::optional<FileError> error = WritePlaylist(fileName, m_table, options, encoding);
    if (!error)
        setModified(false);
    return error;
}

int PlaylistSession::DeleteDuplicates(bool recordUndo)
{
    const QList<int> duplicates = findDuplicateRecords(m_table);
    // Nothing is deleted when there are no duplicates or the user answers No. The status is still
    // refreshed, and 0 is returned.
    if (duplicates.isEmpty()
        || m_prompts.ask(Prompts::Icon::Warning, duplicatesQuestion(), Prompts::Buttons::YesNo)
            == Prompts::Answer::No) {
        Q_EMIT statusChanged();
        return 0;
    }
    // With recordUndo the deletion becomes its own undo step. Without it, the caller, such as
    // import, records the change.
    if (recordUndo)
        m_history.setFInternalChange(true);
    m_table.deleteRecords(duplicates);
    if (recordUndo) {
        m_history.setFInternalChange(false);
        m_history.SaveUndoState(ukData);
    }
    m_prompts.inform(duplicatesDeletedMessage(int(duplicates.size())));
    Q_EMIT statusChanged();
    return int(duplicates.size());
}

const QStringList &PlaylistSession::listGroups()
{
    return m_listGroups.collect(m_table);
}

PopupMenuContents PlaylistSession::PopupMenuPopup()
{
    PopupMenuContents contents;
    contents.enabled = popupMenuStates(m_table);
    // Groups and attribute columns are gathered only when Send To is enabled, so the popup
    // collects no groups otherwise.
    if (contents.enabled.pmnuSendTo) {
        contents.groups = listGroups();
        contents.attributeColumns = attributeColumns(m_table);
    }
    return contents;
}

void PlaylistSession::deleteRows()
{
    // Answering No leaves the rows in place; any other answer deletes the selection as one undo
    // step.
    if (m_prompts.ask(Prompts::Icon::Question, deleteRowsQuestion(), Prompts::Buttons::YesNo)
        == Prompts::Answer::No)
        return;
    {
        const UndoHistory::InternalChangeScope internal(m_history);
        m_table.DeleteSelection();
    }
    m_history.SaveUndoState(ukData);
    Q_EMIT statusChanged();
}

void PlaylistSession::writeSelection(ColumnId column, const QString &text)
{
    {
        // All selected rows receive the text in a single undo step.
        const UndoHistory::InternalChangeScope internal(m_history);
        setColumnText(m_table, selectedRecords(m_table), column, text);
    }
    m_history.SaveUndoState(ukData);
    Q_EMIT statusChanged();
}

void PlaylistSession::sendToGroup(const QString &group)
{
    writeSelection(GridViewGroup, group);
}

void PlaylistSession::setColumnOfSelection(ColumnId column)
{
    const int focused = m_table.focusedRecordIndex();
    // The box offers empty text when no row is focused or the column's index is 0. Otherwise it
    // offers the focused row's current value.
    const QString offered
        = focused < 0 || m_table.column(column).index == 0 ? QString() : m_table.GetValue(focused, column);
    // A user who backs out of the box has decided nothing: no row is written.
    const std::optional<QString> text
        = m_prompts.input(attributeInputCaption(), attributeInputPrompt(column), offered);
    if (text)
        writeSelection(column, *text);
}

void PlaylistSession::invertSelection()
{
    m_table.invertSelection();
}

bool PlaylistSession::mayReorderRows()
{
    if (!m_table.isSorted())
        return true;
    // On No nothing moves. On Yes the sorting is cleared before any row is moved.
    if (m_prompts.ask(Prompts::Icon::Warning, reorderSortedQuestion(), Prompts::Buttons::YesNo)
        == Prompts::Answer::No)
        return false;
    m_table.clearSorting();
    return true;
}

bool PlaylistSession::dropRows(int targetRecord)
{
    // Unlike moveRowsOnePlace, a drop does not go through mayReorderRows.
    return dropSelectedRows(m_table, targetRecord);
}

bool PlaylistSession::moveRowsOnePlace(bool up)
{
    return mayReorderRows() && kanaleya::moveRowsOnePlace(m_table, up);
}

bool PlaylistSession::findNext(const FindParameters &parameters)
{
    return m_find.findNext(parameters);
}

void PlaylistSession::replace(const FindParameters &parameters)
{
    m_find.replace(parameters);
}

int PlaylistSession::replaceAll(const FindParameters &parameters)
{
    const int count = m_find.replaceAll(parameters);
    // The count is reported even when it is 0.
    Q_EMIT statusChanged();
    m_prompts.inform(replacedMessage(count));
    return count;
}

void PlaylistSession::undo()
{
    m_history.undo();
}

void PlaylistSession::redo()
{
    m_history.redo();
}

void PlaylistSession::UpdateGroupList()
{
    // The collector's list is copied, so prepending the empty choice leaves the cached list
    // unchanged.
    m_groupChoices = listGroups();
    m_groupChoices.prepend(QString());
    Q_EMIT groupChoicesChanged();
}

void PlaylistSession::addGroupChoice(const QString &group)
{
    // A group that is already present, in any letter case, is not added again. Otherwise the new
    // entry is appended and the list is sorted again.
    for (const QString &choice : std::as_const(m_groupChoices)) {
        if (choice.compare(group, Qt::CaseInsensitive) == 0)
            return;
    }
    m_groupChoices.append(group);
    sortForLists(m_groupChoices);
    Q_EMIT groupChoicesChanged();
}

} // namespace kanaleya
