#pragma once

#include <QString>

namespace kanaleya {

// A file that could not be read or written: which one, and the system's reason.
struct FileError
{
    QString fileName;
    QString reason;

    QString readMessage() const;
    QString writeMessage() const;
};

// Text from a file or from the command line as a message shows it: control characters (U+0000–U+001F,
// U+007F–U+009F) written as \xNN, so that none reaches a terminal or a message box as a control.
QString withVisibleControls(QStringView text);

} // namespace kanaleya
