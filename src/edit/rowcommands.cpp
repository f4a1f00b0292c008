#include "rowcommands.h"

#include "edit/groupcollector.h"
#include "model/blanks.h"
#include "model/channeltable.h"
#include "model/texthash.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// The key of an address for the duplicate check: in lower case, written into key so that the common
// plain-ASCII address costs no allocation.
void addressKey(QStringView address, QString &key)
{
    const bool ascii
        = std::all_of(address.begin(), address.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        key = address.toString().toLower();
        return;
    }
    key.resize(address.size());
    QChar *out = key.data();
    for (const QChar c : address)
        *out++ = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 0x20) : c;
}

} // namespace

QList<int> findDuplicateRecords(const TChannelTable &table)
{
    // Each key is hashed once, and sorting the hashes brings equal keys together: a set with a node per
    // row spends most of its time missing the cache on a large list. Records whose hashes meet are then
    // told apart by their keys; the hash is keyed, so only equal keys meet in practice.
    struct Hashed
    {
        quint64 hash;
        int record;
    };
    std::vector<Hashed> hashed;
    hashed.reserve(size_t(table.RecordCount()));
    QString key;
    table.forEachValue(GridViewAddr, [&](qsizetype record, QStringView text) {
        const QStringView address = trimBlanks(text);
        if (address.isEmpty())
            return;
        addressKey(address, key);
        hashed.push_back({ quint64(TextHash()(key)), int(record) });
    });
    std::sort(hashed.begin(), hashed.end(), [](const Hashed &a, const Hashed &b) {
        return a.hash != b.hash ? a.hash < b.hash : a.record < b.record;
    });

    QList<int> duplicates;
    QStringList kept; // the distinct keys of one run of equal hashes, each with its first record
    for (size_t begin = 0; begin < hashed.size();) {
        size_t end = begin + 1;
        while (end < hashed.size() && hashed[end].hash == hashed[begin].hash)
            ++end;
        if (end - begin > 1) {
            kept.clear();
            for (size_t i = begin; i < end; ++i) {
                addressKey(trimBlanks(table.record(hashed[i].record).value(GridViewAddr)), key);
                if (kept.contains(key))
                    duplicates.append(hashed[i].record);
                else
                    kept.append(key);
            }
        }
        begin = end;
    }
    std::sort(duplicates.begin(), duplicates.end());
    return duplicates;
}

QStringList collectGroups(const TChannelTable &table)
{
    return GroupCollector().collect(table);
}

PopupMenuStates popupMenuStates(const TChannelTable &table)
{
    const int selected = table.SelectedRowCount();
    PopupMenuStates states;
    states.pmnuDel = selected >= 1;
    states.pmnuSendTo = selected >= 1;
    states.pmnuSetSel = selected >= 2;
    states.pmnuInvSel = table.ViewRowCount() >= 1;
    states.pmnuDelDup = table.RecordCount() >= 1;
    return states;
}

QList<ColumnId> attributeColumns(const TChannelTable &table)
{
    if (table.FocusedRowIndex() < 0)
        return {};
    QList<ColumnId> columns { GridViewGroup };
    // The identity column is never offered, wherever it stands.
    for (int index = table.column(GridViewTVG).index; index <= table.column(GridViewVlcOpt).index; ++index) {
        if (table.columnAtIndex(index) != GridViewID)
            columns.append(table.columnAtIndex(index));
    }
    return columns;
}

std::vector<int> selectedRecords(const TChannelTable &table)
{
    std::vector<int> records(size_t(table.SelectedRowCount()));
    for (size_t n = 0; n < records.size(); ++n)
        records[n] = table.SelectedRecordIndex(int(n));
    return records;
}

void setColumnText(
    TChannelTable &table, const std::vector<int> &records, ColumnId column, const QString &text)
{
    // The batch holds the view, so the records stay the rows they were even when the text moves them.
    const TChannelTable::Batch batch(&table);
    for (const int record : records)
        table.SetValue(record, column, text);
}

QString noGroupCaption()
{
    return u"<Без групп>"_s;
}

QString attributeInputCaption()
{
    return u"Назначение атрибута группе..."_s;
}

QString attributeInputPrompt(ColumnId column)
{
    return columnCaption(column) + u" = "_s;
}

QString deleteRowsQuestion()
{
    return u"Вы уверены, что хотите удалить выделенные записи?"_s;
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
