#pragma once

#include "fileerror.h"
#include "importoptions.h"
#include "textcodec.h"

#include <QString>
#include <optional>

namespace kanaleya {

class DecodedText;
class TChannelTable;

// The fields of an imported channel that the reference list may rewrite.
struct ImportedChannel
{
    QString name;
    QString group;
    QString logo;
    QString tvg;
    QString chnum;
};

// Rewrites imported channels to their canonical form; the reader calls it only while impReformat is on.
class ChannelRewriter
{
public:
    virtual ~ChannelRewriter() = default;
    virtual void rewrite(ImportedChannel &channel, const TImportOptions &options) const = 0;
};

// What a reading with impOther off found and did not keep (othercontent.h).
struct ImportReport
{
    int entries = 0; // entries with other attributes or directive lines
    bool listAttributes = false; // an #EXTM3U line with attributes

    bool isEmpty() const { return entries == 0 && !listAttributes; }
    friend bool operator==(const ImportReport &, const ImportReport &) = default;
};

// Reads one M3U playlist into the table: add = false replaces the rows (and switches the filter off,
// clears it and the sorting first), add = true appends. encoding = std::nullopt detects it.
// With impOther the entries' other attributes and directive lines go to GridViewOther, and the #EXTM3U
// line's attributes to the list's (an opened file's replace them, an added one's join them where their
// names are new); without it they are counted into report, when given, and dropped.
// Runs inside a batch of its own, nested in the caller's.
std::optional<FileError> ImportPlaylist(TChannelTable &table, const QString &fileName, bool add,
    std::optional<TextEncoding> encoding, const TImportOptions &options,
    const ChannelRewriter *rewriter = nullptr, ImportReport *report = nullptr);
// The same for a file's content already decoded.
void ImportPlaylistText(TChannelTable &table, const DecodedText &text, bool add,
    const TImportOptions &options, const ChannelRewriter *rewriter = nullptr, ImportReport *report = nullptr);

// The value of one attribute of an #EXTINF line: the first place where the name, an equals sign and a
// double quote occur (Latin letters compared without case), up to the next double quote, trimmed.
QString GetAttrValue(QStringView line, QStringView name);

} // namespace kanaleya
