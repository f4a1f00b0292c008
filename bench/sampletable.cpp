/*
 * Fills a channel table with pseudo-random rows drawn from a fixed seed, so every run builds the
 * same rows in the same order. Each row gets a name from eight names, five suffixes and a number
 * below 1000, one of 30 groups, and, with even odds, a multicast UDP address or an HTTP address.
 * The logo address is built from the row index, so every logo differs. About one row in three also
 * gets an EPG id and a channel number.
 */
#include "sampletable.h"

#include "model/channeltable.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace kanaleya;

void fillSampleTable(TChannelTable &table, int rows)
{
    // Every later row depends on the order of the bounded() calls below, so adding, removing or
    // reordering a draw changes all rows after it.
    QRandomGenerator random(20240601);
    const QStringList names { u"Первый канал"_s, u"Россия 24"_s, u"Discovery Channel"_s, u"Матч! Арена"_s,
        u"National Geographic"_s, u"Кино, сериалы"_s, u"Eurosport 1"_s, u"ТНТ"_s };
    const QStringList suffixes { QString(), u" HD"_s, u" +2"_s, u" (резерв)"_s, u" orig"_s };
    table.BeginUpdate();
    for (int i = 0; i < rows; ++i) {
        Row row;
        row.setValue(GridViewName,
            names[random.bounded(names.size())] + suffixes[random.bounded(suffixes.size())] + u' '
                + QString::number(random.bounded(1000)));
        row.setValue(GridViewGroup, u"Группа %1"_s.arg(random.bounded(30)));
        if (random.bounded(2) == 0) {
            // The port is 1234 plus a draw below 5000, so it falls in 1234 to 6233.
            row.setValue(GridViewAddr,
                u"udp://@239.%1.%2.%3:%4"_s.arg(random.bounded(256))
                    .arg(random.bounded(256))
                    .arg(random.bounded(256))
                    .arg(1234 + random.bounded(5000)));
        } else {
            row.setValue(GridViewAddr,
                u"http://iptv%1.example.net:8080/live/u%2/%3.ts"_s.arg(random.bounded(9))
                    .arg(random.bounded(100))
                    .arg(random.bounded(100000)));
        }
        row.setValue(GridViewLogo, u"http://logo.example.net/%1.png"_s.arg(i));
        if (random.bounded(3) == 0) {
            row.setValue(GridViewTVG, u"ch%1.ru"_s.arg(random.bounded(5000)));
            row.setValue(GridViewTvNum, QString::number(random.bounded(999)));
        }
        table.appendRow(std::move(row));
    }
    table.EndUpdate();
}
