#include "clioptions.h"
#include "tsvtable.h"
#include "model/channeltable.h"
#include "model/m3ureader.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char *argv[])
{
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
    if (!parsed.error.isEmpty()) {
        printError(parsed.error);
        std::fputs(cliUsage().toUtf8().constData(), stderr);
        return 2;
    }
    const CliOptions &options = parsed.options;

    TChannelTable table;
    table.BeginUpdate();
    std::optional<FileError> error;
    for (qsizetype i = 0; i < options.playlists.size() && !error; ++i)
        error = ImportPlaylist(table, options.playlists[i], i > 0, options.encoding, options.import);
    table.EndUpdate();
    if (error) {
        printError(error->readMessage());
        return 1;
    }
    writeTsv(table, [](const QByteArray &bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout); });
    return 0;
}
