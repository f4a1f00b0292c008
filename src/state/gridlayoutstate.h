#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kanaleya {

class TChannelTable;

// A grid view's columns as a save writes them: every column but the identity one, in position order.
struct GridLayoutState
{
    struct Column
    {
        QString name;
        int index = 0; // position in the full column list, the identity column counted
        int width = 0;
    };

    QString viewName;
    QList<Column> columns;
};

// One `Column` element as read, attribute texts unparsed: std::nullopt when the attribute is missing.
struct StoredColumn
{
    QString name;
    std::optional<QString> index;
    std::optional<QString> width;
    std::optional<QString> sortOrder;
    std::optional<QString> sortIndex;
};

// The view's `Column` elements in document order.
using StoredGrid = QList<StoredColumn>;

GridLayoutState gridLayoutOf(const QString &viewName, const TChannelTable &table);

// Applies the columns in order: a column moves to its index, then takes its width, then its sort order and
// (only with a sort order) its sort rank. A column without a name, naming no column or naming the identity
// column is skipped; a missing attribute keeps that property. A value that is not an integer, a negative
// width or a sort order other than 0, 1, 2 abandons the rest and returns false; what was applied stays.
// An index or sort rank beyond the ends goes to the nearest end; a width above storedCoordinateLimit
// becomes that limit.
bool RestoreGridLayout(const StoredGrid &grid, TChannelTable &table);

} // namespace kanaleya
