#pragma once

#include "model/exportoptions.h"
#include "optionsdialog.h"

#include <array>

class QComboBox;
class QLabel;

namespace kanaleya {

// The export options dialog. Closing it without "Поехали" does not cancel the save: the caller reads
// options() after exec() whatever exec() returned. A dialog that is never shown still holds the options
// restored into it, which is how a save to the current file reads the kept choices. closing() is emitted
// on every close.
class TfrmExportSet : public OptionsDialog
{
    Q_OBJECT

public:
    explicit TfrmExportSet(QWidget *parent = nullptr);

    // A name list without a valid selection gives its attribute's default position.
    TExportOptions options() const;
    // A name choice that is no position in its list selects the list's default.
    void setOptions(const TExportOptions &options);

private:
    QCheckBox *switchFor(bool TExportOptions::*field) const;
    void updateAttributeRow(ExportAttribute attribute);

    // In the order of creation, which is the order of the state file.
    std::array<QCheckBox *, 14> m_switches {};
    std::array<QLabel *, ExportAttributeCount> m_attributeLabels {};
    std::array<QComboBox *, ExportAttributeCount> m_attributeLists {};
};

} // namespace kanaleya
