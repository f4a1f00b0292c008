#pragma once

#include "edit/filterediting.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kanaleya {

class Prompts;

// "Пользовательский фильтр": two conditions on one column, joined by И or ИЛИ. It shows what the column's
// conditions are when they fit in two rows; OK with a chosen operator that lacks its value says
// "Недопустимое значение" and keeps the dialog open.
class CustomFilterDialog : public QDialog
{
    Q_OBJECT

public:
    CustomFilterDialog(
        ColumnId column, const CustomFilter &current, Prompts &prompts, QWidget *parent = nullptr);

    // The column's conditions the dialog was accepted with; none when both rows are empty.
    const std::vector<FilterNode> &conditions() const { return m_conditions; }

    void accept() override;

private:
    struct ConditionRow
    {
        QComboBox *op = nullptr;
        QLineEdit *value = nullptr;
        QLabel *joiner = nullptr; // "и" before the second value of "между"
        QLineEdit *secondValue = nullptr;
    };

    ConditionRow addRow(QGridLayout *rows, int gridRow, const CustomCondition &condition);
    void showValuesOf(const ConditionRow &row);
    CustomCondition conditionOf(const ConditionRow &row) const;

    ColumnId m_column;
    Prompts &m_prompts;
    ConditionRow m_first;
    ConditionRow m_second;
    QRadioButton *m_and = nullptr;
    QRadioButton *m_or = nullptr;
    std::vector<FilterNode> m_conditions;
};

} // namespace kanaleya
