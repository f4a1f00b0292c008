#pragma once

#include "model/channeltable.h"

#include <QStringList>

// Rows by the names the tests give them.

// The first record with that name.
inline int recordNamed(const kanaleya::TChannelTable &table, const QString &name)
{
    for (int record = 0; record < table.RecordCount(); ++record) {
        if (table.GetValue(record, kanaleya::GridViewName) == name)
            return record;
    }
    qFatal("no record %s", qPrintable(name));
}

// The names of the selected rows, in display order.
inline QStringList selectedNames(const kanaleya::TChannelTable &table)
{
    QStringList names;
    for (int n = 0; n < table.SelectedRowCount(); ++n)
        names.append(table.GetValue(table.SelectedRecordIndex(n), kanaleya::GridViewName));
    return names;
}

// The name of the focused row; empty when no row is focused.
inline QString focusedName(const kanaleya::TChannelTable &table)
{
    const int record = table.focusedRecordIndex();
    return record < 0 ? QString() : table.GetValue(record, kanaleya::GridViewName);
}
