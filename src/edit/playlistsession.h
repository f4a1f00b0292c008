#pragma once

#include "edit/findreplace.h"
#include "edit/groupcollector.h"
#include "edit/undohistory.h"
#include "model/channeltable.h"
#include "model/exportoptions.h"
#include "model/fileerror.h"
#include "model/importoptions.h"
#include "model/m3ureader.h"
#include "model/textcodec.h"
#include "reflist/channelsets.h"
#include "reflist/channelsetsrewriter.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace kanaleya {

class Prompts;
struct PopupMenuContents;

// The list being edited and everything that belongs to it: the table, its undo history, the reference
// list, the modified flag, the current file name and the group column's choices. Every command of the
// program runs here; the main window and kanaleya-cli only gather what the user chose and show results.
// Questions go through Prompts.
class PlaylistSession : public QObject
{
    Q_OBJECT

public:
    explicit PlaylistSession(Prompts &prompts, QObject *parent = nullptr);
    ~PlaylistSession() override;

    TChannelTable &table() { return m_table; }
    const TChannelTable &table() const { return m_table; }
    UndoHistory &history() { return m_history; }
    const UndoHistory &history() const { return m_history; }
    const ChannelSets &channelSets() const { return m_channelSets; }
    Prompts &prompts() { return m_prompts; }

    // Reads channels.dat: one warning per malformed line, one for a file that exists but cannot be read,
    // which is also returned.
    std::optional<FileError> loadReferenceList(const QString &fileName);

    // The list has unsaved changes (data or sorting changed since it was opened or saved).
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    // The file Save writes to; empty for a new list.
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    // The open command after its dialogs: replaces the list, makes the file the current one, clears the
    // modified flag and the history and records data, view and filter as the base. A file that cannot be
    // read is returned; the table has been emptied then, and nothing else changes.
    std::optional<FileError> openPlaylist(
        const QString &fileName, std::optional<TextEncoding> encoding, const TImportOptions &options);
    // The add command after its dialogs: appends, and records one data snapshot.
    std::optional<FileError> addPlaylist(
        const QString &fileName, std::optional<TextEncoding> encoding, const TImportOptions &options);
    // Reads one playlist into the table with the reference list's rewrite, and nothing more: the drop
    // command runs its own batch and history steps around several of these. What was not kept (impOther
    // off) adds up until reportNotKept().
    std::optional<FileError> readPlaylist(const QString &fileName, bool add,
        std::optional<TextEncoding> encoding, const TImportOptions &options);
    // Announces what the readings since the last call did not keep, if anything, with notKept().
    void reportNotKept();
    // Empties the history and records view, filter and data: the base after start-up.
    void recordBase();
    // Starts a new list: no filter, no rows (the sorting stays), no file name, an empty history.
    void newList();
    // The attributes of the #EXTM3U line, in any layout (othercontent.h); a change is one undo step.
    void setListAttributes(const QString &attributes);
    // Writes the visible rows; a successful write clears the modified flag.
    std::optional<FileError> save(
        const QString &fileName, const TExportOptions &options, TextEncoding encoding);

    // Removes every row whose address repeats an earlier one's, after asking; returns how many went.
    // recordUndo = false is the import form: the caller holds the batch and records the snapshot.
    int DeleteDuplicates(bool recordUndo);

    // The distinct groups of all rows, hidden ones included, in list order; only the chunks of rows that
    // changed since the last call are read again.
    const QStringList &listGroups();
    // What the grid's pop-up menu shows each time it opens (rowcommands.h).
    PopupMenuContents PopupMenuPopup();

    // The grid's row commands. Those that write run with FInternalChange raised and record one data
    // snapshot themselves; moves are recorded by the table's own change notification.
    // "Удалить": after the confirmation the selected rows go, or the focused one when none is selected.
    void deleteRows();
    // "Отправить в группу": the group of every selected row; the group choices stay as they are.
    void sendToGroup(const QString &group);
    // "Установить выделенному": asks for the text, offering the focused row's, and writes it into the
    // column of every selected row. Cancel writes nothing.
    void setColumnOfSelection(ColumnId column);
    // "Инвертировать выделение": the visible rows only.
    void invertSelection();
    // Before rows are reordered by hand: a sorted table asks whether to remove its sorting; false when it
    // stays.
    bool mayReorderRows();
    // The drop of the selected rows before a record, and Alt+Up / Alt+Down (rowmoves.h).
    bool dropRows(int targetRecord);
    bool moveRowsOnePlace(bool up);

    // Find and replace (findreplace.h). Replace All reports how many cells it changed, also none.
    FindReplace &find() { return m_find; }
    const FindReplace &find() const { return m_find; }
    bool findNext(const FindParameters &parameters);
    void replace(const FindParameters &parameters);
    int replaceAll(const FindParameters &parameters);

    void undo();
    void redo();

    // The group column's choices: the empty text and every group of the list, kept sorted.
    const QStringList &groupChoices() const { return m_groupChoices; }
    void UpdateGroupList();
    // A group the user typed joins the choices unless one equal to it, letter case ignored, is there.
    void addGroupChoice(const QString &group);

Q_SIGNALS:
    // Counts, selection or history changed: the shell refreshes its status bar and command states.
    void statusChanged();
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString &fileName);
    void groupChoicesChanged();
    // A reading with impOther off found attributes or directive lines that the list does not keep.
    void notKept(const ImportReport &report);

private:
    std::optional<FileError> import(const QString &fileName, bool add, std::optional<TextEncoding> encoding,
        const TImportOptions &options);
    void writeSelection(ColumnId column, const QString &text);

    Prompts &m_prompts;
    TChannelTable m_table;
    UndoHistory m_history;
    FindReplace m_find;
    ChannelSets m_channelSets;
    ChannelSetsRewriter m_rewriter;
    bool m_modified = false;
    ImportReport m_notKept;
    QString m_fileName;
    QStringList m_groupChoices;
    GroupCollector m_listGroups;
};

} // namespace kanaleya
