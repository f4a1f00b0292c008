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

PopupMenuContents popupMenuContents(const TChannelTable &table)
{
    PopupMenuContents contents;
    const int selected = table.SelectedRowCount();
    contents.enabled.pmnuDel = selected >= 1;
    contents.enabled.pmnuSendTo = selected >= 1;
    contents.enabled.pmnuSetSel = selected >= 2;
    contents.enabled.pmnuInvSel = table.ViewRowCount() >= 1;
    contents.enabled.pmnuDelDup = table.RecordCount() >= 1;
    if (contents.enabled.pmnuSendTo) {
        contents.groups = collectGroups(table);
        contents.attributeColumns = attributeColumns(table);
    }
    return contents;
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
