#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace kanaleya {

class TChannelTable;

// The bar under the grid while the list has a filter: a check box that switches the filter on and off,
// the filter as text (cut off with an ellipsis, whole in the tooltip), a button that opens the filter
// builder and one that removes the filter. It follows the table's filter, also through undo; what the
// user does goes out as requests.
class FilterPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FilterPanel(const TChannelTable &table, QWidget *parent = nullptr);

    QCheckBox *activeBox() const { return m_active; }
    // The filter's whole text, as the label shows it when it fits.
    const QString &text() const { return m_text; }

Q_SIGNALS:
    void activeToggled(bool active);
    void builderRequested();
    void clearRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void followFilter();
    void elide();

    const TChannelTable &m_table;
    QCheckBox *m_active;
    QLabel *m_label;
    QString m_text;
};

} // namespace kanaleya
