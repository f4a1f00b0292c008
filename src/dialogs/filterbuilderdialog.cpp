/*
 * Edits a FilterNode tree in a tree view. A FilterBuilderModel holds the rows, the BuilderTexts
 * proxy turns their roles into display texts, and BuilderDelegate supplies combo boxes or line
 * editors that write back into those roles. The row buttons call the model at the current index,
 * mapped from proxy to source first. updateStates re-enables the buttons after each insert,
 * removal, reset or change of current row. Filters load from and save to .flt files through the
 * prompts, and Apply and OK emit applied with the model's tree, OK then closing the dialog.
 */
#include "filterbuilderdialog.h"

#include "edit/filterbuildermodel.h"
#include "edit/filterfile.h"
#include "edit/filtertext.h"
#include "edit/prompts.h"
#include "gridtexts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

using Model = FilterBuilderModel;

QString builderText(const char *key)
{
    // Lookups use the filterBuilderTexts context, and some keys pack two parts separated by '|'.
    return QCoreApplication::translate(filterBuilderTexts, key);
}

// A two-part text "short|hint": the hint, or the one part there is.
QString hintOf(const char *key)
{
    // section(-1) takes the last part: "Open|Opens an existing filter" gives "Opens an existing
    // filter", and a text without '|' comes back whole.
    return builderText(key).section(u'|', -1);
}

bool isGroup(const QModelIndex &index)
{
    return index.data(Model::IsGroupRole).toBool();
}

FilterOperator operatorOf(const QModelIndex &index)
{
    return FilterOperator(index.data(Model::OperatorRole).toInt());
}

QString valuesText(const QModelIndex &index)
{
    const QStringList values = index.data(Model::ValuesRole).toStringList();
    // The operand count picks the format: 0 shows nothing, 2 joins two quoted values with the
    // translated "and", -1 is a list in parentheses, and any other count shows the first value
    // quoted.
    switch (operandCount(operatorOf(index))) {
    case 0:
        return {};
    case 2:
        return quotedFilterValue(values.value(0)) + u' '
            + QCoreApplication::translate(filterOperatorTexts, "and") + u' '
            + quotedFilterValue(values.value(1));
    case -1:
        return u'(' + filterValueListText(values) + u')';
    default:
        return quotedFilterValue(values.value(0));
    }
}

// The texts of the builder's rows, from what the rows hold.
class BuilderTexts : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Every other role, including the ones the delegate reads and writes, passes through to
        // the source model unchanged.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return QIdentityProxyModel::data(index, role);
        const QString text = displayText(index);
        // An empty text yields no tooltip at all rather than an empty one.
        return role == Qt::ToolTipRole && text.isEmpty() ? QVariant() : QVariant(text);
    }

private:
    QString displayText(const QModelIndex &index) const
    {
        if (isGroup(index)) {
            const bool root = index.data(Model::IsRootRole).toBool();
            // Children are counted from the row's subject-column sibling, whichever column is
            // being drawn.
            const bool empty = rowCount(index.siblingAtColumn(Model::SubjectColumn)) == 0;
            switch (index.column()) {
            case Model::SubjectColumn: {
                const QString op
                    = groupOperatorCaption(FilterGroupOperator(index.data(Model::GroupOperatorRole).toInt()));
                // The root group shows the <root> caption and two spaces before its operator.
                return root ? builderText("<root>") + u"  "_s + op : op;
            }
            case Model::OperatorColumn:
                // A group's operator column tells whether it has children; its values column stays
                // blank.
                return empty ? builderText("<empty>") : builderText("applies to the following conditions");
            default:
                return {};
            }
        }
        // Condition rows show the column caption, the operator caption and the formatted values.
        switch (index.column()) {
        case Model::SubjectColumn:
            return columnCaption(ColumnId(index.data(Model::ColumnRole).toInt()));
        case Model::OperatorColumn:
            return operatorCaption(operatorOf(index));
        default:
            return valuesText(index);
        }
    }
};

// Two values joined by "и", for "между" and "не между".
class ValuePairEditor : public QWidget
{
public:
    explicit ValuePairEditor(QWidget *parent)
        : QWidget(parent)
        , low(new QLineEdit(this))
        , high(new QLineEdit(this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(low);
        layout->addWidget(new QLabel(QCoreApplication::translate(filterOperatorTexts, "and"), this));
        layout->addWidget(high);
        // Focus given to the editor goes to the first field.
        setFocusProxy(low);
    }

    QLineEdit *low;
    QLineEdit *high;
};

// Editors for the builder's rows: lists of operators and columns, and the values as the operator takes
// them (a list as quoted values separated by commas, as the filter's text writes it).
class BuilderDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // Both non-value columns get a combo box; for a group, either column lists the group
        // operators.
        if (index.column() != Model::ValuesColumn) {
            auto *box = new QComboBox(parent);
            if (isGroup(index)) {
                for (int op = 0; op < FilterGroupOperatorCount; ++op)
                    box->addItem(groupOperatorCaption(FilterGroupOperator(op)), op);
            } else if (index.column() == Model::SubjectColumn) {
                // Columns offered run from GridViewGroup up to, but not including, ColumnCount.
                for (int column = GridViewGroup; column < ColumnCount; ++column)
                    box->addItem(columnCaption(ColumnId(column)), column);
            } else {
                for (int op = 0; op < FilterOperatorCount; ++op)
                    box->addItem(operatorCaption(FilterOperator(op)), op);
            }
            // A pick is stored at once, as the grid's lists store theirs.
            connect(box, &QComboBox::activated, box, [this, box] {
                // createEditor is const while commitData and closeEditor are non-const signals,
                // hence the casts; committing on activated stores a pick without leaving the
                // editor first.
                Q_EMIT const_cast<BuilderDelegate *>(this)->commitData(box);
                Q_EMIT const_cast<BuilderDelegate *>(this)->closeEditor(box);
            });
            return box;
        }
        // The editor kind is fixed by the operator at creation: a two-value operator gets the
        // paired fields, and any other count gets one line, which holds the quoted list for list
        // operators.
        if (operandCount(operatorOf(index)) == 2)
            return new ValuePairEditor(parent);
        return new QLineEdit(parent);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QStringList values = index.data(Model::ValuesRole).toStringList();
        // Editors are told apart by type, and ValuePairEditor is tested with dynamic_cast because
        // it declares no Q_OBJECT, which qobject_cast needs.
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // findData matches the stored number against each item's data; a number not in the
            // list gives -1 and leaves no selection.
            box->setCurrentIndex(box->findData(index.data(roleOf(index)).toInt()));
        } else if (auto *pair = dynamic_cast<ValuePairEditor *>(editor)) {
            pair->low->setText(values.value(0));
            pair->high->setText(values.value(1));
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(
                operandCount(operatorOf(index)) < 0 ? filterValueListText(values) : values.value(0));
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The item data, not the index, is stored under the role that roleOf picks.
            model->setData(index, box->currentData(), roleOf(index));
        } else if (auto *pair = dynamic_cast<ValuePairEditor *>(editor)) {
            // Both fields are stored together as a two-element list, low value first.
            model->setData(index, QStringList { pair->low->text(), pair->high->text() }, Model::ValuesRole);
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // A list that does not read as quoted values keeps the values it had.
            if (operandCount(operatorOf(index)) >= 0)
                model->setData(index, QStringList { line->text() }, Model::ValuesRole);
            else if (const std::optional<QStringList> list = parseFilterValueList(line->text()))
                model->setData(index, *list, Model::ValuesRole);
        }
    }

private:
    static int roleOf(const QModelIndex &index)
    {
        if (isGroup(index))
            return Model::GroupOperatorRole;
        // Conditions keep their column in ColumnRole and their operator in OperatorRole; groups
        // keep only GroupOperatorRole, whichever column is edited.
        return index.column() == Model::SubjectColumn ? Model::ColumnRole : Model::OperatorRole;
    }
};

} // namespace

FilterBuilderDialog::FilterBuilderDialog(const FilterNode &root, Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_prompts(prompts)
    , m_model(new FilterBuilderModel(this))
    , m_tree(new QTreeView(this))
    , m_emptyHint(new QLabel(builderText("press the button to add a new condition"), this))
{
    setObjectName(u"FilterBuilderDialog"_s);
    setWindowTitle(builderText("Filter builder"));
    // The model holds the tree before the proxy and view are attached.
    m_model->setTree(root);
    auto *texts = new BuilderTexts(this);
    texts->setSourceModel(m_model);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(builderText("Filter"), this));
    m_tree->setObjectName(u"filterTree"_s);
    m_tree->setModel(texts);
    // The delegate is parented to the tree, so it lives as long as the view.
    m_tree->setItemDelegate(new BuilderDelegate(m_tree));
    m_tree->header()->hide();
    m_tree->header()->setStretchLastSection(true);
    // AnyKeyPressed lets typing on a selected cell open its editor.
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    // This expandAll covers the starting tree; later resets repeat it through the modelReset
    // connection below.
    m_tree->expandAll();
    const QFontMetrics metrics = fontMetrics();
    m_tree->setColumnWidth(Model::SubjectColumn, metrics.averageCharWidth() * 24);
    m_tree->setColumnWidth(Model::OperatorColumn,
        metrics.horizontalAdvance(builderText("applies to the following conditions"))
            + metrics.averageCharWidth() * 4);
    // Sizes follow the font: with an average character width of 7 pixels the tree is at least 770
    // pixels wide.
    m_tree->setMinimumSize(metrics.averageCharWidth() * 110, metrics.height() * 16);
    // New rows show at once, inside their open group.
    connect(texts, &QAbstractItemModel::rowsInserted, m_tree, [this](const QModelIndex &parent, int first) {
        // The proxy's signal gives proxy indexes, which the view uses directly; the first new row
        // becomes current and is expanded in case it is a group.
        m_tree->expand(parent);
        const QModelIndex added = m_tree->model()->index(first, 0, parent);
        m_tree->expand(added);
        m_tree->setCurrentIndex(added);
    });
    connect(texts, &QAbstractItemModel::modelReset, m_tree, &QTreeView::expandAll);
    layout->addWidget(m_tree, 1);
    m_emptyHint->setEnabled(false);
    layout->addWidget(m_emptyHint);

    auto *rows = new QHBoxLayout;
    const auto button
        = [this, rows](const char *key, const QString &name, void (FilterBuilderDialog::*slot)()) {
              // Ampersands are stripped from the translated captions, so the buttons carry no
              // mnemonic.
              auto *pushButton = new QPushButton(builderText(key).remove(u'&'), this);
              pushButton->setObjectName(name);
              // With autoDefault off, Enter goes to the dialog's OK button rather than to the row
              // button last focused.
              pushButton->setAutoDefault(false);
              connect(pushButton, &QPushButton::clicked, this, slot);
              rows->addWidget(pushButton);
              return pushButton;
          };
    button("Add &Condition", u"addCondition"_s, &FilterBuilderDialog::addCondition);
    m_addGroup = button("Add &Group", u"addGroup"_s, &FilterBuilderDialog::addGroup);
    m_remove = button("&Remove Row", u"removeRow"_s, &FilterBuilderDialog::removeRow);
    button("Clear &All", u"clearAll"_s, &FilterBuilderDialog::clearAll);
    rows->addStretch();
    button("&Open...", u"openFile"_s, &FilterBuilderDialog::openFile)
        ->setToolTip(hintOf("Open|Opens an existing filter"));
    button("&Save As...", u"saveFile"_s, &FilterBuilderDialog::saveFile)
        ->setToolTip(hintOf("Save As|Saves the active filter with a new name"));
    layout->addLayout(rows);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(builderText("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(builderText("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *applyButton = buttons->addButton(builderText("&Apply"), QDialogButtonBox::ApplyRole);
    applyButton->setObjectName(u"apply"_s);
    connect(applyButton, &QPushButton::clicked, this, &FilterBuilderDialog::apply);
    connect(buttons, &QDialogButtonBox::accepted, this, &FilterBuilderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FilterBuilderDialog::reject);
    layout->addWidget(buttons);

    // The source model's changes and the view's moves of the current row all lead to updateStates,
    // keeping the buttons in step.
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(m_model, signal, this, &FilterBuilderDialog::updateStates);
    connect(m_model, &QAbstractItemModel::modelReset, this, &FilterBuilderDialog::updateStates);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &FilterBuilderDialog::updateStates);
    // Row 0 of the top level starts as current if it exists; on an empty tree the index is invalid
    // and Remove stays disabled.
    m_tree->setCurrentIndex(m_tree->model()->index(0, 0));
    updateStates();
}

FilterBuilderDialog::~FilterBuilderDialog() = default;

void FilterBuilderDialog::updateStates()
{
    const QModelIndex current = m_tree->currentIndex();
    // The view's model is the BuilderTexts proxy set in the constructor, so the cast holds and
    // mapToSource yields the model's own index.
    const auto *texts = static_cast<QIdentityProxyModel *>(m_tree->model());
    m_addGroup->setEnabled(m_model->canAddGroup(texts->mapToSource(current)));
    m_remove->setEnabled(current.isValid());
    // The hint shows only while the root has no children.
    m_emptyHint->setVisible(m_model->rowCount(m_model->rootIndex()) == 0);
}

void FilterBuilderDialog::addCondition()
{
    const auto *texts = static_cast<QIdentityProxyModel *>(m_tree->model());
    // The current index is passed even when invalid; the model decides where the new row goes.
    m_model->addCondition(texts->mapToSource(m_tree->currentIndex()));
}

void FilterBuilderDialog::addGroup()
{
    const auto *texts = static_cast<QIdentityProxyModel *>(m_tree->model());
    m_model->addGroup(texts->mapToSource(m_tree->currentIndex()));
}

void FilterBuilderDialog::removeRow()
{
    const auto *texts = static_cast<QIdentityProxyModel *>(m_tree->model());
    m_model->removeRow(texts->mapToSource(m_tree->currentIndex()));
}

void FilterBuilderDialog::clearAll()
{
    m_model->clearAll();
}

// A file that makes no filter leaves the tree as it was.
void FilterBuilderDialog::openFile()
{
    // Only the part before '|' is the file-type filter, such as "Filters (*.flt)".
    const QString filter = builderText("Filters (*.flt)|*.flt").section(u'|', 0, 0);
    const std::optional<QString> file = m_prompts.chooseFilterFile(
        { false, builderText("Open an existing filter"), filter, builderText("flt"), QString() });
    if (!file)
        return;
    const FilterFileResult read = readFilterFile(*file);
    if (read.error) {
        // The message names the file with its control characters made visible, then gives the
        // reader's reason.
        m_prompts.error(u"%1\n«%2»:\n%3"_s.arg(
            builderText("Can't build filter from source"), withVisibleControls(*file), read.error->reason));
        return;
    }
    m_model->setTree(read.root);
}

void FilterBuilderDialog::saveFile()
{
    const QString filter = builderText("Filters (*.flt)|*.flt").section(u'|', 0, 0);
    const std::optional<QString> file
        = m_prompts.chooseFilterFile({ true, builderText("Save the active filter to file"), filter,
            builderText("flt"), builderText("untitled.flt") });
    if (!file)
        return;
    // The file gets the model's tree as it stands, whether or not it has been applied.
    if (const std::optional<FileError> error = writeFilterFile(*file, m_model->tree()))
        m_prompts.error(error->writeMessage());
}

void FilterBuilderDialog::apply()
{
    // Emits the current tree and leaves the dialog open.
    Q_EMIT applied(m_model->tree());
}

void FilterBuilderDialog::accept()
{
    // OK emits applied first, so the last edits reach listeners even when Apply was never pressed.
    apply();
    QDialog::accept();
}

} // namespace kanaleya
