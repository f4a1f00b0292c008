/*
 * Implements the program's Prompts with Qt dialogs, each parented to the owner window once
 * setOwner has been called. Message boxes and the input box map the abstract icons, buttons and
 * answers to QMessageBox and QInputDialog. The open, save and filter-file dialogs share one
 * FileDialogMemory: each starts from what it holds and writes back to it after every run, even a
 * cancelled one. The import and export options dialogs restore their controls from the settings
 * file and save them back when they close.
 */
#include "qtprompts.h"

#include "dialogs/tfrmexportset.h"
#include "dialogs/tfrmimportset.h"
#include "filedialogs.h"
#include "model/m3uwriter.h"
#include "model/textfile.h"
#include "state/widgetformstate.h"
#include "windowtitle.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// The caption of every message box that ask shows.
const QString applicationTitle = u"Каналея"_s;

QMessageBox::Icon messageIcon(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Error:
        return QMessageBox::Critical;
    }
    // A value outside the listed enumerators gets a box with no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons messageButtons(Prompts::Buttons buttons)
{
    switch (buttons) {
    case Prompts::Buttons::Ok:
        return QMessageBox::Ok;
    case Prompts::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Prompts::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompts::Buttons::YesCancel:
        return QMessageBox::Yes | QMessageBox::Cancel;
    }
    // Likewise, an unknown button set falls back to a single OK button.
    return QMessageBox::Ok;
}

} // namespace

QtPrompts::QtPrompts(QString settingsFile)
    : m_settingsFile(std::move(settingsFile))
{ }

Prompts::Answer QtPrompts::ask(Icon icon, const QString &text, Buttons buttons)
{
    QMessageBox box(messageIcon(icon), applicationTitle, text, messageButtons(buttons), m_owner);
    box.setTextFormat(Qt::PlainText);
    // Escape in a yes/no box then answers No.
    if (buttons == Buttons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Ok:
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Cancel, or a box closed without a button, counts as No where the caller offered no
        // Cancel.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<QString> QtPrompts::input(const QString &caption, const QString &prompt, const QString &text)
{
    QInputDialog dialog(m_owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    // The box takes the size of its contents: an edit field that shows the whole caption above it.
    dialog.setInputMode(QInputDialog::TextInput);
    if (auto *edit = dialog.findChild<QLineEdit *>()) {
        // The layout may be missing, in which case no margins apply. Taking the side margins off
        // leaves the field plus margins at the width that widthForTitle gives for the dialog.
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        edit->setMinimumWidth(widthForTitle(&dialog) - margins.left() - margins.right());
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<Prompts::FileChoice> QtPrompts::chooseFileToOpen(const QString &currentFile, int encoding)
{
    EncodingFileDialog dialog(m_owner, u"Открыть список каналов"_s, openDialogEncodingCaptions(), encoding);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({ u"M3U playlist (*.m3u)"_s, u"Все файлы (*)"_s });
    dialog.setDefaultSuffix(u"m3u"_s);
    dialog.startFrom(m_fileDialogs, currentFile, false);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Done before checking the result, so the folder the user browsed to is kept even after
    // Cancel.
    dialog.rememberIn(m_fileDialogs);
    if (!accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileChoice { dialog.selectedFiles().constFirst(), dialog.encoding() };
}

Prompts::SaveChoice QtPrompts::chooseFileToSave(const QString &fileName, int encoding)
{
    EncodingFileDialog dialog(m_owner, u"Сохранить список каналов"_s, saveDialogEncodingCaptions(), encoding);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(u"M3U playlist (*.m3u)"_s);
    dialog.setDefaultSuffix(u"m3u"_s);
    dialog.startFrom(m_fileDialogs, fileName, true);
    // Answering No to the creation question reopens the dialog instead of returning.
    for (;;) {
        const bool accepted = dialog.exec() == QDialog::Accepted;
        dialog.rememberIn(m_fileDialogs);
        if (!accepted || dialog.selectedFiles().isEmpty())
            return { std::nullopt, dialog.encoding() };
        const QString chosen = dialog.selectedFiles().constFirst();
        // Replacing an existing file is confirmed by the dialog itself; creating a new one is confirmed here.
        if (QFileInfo::exists(chosen)
            || ask(Icon::Question,
                   u"Файл «%1» не существует.\nСоздать его?"_s.arg(QFileInfo(chosen).fileName()),
                   Buttons::YesNo)
                == Answer::Yes)
            return { chosen, dialog.encoding() };
    }
}

std::optional<QString> QtPrompts::chooseFilterFile(const FilterFileDialog &choice)
{
    // Filter files get no encoding list.
    EncodingFileDialog dialog(m_owner, choice.title, {}, 0);
    dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(choice.nameFilter);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    // Starts from the last filter file chosen, not from the playlist's folder.
    dialog.startFrom(m_fileDialogs, m_fileDialogs.filterFile, false);
    // Only a save dialog pre-selects the suggested name.
    if (choice.save)
        dialog.selectFile(choice.fileName);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    dialog.rememberIn(m_fileDialogs);
    if (!accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Remembered only on success, so the next filter dialog starts here.
    m_fileDialogs.filterFile = dialog.selectedFiles().constFirst();
    return m_fileDialogs.filterFile;
}

std::optional<TImportOptions> QtPrompts::chooseImportOptions()
{
    TfrmImportSet dialog(m_owner);
    RestoreFormState(&dialog, m_settingsFile);
    // The dialog is the connection's context, so the connection ends with the dialog. Its state is
    // saved whether it is accepted or cancelled.
    QObject::connect(&dialog, &TfrmImportSet::closing, &dialog,
        [this, &dialog] { SaveFormState(&dialog, m_settingsFile); });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}

TExportOptions QtPrompts::chooseExportOptions(bool show)
{
    TfrmExportSet dialog(m_owner);
    RestoreFormState(&dialog, m_settingsFile);
    // Without showing the dialog, the options come straight from the restored form state and
    // nothing is saved back.
    if (show) {
        QObject::connect(&dialog, &TfrmExportSet::closing, &dialog,
            [this, &dialog] { SaveFormState(&dialog, m_settingsFile); });
        dialog.exec();
    }
    // Returned whether or not the shown dialog was accepted.
    return dialog.options();
}

} // namespace kanaleya
