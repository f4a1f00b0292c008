/*
 * Builds a fixed-size dialog with two condition rows, each an operator combo box and up to two
 * value fields, joined by AND/OR radio buttons. The constructor fills each row from the current
 * CustomFilter through addRow, which keeps the fields in step with the operator through
 * showValuesOf. On OK, accept reads both rows with conditionOf and passes them with the column to
 * customFilterConditions. It then either stores the nodes and closes, or warns through the prompts
 * and stays open.
 */
#include "customfilterdialog.h"

#include "edit/prompts.h"
#include "gridtexts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

QString customText(const char *key)
{
    // Lookups use the customFilterTexts context, so each key is the source text of a caption.
    return QCoreApplication::translate(customFilterTexts, key);
}

// "Use" + space + wildcard + space + hint, as the grid builds it.
QString wildcardHint(QChar wildcard, const char *hint)
{
    return customText("Use") + u' ' + wildcard + u' ' + customText(hint);
}

} // namespace

CustomFilterDialog::CustomFilterDialog(
    ColumnId column, const CustomFilter &current, Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_column(column)
    , m_prompts(prompts)
{
    setObjectName(u"CustomFilterDialog"_s);
    setWindowTitle(customText("Custom Filter"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(customText("Show rows where:"), this));
    auto *caption = new QLabel(columnCaption(column), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);

    auto *rows = new QGridLayout;
    layout->addLayout(rows);
    m_first = addRow(rows, 0, current.first);
    m_first.op->setObjectName(u"firstOperator"_s);
    m_first.value->setObjectName(u"firstValue"_s);
    m_first.secondValue->setObjectName(u"firstSecondValue"_s);
    auto *joins = new QHBoxLayout;
    // Both radio buttons share this dialog as parent, so QRadioButton's auto-exclusivity keeps
    // only one checked; orJoined picks the one that starts checked.
    m_and = new QRadioButton(customText("AND"), this);
    m_or = new QRadioButton(customText("OR"), this);
    m_and->setObjectName(u"joinAnd"_s);
    m_or->setObjectName(u"joinOr"_s);
    (current.orJoined ? m_or : m_and)->setChecked(true);
    joins->addSpacing(20);
    joins->addWidget(m_and);
    joins->addWidget(m_or);
    joins->addStretch();
    rows->addLayout(joins, 1, 0, 1, 4);
    m_second = addRow(rows, 2, current.second);
    m_second.op->setObjectName(u"secondOperator"_s);
    m_second.value->setObjectName(u"secondValue"_s);
    m_second.secondValue->setObjectName(u"secondSecondValue"_s);
    // Only the two value columns stretch; the combo box and the joiner label keep their natural
    // width.
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(3, 1);

    layout->addSpacing(8);
    for (const auto &[wildcard, hint] : { std::pair { u'_', "to represent any single character" },
             std::pair { u'%', "to represent any series of characters" } }) {
        auto *label = new QLabel(wildcardHint(QChar(wildcard), hint), this);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QCoreApplication::translate(filterBuilderTexts, "OK"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(
        QCoreApplication::translate(filterBuilderTexts, "Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomFilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CustomFilterDialog::reject);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it resizes itself as the second
    // fields show or hide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CustomFilterDialog::ConditionRow CustomFilterDialog::addRow(
    QGridLayout *rows, int gridRow, const CustomCondition &condition)
{
    ConditionRow row { new QComboBox(this), new QLineEdit(this), new QLabel(this), new QLineEdit(this) };
    // The empty first entry carries -1, which showValuesOf and conditionOf both read as an unused
    // row.
    row.op->addItem(QString(), -1);
    for (const FilterOperator op : customFilterOperators())
        row.op->addItem(operatorCaption(op), int(op));
    // A condition without an operator selects the empty entry at index 0.
    row.op->setCurrentIndex(condition.op ? row.op->findData(int(*condition.op)) : 0);
    // value() gives an empty string past the end of the list, so a condition with fewer values
    // leaves the extra fields blank.
    row.value->setText(condition.values.value(0));
    row.joiner->setText(QCoreApplication::translate(filterOperatorTexts, "and"));
    row.secondValue->setText(condition.values.value(1));
    for (QLineEdit *field : { row.value, row.secondValue })
        field->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    rows->addWidget(row.op, gridRow, 0);
    rows->addWidget(row.value, gridRow, 1);
    rows->addWidget(row.joiner, gridRow, 2);
    rows->addWidget(row.secondValue, gridRow, 3);
    // The lambda copies the struct of widget pointers, so it stays usable after addRow returns the
    // row by value.
    connect(row.op, &QComboBox::currentIndexChanged, this, [this, row] { showValuesOf(row); });
    showValuesOf(row);
    return row;
}

// Value fields for the values the operator takes: none, one, or two joined by "и".
void CustomFilterDialog::showValuesOf(const ConditionRow &row)
{
    const int op = row.op->currentData().toInt();
    // The empty choice counts as one operand, so its first field stays visible but disabled. An
    // operator with count 2 enables the field and shows the joiner and second field.
    const int count = op < 0 ? 1 : operandCount(FilterOperator(op));
    row.value->setEnabled(op >= 0 && count > 0);
    row.joiner->setVisible(count == 2);
    row.secondValue->setVisible(count == 2);
}

CustomCondition CustomFilterDialog::conditionOf(const ConditionRow &row) const
{
    const int op = row.op->currentData().toInt();
    if (op < 0)
        return {};
    // Both field texts are passed, whatever the operator's operand count.
    return { FilterOperator(op), { row.value->text(), row.secondValue->text() } };
}

void CustomFilterDialog::accept()
{
    CustomFilter chosen { conditionOf(m_first), conditionOf(m_second), m_or->isChecked() };
    // std::nullopt means the rows make no valid conditions, such as an operator without its value;
    // returning early keeps the dialog open.
    std::optional<std::vector<FilterNode>> conditions = customFilterConditions(m_column, chosen);
    if (!conditions) {
        m_prompts.warn(customText("Invalid value"));
        return;
    }
    // Only a passing check replaces m_conditions, so conditions() holds what the dialog was last
    // accepted with.
    m_conditions = std::move(*conditions);
    QDialog::accept();
}

} // namespace kanaleya
