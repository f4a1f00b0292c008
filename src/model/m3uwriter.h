#pragma once

#include "exportoptions.h"
#include "fileerror.h"
#include "textcodec.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <optional>

namespace kanaleya {

class TChannelTable;

// The save dialog's encoding list; a position outside the list means its first entry.
QStringList saveDialogEncodingCaptions();
TextEncoding saveDialogEncoding(int position);

// The playlist as text: "#EXTM3U", then the lines of every visible row in display order, each line
// followed by CR LF.
QString BuildPlaylistText(const TChannelTable &table, const TExportOptions &options);
// The whole file: the encoding's byte-order mark, then the text in that encoding.
QByteArray BuildPlaylist(const TChannelTable &table, const TExportOptions &options, TextEncoding encoding);

struct EncodingLoss
{
    qsizetype characters = 0;
    qsizetype rows = 0;

    friend bool operator==(const EncodingLoss &, const EncodingLoss &) = default;
};

// What a save would lose: the characters of the written lines that the encoding cannot hold (each is
// written as "?") and the number of visible rows holding any. Nothing for encodings that hold every
// character.
EncodingLoss countEncodingLoss(
    const TChannelTable &table, const TExportOptions &options, TextEncoding encoding);

// How many attribute values a save writes with their double quotes turned into apostrophes. A double
// quote would end the value, and what follows it would read back as attributes of its own.
int countQuotedValues(const TChannelTable &table, const TExportOptions &options);

// Gives the bytes BuildPlaylist gives to write() in pieces, building and encoding blocks of rows as it
// goes; stops and returns false as soon as write() does.
bool writePlaylistBytes(const TChannelTable &table, const TExportOptions &options, TextEncoding encoding,
    const std::function<bool(QByteArrayView)> &write);

// Writes the bytes BuildPlaylist gives through an OutputFile: after a failure the target is as it was.
std::optional<FileError> WritePlaylist(const QString &fileName, const TChannelTable &table,
    const TExportOptions &options, TextEncoding encoding);

// Characters of text gathered before a block is encoded and written.
inline constexpr qsizetype playlistBlockChars = 64 * 1024;

} // namespace kanaleya
