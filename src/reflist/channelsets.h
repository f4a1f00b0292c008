#pragma once

#include "model/fileerror.h"
#include "model/texthash.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kanaleya {

// One known channel in its canonical form. Aliases are lower case; every field is trimmed.
struct TChannelRec
{
    QString name;
    QStringList aliases;
    QString group;
    QString logo;
    QString tvg;
    QString chnum;

    friend bool operator==(const TChannelRec &, const TChannelRec &) = default;
};

// Points into a ChannelSets; valid until the list is loaded again or destroyed.
using PChannelRec = const TChannelRec *;

// What loading found wrong: each malformed line (trimmed, in file order) deserves its own warning;
// error is set when the file exists but could not be read, and the list then stays empty.
struct ChannelSetsLoadResult
{
    QStringList badLines;
    std::optional<FileError> error;
};

// The reference list of known channels, read from channels.dat and unchanged afterwards.
class ChannelSets
{
public:
    // Replaces the list with the file's entries. A missing file gives an empty list and no problem.
    ChannelSetsLoadResult LoadChannelSets(const QString &fileName);
    // The same for the file's lines as read.
    ChannelSetsLoadResult LoadChannelSetsLines(const QStringList &lines);

    // The entries in file order; names and aliases may repeat.
    const QList<TChannelRec> &chSets() const { return m_entries; }

    // The first entry in file order whose name or one of whose aliases equals name, letter case ignored
    // (Latin and Cyrillic alike); nullptr when none does. The name is not trimmed.
    PChannelRec FindChannel(const QString &name) const;

    // Every entry's name, repeats kept, for the name column's drop-down: in Russian alphabetical order
    // (Cyrillic before Latin) without regard to letter case.
    const QStringList &sortedNames() const { return m_sortedNames; }

    // Whether some entry's name (not alias) equals text, letter case ignored; text is not trimmed.
    bool containsName(const QString &text) const { return m_lowerNames.contains(text.toLower()); }

private:
    void append(TChannelRec entry);

    QList<TChannelRec> m_entries;
    TextMap<qsizetype> m_firstMatch; // lower-case name or alias -> first entry carrying it
    TextSet m_lowerNames;
    QStringList m_sortedNames;
};

// The warning shown for one malformed line of channels.dat.
QString badChannelLineWarning(const QString &line);

// channels.dat beside the executable when it is there (a folder of that name counts, so that its read
// error is reported); else the user's own in configDir, since an installed program's folder is not the
// user's; else the first one in dataDirs, where a distribution may ship one. With none anywhere, the name in
// configDir.
QString channelSetsFileName(
    const QString &executableDir, const QString &configDir, const QStringList &dataDirs);
// The same, with the user's application configuration folder and the application's data folders.
QString channelSetsFileName(const QString &executableDir);

} // namespace kanaleya
