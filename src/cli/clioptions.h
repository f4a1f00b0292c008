#pragma once

#include "model/importoptions.h"
#include "model/textcodec.h"

#include <QStringList>

#include <optional>

namespace kanaleya {

struct CliOptions
{
    std::optional<TextEncoding> encoding; // std::nullopt: detect
    TImportOptions import;
    QStringList playlists;
    bool help = false;
};

struct CliParseResult
{
    CliOptions options;
    QString error; // a usage error when not empty
};

CliParseResult parseCliArguments(const QStringList &arguments);
QString cliUsage();

} // namespace kanaleya
