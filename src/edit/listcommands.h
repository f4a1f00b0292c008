#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace kanaleya {

class PlaylistSession;
class Prompts;

// The commands that start, replace and save a list, with their dialogs and questions: Open and Add,
// the files named on the command line, files dropped on the window, New, Save and Save As, and the
// question when the window closes. The main window's handlers call these and show nothing themselves.
class ListCommands : public QObject
{
    Q_OBJECT

public:
    ListCommands(PlaylistSession &session, Prompts &prompts, QObject *parent = nullptr);

    // Open (add = false) or Add: the open dialog (unless the command line is being read), the import
    // options dialog, the import. Opening a modified list asks first whether to save it.
    void openList(bool add);
    // The playlists named on the command line: each existing .m3u file in turn, the first opened and the
    // others added, each through the import options dialog but never the open dialog; then the base of
    // the history is recorded.
    void openCommandLine(const QStringList &arguments);
    // Files dropped on the window: .m3u files are opened or added, after one question and one import
    // options dialog for the whole drop, and decoded by their marks. A file that cannot be read ends the
    // reading; its error is shown after the drop's closing steps (duplicate check, history) ran.
    void dropFiles(const QStringList &paths);
    // New: asks to save a modified list first; the list is cleared when the user declines or that save
    // completed, and kept on Cancel.
    void newList();
    // Save (saveAs = false) or Save As; true when the file was written. The file chosen in the dialog
    // becomes the list's file once the writing starts; a save that ends before keeps the old one.
    bool save(bool saveAs);
    // Whether the window may close: a modified list is saved first if the user wants.
    bool mayClose();

private:
    // For Open and for a drop that opens: false when the user cancelled or the save did not complete.
    bool saveBeforeReplacing();

    PlaylistSession &m_session;
    Prompts &m_prompts;
    int m_openEncoding = 0; // kept by the open dialog between uses
    int m_saveEncoding = 0; // kept by the save dialog for the run, also from a cancelled one
    QString m_commandLineFile; // the file the command line places in the open dialog
    bool m_noDialog = false;
};

struct ImportReport;

// The status bar's hint after a reading that did not keep other attributes and directives, and how to.
QString notKeptHint(const ImportReport &report);

// The question before a save that writes double quotes in attribute values as apostrophes.
QString quotedValuesQuestion(int count);

// The question Open and New ask about a modified list, and the one closing asks.
QString unsavedChangesQuestion();
QString unsavedChangesOnCloseQuestion();

} // namespace kanaleya
