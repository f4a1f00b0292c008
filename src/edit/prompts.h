#pragma once

#include "model/exportoptions.h"
#include "model/importoptions.h"

#include <QString>
#include <optional>

namespace kanaleya {

// Every question the program asks the user goes through this interface, so that the core decides and
// tests answer: message boxes, the input box, the file dialogs and the two options dialogs. The shell
// shows real windows; tests queue answers and record the questions.
class Prompts
{
public:
    enum class Answer { Yes, No, Cancel };
    enum class Icon { Information, Question, Warning, Error };
    enum class Buttons { Ok, YesNo, YesNoCancel, YesCancel };

    // A file picked in a file dialog, with the position selected in the dialog's encoding list.
    struct FileChoice
    {
        QString fileName;
        int encoding = 0;
    };

    // The save dialog's outcome: the encoding position it closed with counts also when it was cancelled.
    struct SaveChoice
    {
        std::optional<QString> fileName;
        int encoding = 0;
    };

    virtual ~Prompts() = default;

    // A message box; for Buttons::Ok the answer is Yes. Closing the box without a button gives Cancel
    // for YesNoCancel and YesCancel, and No for YesNo.
    virtual Answer ask(Icon icon, const QString &text, Buttons buttons) = 0;

    // A single-line input box; std::nullopt when cancelled.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt, const QString &text)
        = 0;

    // The open dialog, starting in the folder of the list's current file (empty for a new list), its
    // encoding list preset to the given position; std::nullopt when cancelled.
    virtual std::optional<FileChoice> chooseFileToOpen(const QString &currentFile, int encoding) = 0;

    // The save dialog, starting with the current file name and the given encoding position.
    virtual SaveChoice chooseFileToSave(const QString &fileName, int encoding) = 0;

    // The open or save dialog of the filter builder's files, with the builder's texts.
    struct FilterFileDialog
    {
        bool save = false;
        QString title;
        QString nameFilter; // "Фильтры (*.flt)"
        QString defaultSuffix;
        QString fileName; // the name a save dialog offers
    };
    // The chosen file; std::nullopt when cancelled, and always where no files are chosen in dialogs (the
    // command line).
    virtual std::optional<QString> chooseFilterFile(const FilterFileDialog &) { return std::nullopt; }

    // The import options dialog with the choices kept from its last use; std::nullopt when it was closed
    // without its button.
    virtual std::optional<TImportOptions> chooseImportOptions() = 0;

    // The export options kept from the dialog's last use, after showing the dialog when show is true. The
    // dialog cannot cancel: however it closes, its choices then apply.
    virtual TExportOptions chooseExportOptions(bool show) = 0;

    void inform(const QString &text) { ask(Icon::Information, text, Buttons::Ok); }
    void warn(const QString &text) { ask(Icon::Warning, text, Buttons::Ok); }
    void error(const QString &text) { ask(Icon::Error, text, Buttons::Ok); }
};

} // namespace kanaleya
