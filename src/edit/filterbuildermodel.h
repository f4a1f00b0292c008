#pragma once

#include "model/tablefilter.h"

#include <QAbstractItemModel>
#include <memory>

namespace kanaleya {

// The tree the filter builder edits, as an item model: the root group is the one top-level row, and every
// group has its members as child rows. What a row holds is given by the roles below; the texts shown are
// the builder window's business. Columns: the group's operator or the condition's column, then the
// condition's operator, then its values.
class FilterBuilderModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        IsGroupRole = Qt::UserRole + 1, // bool
        IsRootRole, // bool
        GroupOperatorRole, // int, a FilterGroupOperator
        ColumnRole, // int, a ColumnId
        OperatorRole, // int, a FilterOperator
        ValuesRole, // QStringList, as many values as the operator takes
    };
    enum Column { SubjectColumn, OperatorColumn, ValuesColumn };

    explicit FilterBuilderModel(QObject *parent = nullptr);
    ~FilterBuilderModel() override;

    void setTree(const FilterNode &root);
    // The tree as built; groups left empty are still in it.
    FilterNode tree() const;
    QModelIndex rootIndex() const;

    // A new row goes into the group at `at`, into the group of the condition at `at`, or into the root.
    // The new condition tests the group column for equality with an empty text. Returns the new row.
    QModelIndex addCondition(const QModelIndex &at);
    // An empty AND group; invalid when it would nest deeper than maxFilterDepth.
    QModelIndex addGroup(const QModelIndex &at);
    bool canAddGroup(const QModelIndex &at) const;
    // Removes the row with all it holds; the root row is emptied instead.
    void removeRow(const QModelIndex &index);
    void clearAll();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Sets GroupOperatorRole of a group, ColumnRole, OperatorRole or ValuesRole of a condition. A new
    // operator keeps the values it can use and leaves the others empty.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    struct Item;

private:
    Item *itemAt(const QModelIndex &index) const;
    QModelIndex indexOf(const Item *item, int column = SubjectColumn) const;
    Item *groupFor(const QModelIndex &at) const;
    QModelIndex appendTo(Item *group, std::unique_ptr<Item> item);

    std::unique_ptr<Item> m_root;
};

} // namespace kanaleya
