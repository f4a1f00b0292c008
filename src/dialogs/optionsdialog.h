#pragma once

#include <QDialog>
#include <QStringView>

class QCheckBox;
class QVBoxLayout;

namespace kanaleya {

// One check box of an options dialog: its control name, its caption and the option it edits.
template<typename Options> struct OptionSwitch
{
    QStringView name;
    QStringView caption;
    bool Options::*field;
};

// The frame shared by the import and export options dialogs: a fixed-size tool window without a Cancel
// button. "Поехали" accepts; the close box and Esc reject. Every way of closing passes through done(),
// which emits closing() first, so the owner can store the dialog's state whichever way it was closed.
// The state walker finds the dialog's check boxes and combo boxes among its direct children, in the order
// they were created, so subclasses create them with the dialog as parent in the order of the state file
// and let the layout decide where they appear and the order Tab visits them in.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    void done(int result) override;

Q_SIGNALS:
    void closing();

protected:
    OptionsDialog(const QString &title, QWidget *parent);

    QCheckBox *createSwitch(QStringView name, QStringView caption);
    // Indents a block so that it lines up with the caption of the check box above it.
    QVBoxLayout *addIndentedBlock(QVBoxLayout *layout);
    // Ends the layout with the confirm button, makes Tab follow the layout, and freezes the window at the
    // size its content needs, but no narrower than the designed width.
    void finishLayout(QVBoxLayout *layout, int designedWidth);
};

} // namespace kanaleya
