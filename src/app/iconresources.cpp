#include "iconresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initIconsQrc()
{
    Q_INIT_RESOURCE(icons);
}

namespace kanaleya {

void initIconResources()
{
    static const bool done = (initIconsQrc(), true);
    Q_UNUSED(done);
}

QIcon applicationIcon()
{
    initIconResources();
    return QIcon(QStringLiteral(":/icons/kanaleya.svg"));
}

} // namespace kanaleya
