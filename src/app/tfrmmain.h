#pragma once

#include "edit/listcommands.h"
#include "edit/playlistsession.h"
#include "state/statefulgrid.h"

#include <QMainWindow>
#include <optional>

class QAction;
class QLabel;

namespace kanaleya {

class FileNamePanel;
class FindReplaceDialog;
class FilterPanel;
class GridView;
class PopupMenu;

// The main window: the tool bar, the grid, the status bar. It lays out the controls and wires them; the
// list and its commands live in the session and the list commands.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // Questions go to prompts; settingsFile is the form-state file, channelsFile the reference list (it
    // need not exist).
    TfrmMain(Prompts &prompts, const QString &settingsFile, const QString &channelsFile,
        QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Shut-down: from here on nothing is recorded, the find and replace dialogs close and the window's
    // state is saved. The destructor runs it unless it ran already; the program runs it when its event
    // loop ends and leaves the window, with the list, to the end of the process.
    void FormDestroy();

    // Opens and adds the playlists named on the command line.
    void processCommandLine(const QStringList &arguments);
    // The same, once the shown window is on the screen where the window manager placed it: the import
    // dialogs are centred over the window, which before that may still stand anywhere.
    void processCommandLineWhenPlaced(const QStringList &arguments);

    PlaylistSession &session() { return m_session; }
    ListCommands &commands() { return m_commands; }
    GridView *grid() const { return m_grid; }
    PopupMenu *popupMenu() const { return m_popupMenu; }
    // The find and replace dialogs, once they were first opened.
    FindReplaceDialog *findDialog() const { return m_findDialog; }
    FindReplaceDialog *replaceDialog() const { return m_replaceDialog; }
    FilterPanel *filterPanel() const { return m_filterPanel; }
    // The status bar's texts, for tests and for the people reading them.
    QStringList statusTexts() const;

    void btnNewClick();
    void btnOpenListClick(bool add);
    void btnSaveClick(bool saveAs);
    void btnUndoClick();
    void btnRedoClick();
    void btnAboutClick();
    void btnFindClick();
    void btnReplaceClick();
    void ReplaceDialogShow();
    void ReplaceDialogClose();
    void FindDialogFind(FindReplaceDialog *dialog);
    void ReplaceDialogReplace(FindReplaceDialog *dialog, bool all);
    // "Редактор фильтров" over the list's filter; Применить and OK make its tree the filter.
    void showFilterBuilder();
    // "Свойства листа": the list's #EXTM3U attributes; OK makes the edit one undo step.
    void showListProperties();
    void WMDropFiles(const QStringList &paths);
    void UpdateStatus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QAction *addButton(const QString &name, const QString &icon, const QString &hint);
    void buildToolBar();
    void buildStatusBar();
    // Opens the dialog, creating it the first time: it lives as long as the window.
    void presentDialog(FindReplaceDialog *&dialog, bool replace);
    // Acted on when the key is let go, if Ctrl alone was held when it went down.
    void FormKeyUp(int key);

    QString m_settingsFile;
    PlaylistSession m_session;
    ListCommands m_commands;
    GridView *m_grid = nullptr;
    PopupMenu *m_popupMenu = nullptr;
    bool m_destroyed = false; // FormDestroy ran
    FindReplaceDialog *m_findDialog = nullptr;
    FindReplaceDialog *m_replaceDialog = nullptr;
    FilterPanel *m_filterPanel = nullptr;
    int m_shortcutKey = 0; // the key last pressed with Ctrl alone, until it is let go
    std::optional<QStringList> m_commandLine; // waiting for the window to be placed

    QAction *btnNew = nullptr;
    QAction *btnOpenList = nullptr;
    QAction *btnAddList = nullptr;
    QAction *btnSave = nullptr;
    QAction *btnSaveAs = nullptr;
    QAction *btnFind = nullptr;
    QAction *btnReplace = nullptr;
    QAction *btnUndo = nullptr;
    QAction *btnRedo = nullptr;
    QAction *btnListProperties = nullptr;
    QAction *btnAbout = nullptr;

    QLabel *m_totalPanel = nullptr;
    QLabel *m_shownPanel = nullptr;
    QLabel *m_selectedPanel = nullptr;
    FileNamePanel *m_fileNamePanel = nullptr;
};

} // namespace kanaleya
