#pragma once

#include <QDialog>

namespace kanaleya {

// The About dialog: the program's title over a read-only description, closed by its close box.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    // The description exactly as the dialog shows it, trailing spaces included.
    static QString aboutText();
};

} // namespace kanaleya
