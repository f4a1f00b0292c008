#pragma once

#include <QFileDialog>
#include <QSize>

class QComboBox;

namespace kanaleya {

// What the file dialogs keep for the run: the size the user gave them and the folder a file was last
// chosen in.
struct FileDialogMemory
{
    QSize size;
    QString folder;
    QString filterFile; // the filter file chosen last: filter dialogs start in its folder
};

// Qt's own file dialog with a list of encodings under its file types (none when the list is empty). It speaks
// the program's language whatever the system's: sizes and dates in the default locale, types in Russian
// words. Its first size shows every column.
class EncodingFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    EncodingFileDialog(QWidget *parent, const QString &title, const QStringList &encodings, int encoding);

    int encoding() const;

    // Starts with the remembered size, in the folder of the given file when there is one (selecting the
    // file when selectIt is true), else in the remembered folder, else in the home folder.
    void startFrom(const FileDialogMemory &memory, const QString &file, bool selectIt);
    // Keeps the size, and the folder of the chosen file, for the next dialog.
    void rememberIn(FileDialogMemory &memory) const;

private:
    QComboBox *m_encodings;
};

} // namespace kanaleya
