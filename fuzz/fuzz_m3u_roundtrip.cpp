// The writer's round trip: a table read from any content, written with any export options in any of the
// six encodings, reads back as the same table, with the losses the format allows: values are trimmed,
// a double quote in an attribute value becomes an apostrophe, an attribute or line not written reads
// back empty, and "ANSI" and "ASCII" lose the characters they cannot hold. Tables whose texts hold the
// format's own tags are left out: the reader's rules let such a text start an entry of its own.
// Read with the other content kept and written with the default options, the content gives a file that
// reads back and is written again byte for byte.
#include "fuzzinput.h"
#include "model/blanks.h"
#include "model/channeltable.h"
#include "model/m3ureader.h"
#include "model/m3uwriter.h"
#include "model/textfile.h"

#include <cstdio>

using namespace kanaleya;

namespace {

TExportOptions exportOptions(FuzzInput &input)
{
    TExportOptions options;
    bool *switches[] = { &options.expGroup, &options.expLogo, &options.expEPG, &options.expEPGshift,
        &options.expAspect, &options.expLang, &options.expLangIdx, &options.expPin, &options.expVolume,
        &options.expMono, &options.expTvNum, &options.expVlcOpt, &options.expEmpty };
    const int bits = input.byte() | input.byte() << 8;
    for (size_t i = 0; i < std::size(switches); ++i)
        *switches[i] = bits & (1 << i);
    for (int a = 0; a < ExportAttributeCount; ++a) {
        const auto attribute = ExportAttribute(a);
        options.*exportAttributeChoice(attribute) = input.choice(int(exportAttributeNames(attribute).size()));
    }
    return options;
}

bool holdsTag(const TChannelTable &table)
{
    for (int record = 0; record < table.RecordCount(); ++record) {
        for (int column = 0; column < ColumnCount; ++column) {
            const QStringView cell = table.record(record).value(ColumnId(column));
            for (const QStringView tag : { u"#EXTINF:", u"#EXTGRP", u"#EXTVLCOPT" }) {
                if (cell.contains(tag, Qt::CaseInsensitive))
                    return true;
            }
        }
    }
    return false;
}

// Whether the column is written, and as an attribute (whose double quotes become apostrophes).
std::pair<bool, bool> written(ColumnId column, const TExportOptions &o)
{
    const bool groupLine = o.expGroup && exportAttributeName(o, ExportAttribute::Group) == u"#EXTGRP";
    switch (column) {
    case GridViewName:
    case GridViewAddr:
        return { true, false };
    case GridViewGroup:
        return { o.expGroup, !groupLine };
    case GridViewVlcOpt:
        return { o.expVlcOpt, false };
    case GridViewLogo:
        return { o.expLogo, true };
    case GridViewTVG:
        return { o.expEPG, true };
    case GridViewTVGShift:
        return { o.expEPGshift, true };
    case GridViewAspect:
        return { o.expAspect, true };
    case GridViewLang:
        return { o.expLang, true };
    case GridViewLangIdx:
        return { o.expLangIdx, true };
    case GridViewPin:
        return { o.expPin, true };
    case GridViewVolume:
        return { o.expVolume, true };
    case GridViewMono:
        return { o.expMono, true };
    case GridViewTvNum:
        return { o.expTvNum, true };
    default:
        return { false, false };
    }
}

QString expected(const QString &cell, ColumnId column, const TExportOptions &options, TextEncoding encoding)
{
    const auto [isWritten, asAttribute] = written(column, options);
    if (!isWritten)
        return QString();
    QString value = trimBlanks(cell).toString();
    if (asAttribute)
        value.replace(u'"', u'\'');
    return trimBlanks(decodeText(encodeText(value, encoding), encoding).value_or(QString())).toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const TExportOptions options = exportOptions(input);
    const TextEncoding encoding = saveDialogEncoding(input.choice(int(saveDialogEncodingCaptions().size())));
    DecodedText text;
    decodeFileContent(input.rest().toByteArray(), std::nullopt, &text);
    TChannelTable table;
    ImportPlaylistText(table, text, false, TImportOptions());

    const QByteArray bytes = BuildPlaylist(table, options, encoding);
    QByteArray inBlocks;
    writePlaylistBytes(table, options, encoding, [&inBlocks](QByteArrayView block) {
        inBlocks += block;
        return true;
    });
    if (inBlocks != bytes)
        __builtin_trap();
    if (holdsTag(table))
        return 0;

    DecodedText writtenText;
    decodeFileContent(bytes, encoding, &writtenText);
    TChannelTable readBack;
    ImportPlaylistText(readBack, writtenText, false, TImportOptions());
    if (readBack.RecordCount() != table.RecordCount()) {
        std::fprintf(stderr, "rows: %d written, %d read back\n", table.RecordCount(), readBack.RecordCount());
        __builtin_trap();
    }
    for (int record = 0; record < table.RecordCount(); ++record) {
        for (int c = GridViewGroup; c < ColumnCount; ++c) {
            const auto column = ColumnId(c);
            const QString want = expected(table.GetValue(record, column), column, options, encoding);
            if (readBack.GetValue(record, column) != want) {
                std::fprintf(stderr, "row %d, %s: expected \"%s\", read back \"%s\"\n%s\n", record,
                    qPrintable(columnName(column)), qPrintable(want),
                    qPrintable(readBack.GetValue(record, column)), bytes.constData());
                __builtin_trap();
            }
        }
    }

    TImportOptions keeping;
    keeping.impOther = true;
    TChannelTable kept;
    ImportPlaylistText(kept, text, false, keeping);
    const QByteArray first = BuildPlaylist(kept, TExportOptions(), TextEncoding::Utf8);
    DecodedText firstText;
    decodeFileContent(first, std::nullopt, &firstText);
    TChannelTable again;
    ImportPlaylistText(again, firstText, false, keeping);
    const QByteArray second = BuildPlaylist(again, TExportOptions(), TextEncoding::Utf8);
    if (second != first) {
        std::fprintf(stderr, "written:\n%s\nwritten again:\n%s\n", first.constData(), second.constData());
        __builtin_trap();
    }
    return 0;
}
