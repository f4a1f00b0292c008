#pragma once

#include "model/importoptions.h"
#include "optionsdialog.h"

#include <array>

namespace kanaleya {

// The import options dialog. exec() returns Accepted only for "Поехали"; any other close means that nothing
// is imported. closing() is emitted on every close.
class TfrmImportSet : public OptionsDialog
{
    Q_OBJECT

public:
    explicit TfrmImportSet(QWidget *parent = nullptr);

    TImportOptions options() const;
    void setOptions(const TImportOptions &options);

private:
    QCheckBox *switchFor(bool TImportOptions::*field) const;
    void updateReformatSwitches();

    // In the order of creation, which is the order of the state file.
    std::array<QCheckBox *, 20> m_switches {};
};

} // namespace kanaleya
