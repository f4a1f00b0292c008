#pragma once

#include "edit/prompts.h"
#include "filedialogs.h"

#include <QString>

class QWidget;

namespace kanaleya {

// The real dialogs: message boxes, the input box, the open and save dialogs with their encoding lists,
// and the two options dialogs, which keep their choices in the form-state file.
class QtPrompts : public Prompts
{
public:
    explicit QtPrompts(QString settingsFile);

    // The window the dialogs belong to; none before the main window exists.
    void setOwner(QWidget *owner) { m_owner = owner; }

    Answer ask(Icon icon, const QString &text, Buttons buttons) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &text) override;
    std::optional<FileChoice> chooseFileToOpen(const QString &currentFile, int encoding) override;
    SaveChoice chooseFileToSave(const QString &fileName, int encoding) override;
    std::optional<QString> chooseFilterFile(const FilterFileDialog &choice) override;
    std::optional<TImportOptions> chooseImportOptions() override;
    TExportOptions chooseExportOptions(bool show) override;

private:
    QWidget *m_owner = nullptr;
    QString m_settingsFile;
    FileDialogMemory m_fileDialogs;
};

} // namespace kanaleya
