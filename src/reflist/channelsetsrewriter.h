#pragma once

#include "model/m3ureader.h"

namespace kanaleya {

class ChannelSets;

// Rewrites an imported channel found in the reference list to the entry's fields, one field per
// impReformat sub-switch that is on; an empty field of the entry empties the value too.
class ChannelSetsRewriter : public ChannelRewriter
{
public:
    // The list must outlive the rewriter.
    explicit ChannelSetsRewriter(const ChannelSets &sets)
        : m_sets(sets)
    { }

    void rewrite(ImportedChannel &channel, const TImportOptions &options) const override;

private:
    const ChannelSets &m_sets;
};

} // namespace kanaleya
