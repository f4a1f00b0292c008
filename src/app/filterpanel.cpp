/*
 * Builds the bar that shows the table's filter: a clear button, the on/off check box, the filter's
 * text in a label that takes the spare width, and the builder button, laid out in that order. The
 * panel only reads the table; clicks on its three controls go out as signals. Each filterChanged
 * from the table runs followFilter, which rebuilds the text, syncs the box and label with whether
 * the filter is on, and hides the panel while the filter is empty. The label shows that text cut
 * to its current width, so elide runs again on each resize.
 */
#include "filterpanel.h"

#include "dialogs/gridtexts.h"
#include "edit/filtertext.h"
#include "iconresources.h"
#include "model/channeltable.h"
#include "model/fileerror.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kanaleya {

FilterPanel::FilterPanel(const TChannelTable &table, QWidget *parent)
    : QWidget(parent)
    , m_table(table)
    , m_active(new QCheckBox(this))
    , m_label(new QLabel(this))
{
    initIconResources();
    setObjectName(u"FilterPanel"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 2, 1);
    layout->setSpacing(4);
    m_active->setObjectName(u"filterActive"_s);
    m_label->setObjectName(u"filterText"_s);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setMinimumWidth(0);
    // The Ignored horizontal policy lets the label shrink below its text's width, so a long filter
    // never widens the window; the text is elided instead.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const auto button = [this, layout](const QString &icon, const QString &hint) {
        auto *toolButton = new QToolButton(this);
        toolButton->setObjectName(icon);
        toolButton->setIcon(QIcon(u":/icons/%1.svg"_s.arg(icon)));
        toolButton->setIconSize(QSize(14, 14));
        toolButton->setAutoRaise(true);
        toolButton->setToolTip(hint);
        layout->addWidget(toolButton);
        return toolButton;
    };
    QToolButton *clear = button(
        u"clearfilter"_s, QCoreApplication::translate(filterBuilderTexts, "Clear &All").remove(u'&'));
    layout->addWidget(m_active);
    layout->addWidget(m_label, 1);
    QToolButton *builder
        = button(u"filter"_s, QCoreApplication::translate(filterBuilderTexts, "Filter builder"));
    // clicked, not toggled: the setChecked in followFilter does not emit clicked, so syncing the
    // box from the table sends no request back.
    connect(m_active, &QCheckBox::clicked, this, &FilterPanel::activeToggled);
    connect(builder, &QToolButton::clicked, this, &FilterPanel::builderRequested);
    connect(clear, &QToolButton::clicked, this, &FilterPanel::clearRequested);
    connect(&table, &TChannelTable::filterChanged, this, &FilterPanel::followFilter);
    // Run once here so that a table that already has a filter shows it at once.
    followFilter();
}

void FilterPanel::followFilter()
{
    // One line whatever the values hold: line breaks and other controls show as \xNN.
    m_text = withVisibleControls(filterText(m_table.filter().root()));
    m_active->setChecked(m_table.isFilterActive());
    // The tooltip holds the whole text, escaped by convertFromPlainText so that nothing in the
    // values is read as markup.
    m_label->setToolTip(Qt::convertFromPlainText(m_text));
    m_label->setEnabled(m_table.isFilterActive());
    elide();
    setVisible(!m_table.filter().isEmpty());
}

void FilterPanel::elide()
{
    m_label->setText(m_label->fontMetrics().elidedText(m_text, Qt::ElideRight, m_label->width()));
}

void FilterPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elide();
}

} // namespace kanaleya
