#include "rowcommands.h"

#include "model/blanks.h"
#include "model/channeltable.h"
#include "model/listorder.h"
#include "model/texthash.h"

using namespace Qt::StringLiterals;

namespace kanaleya {

QList<int> findDuplicateRecords(const TChannelTable &table)
{
    QList<int> duplicates;
    TextSet seen;
    seen.reserve(size_t(table.RecordCount()));
    for (int record = 0; record < table.RecordCount(); ++record) {
        const QStringView address = trimBlanks(table.GetValue(record, GridViewAddr));
        if (address.isEmpty())
            continue;
        if (!seen.insert(address.toString().toLower()).second)
            duplicates.append(record);
    }
    return duplicates;
}

QStringList collectGroups(const TChannelTable &table)
{
    TextSet distinct;
    const QChar *previous = nullptr;
    for (int record = 0; record < table.RecordCount(); ++record) {
        const QString &group = table.GetValue(record, GridViewGroup);
        // Rows read from one playlist share their group strings: a string met just before is known.
        if (group.constData() == previous)
            continue;
        previous = group.constData();
        if (!trimBlanks(group).isEmpty())
            distinct.insert(group);
    }
    QStringList groups(distinct.begin(), distinct.end());
    sortForLists(groups);
    return groups;
}

QString duplicatesQuestion()
{
    return u"Обнаружены каналы с совпадающими адресами.\r\nХотите удалить дубликаты?\r\n"
           u"(будет удалено второе и последующие вхождения)"_s;
}

QString duplicatesDeletedMessage(int count)
{
    return u"Удалено дублей: "_s + QString::number(count);
}

} // namespace kanaleya
