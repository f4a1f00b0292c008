#pragma once

#include "model/textcounts.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace kanaleya {

class TChannelTable;

// The list of collectGroups (rowcommands.h), kept from one call to the next: the group counts of the
// chunks of rows that did not change in between are kept, and those of the chunks that did are taken away
// and added again, so that after a change of a few rows of a large list only a few chunks are read.
class GroupCollector
{
public:
    const QStringList &collect(const TChannelTable &table);

private:
    using Counts = std::shared_ptr<const TextCounts>;
    // The chunks' counts that make up m_total, in the order of their addresses.
    std::vector<Counts> m_counted;
    TextCounts m_total;
    qsizetype m_live = 0; // the texts of m_total that some row holds
    QStringList m_groups;
};

} // namespace kanaleya
