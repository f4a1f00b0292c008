/*
 * Presents a filter tree for editing as a Qt item model whose rows are owned Item objects, and
 * every model index carries its Item pointer as the internal pointer. setTree copies a FilterNode
 * tree into Items: each node's children are split off into owned Item children that point back to
 * their parent. tree() rebuilds a FilterNode from those Items. addCondition, addGroup and
 * removeRow change the structure between the begin and end notifications Qt requires, then
 * re-announce a group's row when it gains its first member or loses its last. setData checks each
 * role's number against its enum's range before storing it.
 */
#include "filterbuildermodel.h"

#include <algorithm>

namespace kanaleya {

// One row of the tree. It owns its children through unique_ptr, so destroying an Item removes its
// whole subtree; parent points back up without owning.
struct FilterBuilderModel::Item
{
    FilterNode node; // the node's own fields; its members are the children below
    Item *parent = nullptr;
    std::vector<std::unique_ptr<Item>> children;

    // The position under the parent, found by a linear search over the parent's children. The root
    // answers 0, matching the one top-level row that index() hands out.
    int row() const
    {
        if (!parent)
            return 0;
        const auto found = std::find_if(parent->children.begin(), parent->children.end(),
            [this](const std::unique_ptr<Item> &child) { return child.get() == this; });
        return int(found - parent->children.begin());
    }

    // Groups from the root down to this one, both counted.
    int depth() const
    {
        // For example, the root gives 1 and a group directly inside it gives 2.
        int groups = 0;
        for (const Item *item = this; item; item = item->parent)
            ++groups;
        return groups;
    }
};

namespace {

// The trees come from the table's filter and from filter files, no deeper than maxFilterDepth.
std::unique_ptr<FilterBuilderModel::Item> itemFrom(const FilterNode &node, FilterBuilderModel::Item *parent)
{
    // Copies the node's own fields and then clears its child list, so members live only in the
    // Item children and the two copies cannot drift apart.
    auto item = std::make_unique<FilterBuilderModel::Item>();
    item->node = node;
    item->node.children.clear();
    item->parent = parent;
    for (const FilterNode &child : node.children)
        item->children.push_back(itemFrom(child, item.get()));
    return item;
}

// The reverse of itemFrom. The stored node has an empty child list because itemFrom cleared it, so
// appending the Items' children rebuilds it in row order.
FilterNode nodeFrom(const FilterBuilderModel::Item &item)
{
    FilterNode node = item.node;
    for (const auto &child : item.children)
        node.children.push_back(nodeFrom(*child));
    return node;
}

// The model always has a group at the top, so a new or cleared model starts as an empty AND group.
std::unique_ptr<FilterBuilderModel::Item> emptyRoot()
{
    auto root = std::make_unique<FilterBuilderModel::Item>();
    root->node = FilterNode::group(FilterGroupOperator::And);
    return root;
}

} // namespace

FilterBuilderModel::FilterBuilderModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(emptyRoot())
{ }

FilterBuilderModel::~FilterBuilderModel() = default;

void FilterBuilderModel::setTree(const FilterNode &root)
{
    beginResetModel();
    // A tree that is not a group, such as a lone condition, becomes the one member of a new AND
    // root, so the root row is always a group.
    m_root = root.isGroup() ? itemFrom(root, nullptr) : emptyRoot();
    if (!root.isGroup())
        m_root->children.push_back(itemFrom(root, m_root.get()));
    endResetModel();
}

FilterNode FilterBuilderModel::tree() const
{
    return nodeFrom(*m_root);
}

QModelIndex FilterBuilderModel::rootIndex() const
{
    return indexOf(m_root.get());
}

FilterBuilderModel::Item *FilterBuilderModel::itemAt(const QModelIndex &index) const
{
    // Every valid index was made by indexOf, so its internal pointer is an Item of this tree. An
    // invalid index maps to null, which callers read as the root or as nothing.
    return index.isValid() ? static_cast<Item *>(index.internalPointer()) : nullptr;
}

QModelIndex FilterBuilderModel::indexOf(const Item *item, int column) const
{
    // The row comes from row(), so an index's row always agrees with the child's current position,
    // even after siblings are removed.
    return createIndex(item->row(), column, const_cast<Item *>(item));
}

FilterBuilderModel::Item *FilterBuilderModel::groupFor(const QModelIndex &at) const
{
    Item *item = itemAt(at);
    if (!item)
        return m_root.get();
    // A condition's group is its parent. That parent is not null, because the root is always a
    // group.
    return item->node.isGroup() ? item : item->parent;
}

QModelIndex FilterBuilderModel::appendTo(Item *group, std::unique_ptr<Item> item)
{
    // The parent must be set before the push, because indexOf on the new child calls row(), which
    // reads parent.
    const int row = int(group->children.size());
    // beginInsertRows runs before children changes, so attached views still see the old count at
    // that point.
    beginInsertRows(indexOf(group), row, row);
    item->parent = group;
    group->children.push_back(std::move(item));
    endInsertRows();
    // An empty group's texts change with its first member.
    if (row == 0)
        Q_EMIT dataChanged(indexOf(group), indexOf(group, ValuesColumn));
    // Returns the new row's index in the subject column.
    return indexOf(group->children.back().get());
}

QModelIndex FilterBuilderModel::addCondition(const QModelIndex &at)
{
    auto item = std::make_unique<Item>();
    item->node = FilterNode::condition(GridViewGroup, FilterOperator::Equal, { QString() });
    return appendTo(groupFor(at), std::move(item));
}

bool FilterBuilderModel::canAddGroup(const QModelIndex &at) const
{
    // depth() counts the group itself, so a new group would sit at depth()+1. For example, with
    // the root at depth 1, a group can be added to the root while 2 stays within maxFilterDepth.
    return groupFor(at)->depth() < maxFilterDepth;
}

QModelIndex FilterBuilderModel::addGroup(const QModelIndex &at)
{
    // The check is repeated here, so a caller that skipped canAddGroup gets an invalid index and
    // no change.
    if (!canAddGroup(at))
        return {};
    auto item = std::make_unique<Item>();
    item->node = FilterNode::group(FilterGroupOperator::And);
    return appendTo(groupFor(at), std::move(item));
}

void FilterBuilderModel::removeRow(const QModelIndex &index)
{
    Item *item = itemAt(index);
    if (!item)
        return;
    // The root has no parent row to be removed from, so removing it resets the model to an empty
    // root instead.
    if (!item->parent) {
        clearAll();
        return;
    }
    Item *group = item->parent;
    // The row must be taken before the erase, and erasing the unique_ptr destroys the item with
    // all its descendants.
    const int row = item->row();
    beginRemoveRows(indexOf(group), row, row);
    group->children.erase(group->children.begin() + row);
    endRemoveRows();
    // Mirrors appendTo: a group that just lost its last member is re-announced across all three
    // columns.
    if (group->children.empty())
        Q_EMIT dataChanged(indexOf(group), indexOf(group, ValuesColumn));
}

void FilterBuilderModel::clearAll()
{
    beginResetModel();
    m_root = emptyRoot();
    endResetModel();
}

QModelIndex FilterBuilderModel::index(int row, int column, const QModelIndex &parent) const
{
    // Columns outside SubjectColumn..ValuesColumn are refused before any pointer is read.
    if (row < 0 || column < 0 || column > ValuesColumn)
        return {};
    if (!parent.isValid())
        return row == 0 ? indexOf(m_root.get(), column) : QModelIndex();
    const Item *group = itemAt(parent);
    // The size bound guards the vector access below. A parent index in any column works, since all
    // columns share one Item.
    if (row >= int(group->children.size()))
        return {};
    return indexOf(group->children[size_t(row)].get(), column);
}

QModelIndex FilterBuilderModel::parent(const QModelIndex &index) const
{
    const Item *item = itemAt(index);
    return item && item->parent ? indexOf(item->parent) : QModelIndex();
}

int FilterBuilderModel::rowCount(const QModelIndex &parent) const
{
    // The invisible top holds exactly the root row.
    if (!parent.isValid())
        return 1;
    // Only the first column has children, following Qt's tree convention, so views do not show a
    // subtree per column.
    if (parent.column() != SubjectColumn)
        return 0;
    return int(itemAt(parent)->children.size());
}

int FilterBuilderModel::columnCount(const QModelIndex &) const
{
    return ValuesColumn + 1;
}

QVariant FilterBuilderModel::data(const QModelIndex &index, int role) const
{
    const Item *item = itemAt(index);
    if (!item)
        return {};
    const FilterNode &node = item->node;
    // A role that does not apply to the row's kind gives an invalid QVariant.
    switch (role) {
    case IsGroupRole:
        return node.isGroup();
    case IsRootRole:
        return item->parent == nullptr;
    case GroupOperatorRole:
        return node.isGroup() ? QVariant(int(node.groupOperator)) : QVariant();
    case ColumnRole:
        return node.isGroup() ? QVariant() : QVariant(int(node.column));
    case OperatorRole:
        return node.isGroup() ? QVariant() : QVariant(int(node.op));
    case ValuesRole:
        return node.isGroup() ? QVariant() : QVariant(node.values);
    default:
        return {};
    }
}

bool FilterBuilderModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Item *item = itemAt(index);
    if (!item)
        return false;
    FilterNode &node = item->node;
    const int number = value.toInt();
    if (node.isGroup()) {
        // A group takes only its operator. Any other role, or a number outside
        // 0..FilterGroupOperatorCount-1, is refused without a signal.
        if (role != GroupOperatorRole || number < 0 || number >= FilterGroupOperatorCount)
            return false;
        node.groupOperator = FilterGroupOperator(number);
    } else if (role == ColumnRole) {
        // Both bounds are exclusive, so GridViewID and anything below it cannot be chosen as a
        // condition's column.
        if (number <= GridViewID || number >= ColumnCount)
            return false;
        node.column = ColumnId(number);
    } else if (role == OperatorRole) {
        if (number < 0 || number >= FilterOperatorCount)
            return false;
        node.op = FilterOperator(number);
        // A negative operandCount marks a list operator, whose values are left as they are. A
        // fixed count trims or pads with empty texts: for example, two values shrink to one for a
        // one-value operator and to none for a zero-value one.
        if (const int count = operandCount(node.op); count >= 0)
            node.values.resize(count);
    } else if (role == ValuesRole) {
        QStringList values = value.toStringList();
        // Values from the editor are fitted the same way, so a fixed-count operator always holds
        // exactly its count.
        if (const int count = operandCount(node.op); count >= 0)
            values.resize(count);
        node.values = values;
    } else {
        return false;
    }
    // The whole row, subject through values, is re-announced, since a new operator can change
    // every text in it.
    Q_EMIT dataChanged(indexOf(item), indexOf(item, ValuesColumn));
    return true;
}

Qt::ItemFlags FilterBuilderModel::flags(const QModelIndex &index) const
{
    const Item *item = itemAt(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A group's only editable cell is its operator in the subject column. A condition's value cell
    // is read-only just when its operator takes no operand.
    const bool editable = item->node.isGroup()
        ? index.column() == SubjectColumn
        : index.column() != ValuesColumn || operandCount(item->node.op) != 0;
    return editable ? flags | Qt::ItemIsEditable : flags;
}

} // namespace kanaleya
