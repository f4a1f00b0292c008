/*
 * Turns the table's visible rows into escaped, tab-separated UTF-8 lines. The lines collect in a
 * buffer that goes to the caller's sink whenever it passes a megabyte, and once more at the end.
 */
#include "tsvtable.h"

#include "model/channeltable.h"

namespace kanaleya {

namespace {

void appendEscaped(QString &line, QStringView cell)
{
    for (const QChar c : cell) {
        switch (c.unicode()) {
        case u'\\':
            line += u"\\\\";
            break;
        case u'\t':
            line += u"\\t";
            break;
        case u'\r':
            line += u"\\r";
            break;
        case u'\n':
            line += u"\\n";
            break;
        default:
            line += c;
        }
    }
}

} // namespace

bool writeTsv(const TChannelTable &table, bool withOther, const std::function<bool(QByteArrayView)> &sink)
{
    constexpr qsizetype flushSize = 1 << 20;
    // The end is exclusive, so with withOther every column from GridViewGroup up to and including
    // GridViewOther is written.
    const int columnEnd = withOther ? GridViewOther + 1 : GridViewVlcOpt + 1;
    QByteArray buffer;
    QString line;
    for (int c = GridViewGroup; c < columnEnd; ++c) {
        if (c != GridViewGroup)
            line += u'\t';
        line += columnCaption(ColumnId(c));
    }
    buffer += line.toUtf8() + '\n';
    for (int row = 0; row < table.ViewRowCount(); ++row) {
        // View rows map to record indices, so lines follow the current display order and skip
        // hidden records.
        const int record = table.ViewRecordIndex(row);
        line.clear();
        for (int c = GridViewGroup; c < columnEnd; ++c) {
            if (c != GridViewGroup)
                line += u'\t';
            appendEscaped(line, table.record(record).value(ColumnId(c)));
        }
        buffer += line.toUtf8() + '\n';
        if (buffer.size() > flushSize) {
            if (!sink(buffer))
                return false;
            buffer.clear();
        }
    }
    // The last call sends what is left, which is an empty buffer when the final row triggered a
    // flush.
    return sink(buffer);
}

} // namespace kanaleya
