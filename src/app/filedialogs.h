#pragma once

#include <QFileDialog>

class QComboBox;

namespace kanaleya {

// Qt's own file dialog with a list of encodings under its file types.
class EncodingFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    EncodingFileDialog(QWidget *parent, const QString &title, const QStringList &encodings, int encoding);

    int encoding() const;

private:
    QComboBox *m_encodings;
};

} // namespace kanaleya
