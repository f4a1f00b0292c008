/*
 * Supplies the shared frame of the options dialogs: tool-window flags, a done() that announces
 * closing before the close completes, and helpers that subclasses call while building their
 * layout. finishLayout() is the last step. It appends the confirm button, then walks the finished
 * layout to set the Tab order, then fixes the window's size, so any widget added after it is left
 * out of both the Tab chain and the size.
 */
#include "optionsdialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// The widgets of a layout and of the layouts inside it, in the order they are laid out.
void collectWidgets(const QLayout *layout, QList<QWidget *> &widgets)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        // Spacer items have neither a widget nor a layout and are skipped. Widgets placed inside
        // another widget's own layout, such as a group box's, are not reached.
        if (QWidget *widget = item->widget())
            widgets.append(widget);
        else if (const QLayout *inner = item->layout())
            collectWidgets(inner, widgets);
    }
}

} // namespace

OptionsDialog::OptionsDialog(const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(title);
}

void OptionsDialog::done(int result)
{
    // Emitted before QDialog::done, while the controls still hold their values and the dialog has
    // not been hidden yet.
    Q_EMIT closing();
    QDialog::done(result);
}

QCheckBox *OptionsDialog::createSwitch(QStringView name, QStringView caption)
{
    auto *box = new QCheckBox(caption.toString(), this);
    box->setObjectName(name.toString());
    return box;
}

QVBoxLayout *OptionsDialog::addIndentedBlock(QVBoxLayout *layout)
{
    auto *block = new QVBoxLayout;
    // Indicator width plus label spacing is where a check box's caption begins, measured in this
    // dialog's style.
    const int indent = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    block->setContentsMargins(indent, 0, 0, 0);
    layout->addLayout(block);
    return block;
}

void OptionsDialog::finishLayout(QVBoxLayout *layout, int designedWidth)
{
    auto *go = new QPushButton(u"Поехали"_s, this);
    go->setDefault(true);
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
    // Half a line of space separates the confirm button from the options above it.
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(go, 0, Qt::AlignHCenter);

    // The controls are created in the state file's order; Tab follows the layout instead.
    QList<QWidget *> widgets;
    collectWidgets(layout, widgets);
    QWidget *previous = nullptr;
    for (QWidget *widget : std::as_const(widgets)) {
        // Widgets that cannot take Tab focus, such as labels, are skipped, so the chain links only
        // focusable controls in layout order.
        if (!(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }

    const QMargins margins = layout->contentsMargins();
    // The strut keeps the content at least as wide as designedWidth minus the left and right
    // margins, so the window is never narrower than designedWidth. Wider content can still widen
    // it.
    layout->addStrut(designedWidth - margins.left() - margins.right());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace kanaleya
