#include "channelsets.h"

#include "model/blanks.h"
#include "model/listorder.h"
#include "model/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// The trimmed piece before the first bar of rest, which becomes the trimmed text after that bar.
std::optional<QStringView> cutField(QStringView &rest)
{
    const qsizetype bar = rest.indexOf(u'|');
    if (bar < 0)
        return std::nullopt;
    const QStringView piece = trimBlanks(rest.first(bar));
    rest = trimBlanks(rest.sliced(bar + 1));
    return piece;
}

// Every comma closes an alias, even an empty one; only the text after the last comma must be non-empty.
QStringList splitAliases(QStringView text)
{
    const QString lower = text.toString().toLower();
    QStringList aliases;
    QStringView rest(lower);
    for (qsizetype comma = rest.indexOf(u','); comma >= 0; comma = rest.indexOf(u',')) {
        aliases.append(trimBlanks(rest.first(comma)).toString());
        rest = rest.sliced(comma + 1);
    }
    if (const QStringView last = trimBlanks(rest); !last.isEmpty())
        aliases.append(last.toString());
    return aliases;
}

// The optional fields fill group, logo and tvg from the left, and the last field is always chnum, so
// "name|aliases|x" puts x into chnum. std::nullopt when the line has fewer than two bars.
std::optional<TChannelRec> parseLine(QStringView line)
{
    QStringView rest = line;
    const std::optional<QStringView> name = cutField(rest);
    if (!name)
        return std::nullopt;
    const std::optional<QStringView> aliases = cutField(rest);
    if (!aliases)
        return std::nullopt;
    TChannelRec entry;
    entry.name = name->toString();
    entry.aliases = splitAliases(*aliases);
    for (QString *field : { &entry.group, &entry.logo, &entry.tvg }) {
        const std::optional<QStringView> piece = cutField(rest);
        if (!piece)
            break;
        *field = piece->toString();
    }
    entry.chnum = rest.toString();
    return entry;
}

} // namespace

ChannelSetsLoadResult ChannelSets::LoadChannelSets(const QString &fileName)
{
    *this = ChannelSets();
    ChannelSetsLoadResult result;
    if (!QFileInfo::exists(fileName))
        return result;
    QStringList lines;
    if (std::optional<FileError> error = LoadTextFile(fileName, &lines, std::nullopt)) {
        result.error = std::move(error);
        return result;
    }
    return LoadChannelSetsLines(lines);
}

ChannelSetsLoadResult ChannelSets::LoadChannelSetsLines(const QStringList &lines)
{
    *this = ChannelSets();
    ChannelSetsLoadResult result;
    for (const QString &text : lines) {
        const QStringView line = trimBlanks(text);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (std::optional<TChannelRec> entry = parseLine(line))
            append(std::move(*entry));
        else
            result.badLines.append(line.toString());
    }
    sortForLists(m_sortedNames);
    return result;
}

void ChannelSets::append(TChannelRec entry)
{
    const qsizetype index = m_entries.size();
    // Entries arrive in file order, so keeping the first index per key answers as a scan from the top.
    const auto claim = [this, index](const QString &key) { m_firstMatch.try_emplace(key, index); };
    const QString lowerName = entry.name.toLower();
    claim(lowerName);
    for (const QString &alias : std::as_const(entry.aliases))
        claim(alias);
    m_lowerNames.insert(lowerName);
    m_sortedNames.append(entry.name);
    m_entries.append(std::move(entry));
}

PChannelRec ChannelSets::FindChannel(const QString &name) const
{
    if (m_entries.isEmpty())
        return nullptr;
    const auto found = m_firstMatch.find(name.toLower());
    return found == m_firstMatch.end() ? nullptr : &m_entries.at(found->second);
}

QString badChannelLineWarning(const QString &line)
{
    return u"Строка настроек каналов:\r\n"_s + withVisibleControls(line) + u"\r\n"_s
        + u"имеет некорректный формат и будет пропущена..."_s;
}

QString channelSetsFileName(
    const QString &executableDir, const QString &configDir, const QStringList &dataDirs)
{
    const QString fileName = u"channels.dat"_s;
    const QString users = QDir(configDir).filePath(fileName);
    QStringList places { QDir(executableDir).filePath(fileName), users };
    for (const QString &dir : dataDirs)
        places.append(QDir(dir).filePath(fileName));
    for (const QString &place : places) {
        if (QFileInfo::exists(place))
            return place;
    }
    return users;
}

QString channelSetsFileName(const QString &executableDir)
{
    return channelSetsFileName(executableDir,
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
        QStandardPaths::standardLocations(QStandardPaths::AppDataLocation));
}

} // namespace kanaleya
