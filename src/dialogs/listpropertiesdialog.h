#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kanaleya {

// "Свойства листа": the attributes of the list's #EXTM3U line, one on a line, to read and edit. OK
// accepts; Cancel, Esc and the close box leave them as they were.
class ListPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    ListPropertiesDialog(const QString &attributes, QWidget *parent = nullptr);

    // What the box holds, on one line, as the list keeps its attributes.
    QString attributes() const;
    QPlainTextEdit *editor() const { return m_editor; }

private:
    QPlainTextEdit *m_editor;
};

} // namespace kanaleya
