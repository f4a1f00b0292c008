#pragma once

#include "model/tablefilter.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeView;

namespace kanaleya {

class FilterBuilderModel;
class Prompts;

// "Редактор фильтров": the filter's whole tree of groups (И, ИЛИ, НЕ И, НЕ ИЛИ) and conditions on any
// column with any operator. Rows are added to the selected group (or the selected condition's group),
// removed, cleared; the tree is opened from and saved to .flt files. Применить and OK hand the tree on;
// the window makes it the filter.
class FilterBuilderDialog : public QDialog
{
    Q_OBJECT

public:
    FilterBuilderDialog(const FilterNode &root, Prompts &prompts, QWidget *parent = nullptr);
    ~FilterBuilderDialog() override;

    FilterBuilderModel *model() const { return m_model; }
    QTreeView *tree() const { return m_tree; }

    void addCondition();
    void addGroup();
    void removeRow();
    void clearAll();
    void openFile();
    void saveFile();
    void apply();

    void accept() override;

Q_SIGNALS:
    void applied(const FilterNode &root);

private:
    void updateStates();

    Prompts &m_prompts;
    FilterBuilderModel *m_model;
    QTreeView *m_tree;
    QLabel *m_emptyHint;
    QPushButton *m_addGroup;
    QPushButton *m_remove;
};

} // namespace kanaleya
