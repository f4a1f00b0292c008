#include "listcommands.h"

#include "edit/playlistsession.h"
#include "edit/prompts.h"
#include "model/m3ureader.h"
#include "model/m3uwriter.h"
#include "model/textfile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

bool isPlaylistFile(const QString &path)
{
    return QFileInfo(path).suffix().toLower() == u"m3u";
}

} // namespace

QString notKeptHint(const ImportReport &report)
{
    // Short enough for the status bar of a window of the default size.
    QStringList what;
    if (report.entries > 0)
        what.append(u"записей: %1"_s.arg(report.entries));
    if (report.listAttributes)
        what.append(u"строка #EXTM3U"_s);
    return u"Прочие атрибуты и директивы не будут сохранены (%1): включите их при импорте."_s.arg(
        what.join(u", и "_s));
}

QString quotedValuesQuestion(int count)
{
    return u"Значений атрибутов с двойными кавычками: %1. Кавычки будут заменены апострофами. Продолжить?"_s
        .arg(count);
}

QString unsavedChangesQuestion()
{
    return u"Имеются несохранённые изменения, сохранить?"_s;
}

QString unsavedChangesOnCloseQuestion()
{
    return u"Имеются несохранённые изменения!\r\nХотите сохранить?"_s;
}

ListCommands::ListCommands(PlaylistSession &session, Prompts &prompts, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_prompts(prompts)
{ }

// Replacing a modified list without asking would lose the user's edits beyond recovery: the history
// is cleared with it. A list without rows has nothing to lose.
bool ListCommands::saveBeforeReplacing()
{
    if (!m_session.isModified() || m_session.table().RecordCount() == 0)
        return true;
    const Prompts::Answer answer
        = m_prompts.ask(Prompts::Icon::Warning, unsavedChangesQuestion(), Prompts::Buttons::YesNoCancel);
    if (answer == Prompts::Answer::Cancel)
        return false;
    return answer == Prompts::Answer::No || save(false);
}

void ListCommands::openList(bool add)
{
    if (!add && !saveBeforeReplacing())
        return;
    QString fileName = m_commandLineFile;
    if (!m_noDialog) {
        const std::optional<Prompts::FileChoice> choice
            = m_prompts.chooseFileToOpen(m_session.fileName(), m_openEncoding);
        if (!choice)
            return;
        m_openEncoding = choice->encoding;
        fileName = choice->fileName;
    }
    const std::optional<TImportOptions> options = m_prompts.chooseImportOptions();
    if (!options)
        return;
    const std::optional<TextEncoding> encoding = openDialogEncoding(m_openEncoding);
    const std::optional<FileError> error = add ? m_session.addPlaylist(fileName, encoding, *options)
                                               : m_session.openPlaylist(fileName, encoding, *options);
    if (error)
        m_prompts.error(error->readMessage());
}

void ListCommands::openCommandLine(const QStringList &arguments)
{
    m_noDialog = true;
    bool first = true;
    for (const QString &argument : arguments) {
        if (!QFileInfo(argument).isFile() || !isPlaylistFile(argument))
            continue;
        m_commandLineFile = argument;
        openList(!first);
        first = false;
    }
    m_noDialog = false;
    m_commandLineFile.clear();
    m_session.recordBase();
}

void ListCommands::dropFiles(const QStringList &paths)
{
    TChannelTable &table = m_session.table();
    // Into an empty table the first file is added, with no question, and the drop counts as opening.
    bool opening = table.RecordCount() == 0;
    bool firstAdds = opening;
    std::optional<TImportOptions> options;
    std::optional<FileError> error;
    for (const QString &path : paths) {
        if (!isPlaylistFile(path))
            continue;
        const bool first = !options;
        if (first) {
            if (table.RecordCount() > 0) {
                opening = m_prompts.ask(Prompts::Icon::Question,
                              u"Хотите открыть лист вместо добавления к текущему?\r\nДа - открыть\r\n"
                              u"Нет - добавить"_s,
                              Prompts::Buttons::YesNo)
                    != Prompts::Answer::No;
                firstAdds = !opening;
            }
            if (opening && !saveBeforeReplacing())
                return;
            if (opening && !firstAdds)
                m_session.setFileName(QString());
            options = m_prompts.chooseImportOptions();
            if (!options)
                return;
            table.BeginUpdate();
            if (m_session.fileName().isEmpty())
                m_session.setFileName(path);
        }
        // Only the first file of a drop that opens replaces the rows; every other one is added. A file
        // that cannot be read ends the reading.
        error = m_session.readPlaylist(path, !first || firstAdds, std::nullopt, *options);
        if (error)
            break;
    }
    if (!options)
        return;
    if (options->impChkDup)
        m_session.DeleteDuplicates(false);
    // The data change is reported here and recorded, and marks the list modified, before the history
    // is reset for an opened list.
    table.EndUpdate();
    UndoHistory &history = m_session.history();
    if (opening) {
        history.ClearUndoStates();
        history.SaveUndoState(ukView);
        history.SaveUndoState(ukFilter);
    }
    history.SaveUndoState(ukData);
    m_session.UpdateGroupList();
    m_session.reportNotKept();
    if (error)
        m_prompts.error(error->readMessage());
}

void ListCommands::newList()
{
    if (m_session.isModified()) {
        // Cancel, like closing the box, leaves the list as it is.
        switch (
            m_prompts.ask(Prompts::Icon::Warning, unsavedChangesQuestion(), Prompts::Buttons::YesNoCancel)) {
        case Prompts::Answer::Cancel:
            return;
        case Prompts::Answer::No:
            break;
        case Prompts::Answer::Yes:
            if (!save(false))
                return;
            break;
        }
    }
    m_session.newList();
}

bool ListCommands::save(bool saveAs)
{
    const TChannelTable &table = m_session.table();
    if (table.isFilterActive() && table.ViewRowCount() != table.RecordCount()
        && m_prompts.ask(Prompts::Icon::Warning,
               u"Только видимые записи будут сохранены в файл.\r\nПродолжить?"_s, Prompts::Buttons::YesCancel)
            != Prompts::Answer::Yes)
        return false;

    const bool asking = saveAs || m_session.fileName().isEmpty();
    QString fileName = m_session.fileName();
    if (asking) {
        const Prompts::SaveChoice choice = m_prompts.chooseFileToSave(fileName, m_saveEncoding);
        m_saveEncoding = choice.encoding;
        if (!choice.fileName)
            return false;
        fileName = *choice.fileName;
    }
    const TExportOptions options = m_prompts.chooseExportOptions(asking);
    const TextEncoding encoding = saveDialogEncoding(m_saveEncoding);

    // Characters the 8-bit encodings cannot hold are lost; the user decides before anything is written.
    const EncodingLoss loss = countEncodingLoss(table, options, encoding);
    if (loss.characters > 0
        && m_prompts.ask(Prompts::Icon::Warning,
               // Lines broken here, and the counts bound to their words by no-break spaces, so that the
               // box never wraps a number apart from what it counts.
               u"Выбранная кодировка не может передать\r\nсимволов:\u00A0%1 (записей:\u00A0%2).\r\nОни будут "
               u"заменены знаком «?».\r\nПродолжить?"_s.arg(loss.characters)
                   .arg(loss.rows),
               Prompts::Buttons::YesCancel)
            != Prompts::Answer::Yes)
        return false;
    // A double quote would end an attribute's value; it is written as an apostrophe instead.
    const int quoted = countQuotedValues(table, options);
    if (quoted > 0
        && m_prompts.ask(Prompts::Icon::Warning, quotedValuesQuestion(quoted), Prompts::Buttons::YesCancel)
            != Prompts::Answer::Yes)
        return false;

    // From here on Save writes to the chosen file, also when this write fails.
    m_session.setFileName(fileName);
    if (const auto error = m_session.save(fileName, options, encoding)) {
        m_prompts.error(error->writeMessage());
        return false;
    }
    if (asking)
        m_prompts.inform(u"Выгружено записей: %1"_s.arg(table.ViewRowCount()));
    return true;
}

bool ListCommands::mayClose()
{
    if (!m_session.isModified())
        return true;
    switch (m_prompts.ask(
        Prompts::Icon::Warning, unsavedChangesOnCloseQuestion(), Prompts::Buttons::YesNoCancel)) {
    case Prompts::Answer::Cancel:
        return false;
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Yes:
        break;
    }
    return save(false);
}

} // namespace kanaleya
