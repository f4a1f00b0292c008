#pragma once

#include "edit/cellmatcher.h"
#include "model/channeltable.h"
#include "model/exportoptions.h"
#include "model/importoptions.h"
#include "model/tablefilter.h"
#include "model/textcodec.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

namespace kanaleya {

struct CliOptions
{
    std::optional<TextEncoding> encoding; // std::nullopt: detect
    TImportOptions import;
    QStringList playlists;
    QString referenceFile;
    bool dedupe = false;
    // Every --filter and every --filter-file must let a row through; texts are read with the options.
    std::vector<FilterNode> filters;
    QStringList filterFiles;
    QList<std::pair<ColumnId, QString>> sets; // --set, in their order, before the replacements
    // Replace All over the visible rows, one after the other.
    QList<FindParameters> replacements;
    QList<std::pair<ColumnId, SortOrder>> sort;
    QString outputFile; // empty: print the table as text
    TextEncoding outputEncoding = TextEncoding::Utf8;
    TExportOptions exportOptions;
    bool help = false;
    bool version = false;
};

struct CliParseResult
{
    CliOptions options;
    QString error; // a usage error when not empty
};

CliParseResult parseCliArguments(const QStringList &arguments);
QString cliUsage();

} // namespace kanaleya
