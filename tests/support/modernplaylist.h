#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

// A deterministic generator of playlists as modern IPTV players read them: an #EXTM3U line with
// programme-guide and catch-up attributes, entries with catch-up, provider and player attributes beside
// the ones the columns hold, and #KODIPROP, #EXTHTTP, #EXTVLCOPT and other directive lines between the
// #EXTINF line and the address. Values hold commas, equals signs and Cyrillic text; some attributes are
// unquoted or empty. Names hold no comma, the attributes the columns hold are spelt as the export writes
// them by default (tvg-name only beside tvg-id, which the column takes first), and no #EXTGRP line appears,
// so that reading with the other content kept and saving with the default export options keeps every
// attribute and directive line as written.
class ModernPlaylist
{
public:
    explicit ModernPlaylist(quint32 seed)
        : m_random(seed)
    { }

    QByteArray generate(int entries)
    {
        using namespace Qt::StringLiterals;
        QStringList lines { header() };
        for (int i = 0; i < entries; ++i)
            appendEntry(i, lines);
        return (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
    }

private:
    int below(int n) { return int(m_random.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template<typename T> const T &pick(const QList<T> &list) { return list[below(int(list.size()))]; }

    QString header()
    {
        using namespace Qt::StringLiterals;
        static const QList<std::pair<QString, QString>> candidates {
            { u"url-tvg"_s, u"\"http://epg.example.net/guide.xml.gz,http://epg.example.org/e.xml\""_s },
            { u"x-tvg-url"_s, u"\"http://epg.example.net/guide.xml.gz\""_s },
            { u"tvg-shift"_s, u"\"+3\""_s },
            { u"catchup"_s, u"\"append\""_s },
            { u"catchup-days"_s, u"\"7\""_s },
            { u"catchup-source"_s, u"\"?utc={utc}&lutc={lutc}\""_s },
            { u"refresh"_s, u"\"3600\""_s },
            { u"m3uautoload"_s, u"1"_s },
            { u"cache"_s, u"500"_s },
            { u"max-conn"_s, u"\"2\""_s },
        };
        QStringList attributes;
        for (const auto &[name, value] : candidates) {
            if (chance(60))
                attributes.append(name + u'=' + value);
        }
        return attributes.isEmpty() ? u"#EXTM3U"_s : u"#EXTM3U "_s + attributes.join(u' ');
    }

    void appendEntry(int index, QStringList &lines)
    {
        using namespace Qt::StringLiterals;
        static const QStringList names { u"Первый канал"_s, u"Россия 24"_s, u"Матч! Арена"_s,
            u"Discovery Channel"_s, u"Eurosport 1"_s, u"Кинохит HD"_s, u"Nat Geo Wild"_s, u"Мир"_s };
        static const QStringList groups { u"Новости"_s, u"Спорт"_s, u"Кино"_s, u"Documentary"_s,
            u"Дети / Мультфильмы"_s };
        const QString name = pick(names) + u' ' + QString::number(index);
        const QString slug = u"ch"_s + QString::number(index);

        QStringList attributes;
        // What the columns hold, spelt as the export writes it.
        const bool hasId = chance(90);
        if (hasId)
            attributes.append(u"tvg-id=\"%1.ru\""_s.arg(slug));
        if (chance(85))
            attributes.append(u"tvg-logo=\"https://logo.example.net/%1.png?size=64&v=2\""_s.arg(slug));
        if (chance(90))
            attributes.append(u"group-title=\"%1\""_s.arg(pick(groups)));
        if (chance(15))
            attributes.append(u"tvg-shift=\"%1\""_s.arg(below(7) - 3));
        if (chance(5))
            attributes.append(u"tv-number=\"%1\""_s.arg(index + 1));
        appendOtherAttributes(name, slug, hasId, attributes);
        if (chance(20))
            std::shuffle(attributes.begin(), attributes.end(), m_random);
        lines.append(u"#EXTINF:-1 "_s + attributes.join(u' ') + u',' + name);

        appendOtherDirectives(lines);
        if (chance(10))
            lines.append(u"#EXTVLCOPT:http-user-agent=Mozilla/5.0 (SMART-TV; Linux; Tizen 5.0)"_s);
        if (chance(2))
            lines.append(QString());
        lines.append(chance(40) ? u"udp://@239.1.%1.%2:1234"_s.arg(index / 250 % 256).arg(index % 250 + 1)
                                : u"https://cdn.example.com/live/%1/index.m3u8?token=%2"_s.arg(slug).arg(
                                    m_random.generate(), 8, 16, QLatin1Char('0')));
    }

    void appendOtherAttributes(const QString &name, const QString &slug, bool hasId, QStringList &attributes)
    {
        using namespace Qt::StringLiterals;
        if (hasId && chance(60))
            attributes.append(u"tvg-name=\"%1\""_s.arg(QString(name).replace(u' ', u'_')));
        if (chance(30))
            attributes.append(
                chance(50) ? u"tvg-chno=\"%1\""_s.arg(below(999) + 1) : u"tvg-chno=%1"_s.arg(below(999) + 1));
        if (chance(35)) {
            attributes.append(u"catchup=\"%1\""_s.arg(
                pick(QStringList { u"default"_s, u"shift"_s, u"append"_s, u"flussonic"_s })));
            attributes.append(u"catchup-days=\"%1\""_s.arg(pick(QStringList { u"1"_s, u"3"_s, u"7"_s })));
            if (chance(60))
                attributes.append(
                    u"catchup-source=\"http://arch.example.net/%1/{utc}-{duration},{offset}.ts?a=1&b=2\""_s
                        .arg(slug));
        }
        if (chance(10))
            attributes.append(u"tvg-rec=\"3\""_s);
        if (chance(15)) {
            attributes.append(u"provider=\"Пример ТВ\""_s);
            attributes.append(u"provider-type=\"iptv\""_s);
            attributes.append(u"provider-logo=\"https://provider.example.net/logo.png\""_s);
        }
        if (chance(8))
            attributes.append(u"user-agent=\"Lavf/58.76.100\""_s);
        if (chance(5))
            attributes.append(u"http-referrer=\"https://player.example.net/?a=b\""_s);
        if (chance(5))
            attributes.append(u"radio=true"_s);
        if (chance(5))
            attributes.append(u"tvg-logo-small=\"\""_s);
    }

    void appendOtherDirectives(QStringList &lines)
    {
        using namespace Qt::StringLiterals;
        if (chance(15)) {
            lines.append(u"#KODIPROP:inputstream=inputstream.adaptive"_s);
            lines.append(u"#KODIPROP:inputstream.adaptive.manifest_type=mpd"_s);
            if (chance(50))
                lines.append(u"#KODIPROP:inputstream.adaptive.license_type=clearkey"_s);
        }
        if (chance(10))
            lines.append(
                u"#EXTHTTP:{\"User-Agent\":\"OTT Navigator/1.6.9.4\",\"Referer\":\"https://tv.example.net/\"}"_s);
        if (chance(10))
            lines.append(u"#EXTVLCOPT:http-referrer=http://tv.example.net/player/"_s);
        if (chance(3))
            lines.append(u"#EXTVLCOPT:network-caching=1000"_s);
        if (chance(3))
            lines.append(u"#EXT-X-DISCONTINUITY"_s);
        if (chance(3))
            lines.append(u"#EXTIMG:https://img.example.net/poster.jpg"_s);
    }

    QRandomGenerator m_random;
};
