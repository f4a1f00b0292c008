#pragma once

#include "model/columns.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

namespace kanaleya {

class TChannelTable;

// The enabled states of the grid's pop-up menu items. Until the menu first opens, all are enabled.
struct PopupMenuStates
{
    bool pmnuDel = true;
    bool pmnuSendTo = true;
    bool pmnuSetSel = true;
    bool pmnuInvSel = true;
    bool pmnuDelDup = true;
};

// What the pop-up menu shows when it opens. The two generated submenus are rebuilt only when rows are
// selected; otherwise they are absent here and the menu keeps its old ones, unreachable under their
// disabled items.
struct PopupMenuContents
{
    PopupMenuStates enabled;
    // "Отправить в группу": the distinct groups after "<Без групп>" and a separator.
    std::optional<QStringList> groups;
    // "Установить выделенному": the columns offered, in this order.
    std::optional<QList<ColumnId>> attributeColumns;
};

// The menu's states from the table's counts at this moment.
PopupMenuStates popupMenuStates(const TChannelTable &table);

// The columns "Установить выделенному" offers: the group, then every column from the place of
// GridViewTVG to that of GridViewVlcOpt in the current column order, hidden ones too. None when no row is
// focused.
QList<ColumnId> attributeColumns(const TChannelTable &table);

// The selected rows' records, in display order.
std::vector<int> selectedRecords(const TChannelTable &table);

// Writes the text into one column of the records, as text: the limits of the column's editor do not
// apply.
void setColumnText(
    TChannelTable &table, const std::vector<int> &records, ColumnId column, const QString &text);

// Records whose address repeats an earlier record's, in increasing order. The key of an address is the
// text without leading and trailing blanks and control characters, in lower case; an empty key is never
// a duplicate. Hidden rows count.
QList<int> findDuplicateRecords(const TChannelTable &table);

// The distinct group texts of all records (hidden ones included), letter case telling them apart, without
// texts that are empty or blank, in list order.
QStringList collectGroups(const TChannelTable &table);

// The first item of "Отправить в группу", which empties the group.
QString noGroupCaption();
// The input box of "Установить выделенному": its caption, and its prompt for a column.
QString attributeInputCaption();
QString attributeInputPrompt(ColumnId column);
// The confirmation before deleting rows.
QString deleteRowsQuestion();
// The duplicate check's question.
QString duplicatesQuestion();
// The report after deleting duplicates.
QString duplicatesDeletedMessage(int count);

} // namespace kanaleya
