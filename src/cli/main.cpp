#include "clioptions.h"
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

QString escapeCell(const QString &cell)
{
    QString out;
    out.reserve(cell.size());
    for (const QChar c : cell) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'\t':
            out += u"\\t";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\n':
            out += u"\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void printTable(const TChannelTable &table)
{
    QByteArray buffer;
    const auto flush = [&buffer]() {
        std::fwrite(buffer.constData(), 1, size_t(buffer.size()), stdout);
        buffer.clear();
    };
    QString line;
    for (int c = GridViewGroup; c < ColumnCount; ++c) {
        if (c != GridViewGroup)
            line += u'\t';
        line += columnCaption(ColumnId(c));
    }
    buffer += line.toUtf8() + '\n';
    for (int row = 0; row < table.ViewRowCount(); ++row) {
        const int record = table.ViewRecordIndex(row);
        line.clear();
        for (int c = GridViewGroup; c < ColumnCount; ++c) {
            if (c != GridViewGroup)
                line += u'\t';
            line += escapeCell(table.GetValue(record, ColumnId(c)));
        }
        buffer += line.toUtf8() + '\n';
        if (buffer.size() > (1 << 20))
            flush();
    }
    flush();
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
    printTable(table);
    return 0;
}
