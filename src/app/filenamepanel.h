#pragma once

#include <QWidget>

namespace kanaleya {

// The status bar's last panel: the current file name, shortened from the left to fit its width.
class FileNamePanel : public QWidget
{
    Q_OBJECT

public:
    explicit FileNamePanel(QWidget *parent = nullptr);

    void setFileName(const QString &fileName);
    const QString &fileName() const { return m_fileName; }
    // What the panel draws at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_fileName;
};

} // namespace kanaleya
