#pragma once

#include "edit/filterediting.h"
#include "model/columns.h"

#include <QFrame>

class QLineEdit;
class QTableView;

namespace kanaleya {

class FilterValueModel;
class TChannelTable;

// The drop-down of a column's header: a search field above the entries "(Все)", "(Условие)", "(Пустые)",
// "(Не пустые)" and the column's values, which the search narrows. A click or Enter picks an entry and
// closes the drop-down; Ctrl+click or Ctrl+Enter on a value adds it to the column's list and leaves the
// drop-down open for more. The values are a model over the core's list, so a column of a million values
// opens as fast as the list can be gathered.
class FilterDropDown : public QFrame
{
    Q_OBJECT

public:
    FilterDropDown(const TChannelTable &table, ColumnId column, QWidget *parent = nullptr);

    // Shows the drop-down under a header section given in global coordinates, its left edges on the
    // section's and at least as wide, kept on the section's screen as Qt's own pop-ups are: moved left
    // where it would run off the right edge, above the section where there is no room below it.
    void popup(const QRect &section);

    QLineEdit *searchField() const { return m_search; }
    QTableView *list() const { return m_list; }

Q_SIGNALS:
    void picked(ColumnId column, const HeaderPick &pick);
    // "(Условие)": the custom filter dialog for the column.
    void customFilterRequested(ColumnId column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(int row, bool add);

    ColumnId m_column;
    FilterValueModel *m_model;
    QLineEdit *m_search;
    QTableView *m_list;
    Qt::KeyboardModifiers m_pressModifiers;
};

} // namespace kanaleya
