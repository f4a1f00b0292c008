/*
 * Measures the title in the window's font made bold, then adds six title-bar heights as room for
 * the bar's buttons.
 */
#include "windowtitle.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

namespace kanaleya {

int widthForTitle(const QWidget *window)
{
    QFont titleFont = window->font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(window->windowTitle())
        + 6 * window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

} // namespace kanaleya
