#pragma once

namespace kanaleya {
class TChannelTable;
}

// Fills the table with rows shaped like real playlists: mixed Cyrillic and Latin names, groups, logos,
// multicast and HTTP addresses, some EPG ids and numbers. The same rows on every run.
void fillSampleTable(kanaleya::TChannelTable &table, int rows);
