/*
 * A status-bar panel that stores the file name with native separators and, on each paint, draws
 * the form shortenPath returns whose measured width fits the panel.
 */
#include "filenamepanel.h"

#include "edit/pathshortening.h"

#include <QDir>
#include <QPainter>

namespace kanaleya {

FileNamePanel::FileNamePanel(QWidget *parent)
    : QWidget(parent)
{
    setMinimumWidth(40);
}

void FileNamePanel::setFileName(const QString &fileName)
{
    m_fileName = QDir::toNativeSeparators(fileName);
    update();
}

QString FileNamePanel::shownText() const
{
    // The 4 pixels are the 2-pixel inset on each side that paintEvent applies to the text.
    const int room = contentsRect().width() - 4;
    const QFontMetrics metrics = fontMetrics();
    return shortenPath(m_fileName, QDir::separator(),
        [&](const QString &text) { return metrics.horizontalAdvance(text) <= room; });
}

void FileNamePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The clip keeps text that still does not fit, when shortening cannot make it fit, inside the
    // contents.
    painter.setClipRect(contentsRect());
    painter.drawText(contentsRect().adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace kanaleya
