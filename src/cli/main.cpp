#include "clioptions.h"
#include "cliprompts.h"
#include "edit/filterediting.h"
#include "edit/filterfile.h"
#include "edit/playlistsession.h"
#include "edit/rowcommands.h"
#include "model/m3uwriter.h"
#include "standardoutput.h"
#include "tsvtable.h"
#include "version.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Lines of the message keep their breaks; any other control character, which may come from a file
// name or a file's line, is shown as \xNN rather than sent to the terminal.
void printError(const QString &message)
{
    QStringList lines = message.split(u'\n');
    for (QString &line : lines)
        line = withVisibleControls(line);
    const QByteArray bytes = (u"kanaleya-cli: "_s + lines.join(u'\n') + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// Reports a failed write to standard output; the exit status of the run.
int finishOutput(const StandardOutput &out)
{
    if (out.error().isEmpty())
        return 0;
    printError(u"не удалось записать в стандартный вывод: "_s + out.error());
    return 1;
}

// "-" reads the playlist from standard input.
QString inputName(const QString &argument)
{
    return argument == u"-" ? u"/dev/stdin"_s : argument;
}

// A reference list named on the command line must exist: the program treats a missing channels.dat as
// empty, but a script that names one means it.
std::optional<FileError> checkReadable(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return FileError { fileName, file.errorString() };
    return std::nullopt;
}

// Every --filter and every --filter-file as the members of one AND group; std::nullopt after a file that
// makes no filter, which is reported.
std::optional<FilterNode> readFilters(const CliOptions &options)
{
    std::vector<FilterNode> members = options.filters;
    for (const QString &file : options.filterFiles) {
        const FilterFileResult read = readFilterFile(file);
        if (read.error) {
            printError(u"Не удаётся создать фильтр из источника «%1»:\n%2"_s.arg(file, read.error->reason));
            return std::nullopt;
        }
        members.push_back(read.root);
    }
    return FilterNode::group(FilterGroupOperator::And, std::move(members));
}

int run(const CliOptions &options)
{
    CliPrompts prompts(printError);
    PlaylistSession session(prompts);
    if (!options.referenceFile.isEmpty()) {
        if (const auto error = checkReadable(options.referenceFile)) {
            printError(error->readMessage());
            return 1;
        }
        // A reference list that cannot be read has been reported through the prompts.
        if (session.loadReferenceList(options.referenceFile))
            return 1;
    }

    // Read before the playlists, so that a broken filter file costs no reading of a long list.
    const std::optional<FilterNode> filter = readFilters(options);
    if (!filter)
        return 1;

    TChannelTable &table = session.table();
    std::optional<FileError> error;
    {
        const TChannelTable::Batch reading(&table);
        for (qsizetype i = 0; i < options.playlists.size() && !error; ++i) {
            const QString fileName = inputName(options.playlists[i]);
            error = i == 0 ? session.openPlaylist(fileName, options.encoding, options.import)
                           : session.addPlaylist(fileName, options.encoding, options.import);
        }
        if (!error && options.dedupe)
            session.DeleteDuplicates(false);
    }
    if (error) {
        printError(error->readMessage());
        return 1;
    }
    if (!filter->isEmpty())
        applyFilter(table, *filter);
    // The edits see the rows as the reading and the filter left them shown, and each the rows the ones
    // before it left.
    for (const auto &[column, text] : options.sets) {
        const std::vector<int> visible = table.visibleRecords();
        setColumnText(table, visible, column, text);
    }
    for (const FindParameters &replacement : options.replacements)
        session.replaceAll(replacement);
    {
        const TChannelTable::Batch sorting(&table);
        for (const auto &[column, order] : options.sort)
            table.setSortOrder(column, order);
    }

    StandardOutput out;
    if (options.outputFile.isEmpty()) {
        writeTsv(table, options.import.impOther, [&out](QByteArrayView bytes) { return out.write(bytes); });
        return finishOutput(out);
    }
    const EncodingLoss loss = countEncodingLoss(table, options.exportOptions, options.outputEncoding);
    if (loss.characters > 0) {
        printError(u"выбранная кодировка не может передать символов: %1 (записей: %2); "
                   u"они записаны знаком «?»"_s.arg(loss.characters)
                       .arg(loss.rows));
    }
    if (const int quoted = countQuotedValues(table, options.exportOptions); quoted > 0)
        printError(
            u"значений атрибутов с двойными кавычками: %1; кавычки записаны апострофами"_s.arg(quoted));
    if (options.outputFile == u"-") {
        writePlaylistBytes(table, options.exportOptions, options.outputEncoding,
            [&out](QByteArrayView bytes) { return out.write(bytes); });
        return finishOutput(out);
    }
    if (const auto writeError
        = session.save(options.outputFile, options.exportOptions, options.outputEncoding)) {
        printError(writeError->writeMessage());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    reserveStandardDescriptors();
    qSetMessagePattern(u"kanaleya-cli: %{if-category}%{category}: %{endif}%{message}"_s);
    QCoreApplication app(argc, argv);
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);

    const CliParseResult parsed = parseCliArguments(QCoreApplication::arguments().mid(1));
    if (parsed.options.help) {
        StandardOutput out;
        out.write(cliUsage().toUtf8());
        return finishOutput(out);
    }
    if (parsed.options.version) {
        StandardOutput out;
        out.write("kanaleya-cli " + QByteArray(appVersion) + '\n');
        return finishOutput(out);
    }
    if (!parsed.error.isEmpty()) {
        printError(parsed.error);
        std::fputs(cliUsage().toUtf8().constData(), stderr);
        return 2;
    }
    return run(parsed.options);
}
