#include "clioptions.h"
#include "cliprompts.h"
#include "edit/playlistsession.h"
#include "model/m3uwriter.h"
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

void printError(const QString &message)
{
    const QByteArray bytes = (u"kanaleya-cli: "_s + message + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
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

int run(const CliOptions &options)
{
    CliPrompts prompts(printError);
    PlaylistSession session(prompts);
    if (!options.referenceFile.isEmpty()) {
        if (const auto error = checkReadable(options.referenceFile)) {
            printError(error->readMessage());
            return 1;
        }
        session.loadReferenceList(options.referenceFile);
    }

    TChannelTable &table = session.table();
    table.BeginUpdate();
    std::optional<FileError> error;
    for (qsizetype i = 0; i < options.playlists.size() && !error; ++i) {
        error = i == 0 ? session.openPlaylist(options.playlists[i], options.encoding, options.import)
                       : session.addPlaylist(options.playlists[i], options.encoding, options.import);
    }
    if (!error && options.dedupe)
        session.DeleteDuplicates(false);
    for (const auto &[column, order] : options.sort)
        table.setSortOrder(column, order);
    table.EndUpdate();
    if (error) {
        printError(error->readMessage());
        return 1;
    }

    if (options.outputFile.isEmpty()) {
        writeTsv(table,
            [](const QByteArray &bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout); });
        return 0;
    }
    const EncodingLoss loss = countEncodingLoss(table, options.exportOptions, options.outputEncoding);
    if (loss.characters > 0) {
        printError(u"выбранная кодировка не может передать символов: %1 (записей: %2); "
                   u"они записаны знаком «?»"_s.arg(loss.characters)
                       .arg(loss.rows));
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
    qSetMessagePattern(u"kanaleya-cli: %{if-category}%{category}: %{endif}%{message}"_s);
    QCoreApplication app(argc, argv);
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);

    const CliParseResult parsed = parseCliArguments(QCoreApplication::arguments().mid(1));
    if (parsed.options.help) {
        std::fputs(cliUsage().toUtf8().constData(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("kanaleya-cli %s\n", appVersion);
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        printError(parsed.error);
        std::fputs(cliUsage().toUtf8().constData(), stderr);
        return 2;
    }
    return run(parsed.options);
}
