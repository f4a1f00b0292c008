/*
 * Applies the reference list to one imported channel. The channel's name is looked up as given,
 * and each switched-on option copies one field of the matching entry over the channel's.
 */
#include "channelsetsrewriter.h"

#include "channelsets.h"

namespace kanaleya {

void ChannelSetsRewriter::rewrite(ImportedChannel &channel, const TImportOptions &options) const
{
    const PChannelRec entry = m_sets.FindChannel(channel.name);
    // A channel without a match keeps all its fields.
    if (!entry)
        return;
    if (options.impReformatName)
        channel.name = entry->name;
    if (options.impReformatGroup)
        channel.group = entry->group;
    if (options.impReformatLogo)
        channel.logo = entry->logo;
    if (options.impReformatEPG)
        channel.tvg = entry->tvg;
    if (options.impReformatCHNUM)
        channel.chnum = entry->chnum;
}

} // namespace kanaleya
