#include "gridtexts.h"

#include <QHash>
#include <cstring>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

const QHash<QString, QString> &replacements()
{
    static const QHash<QString, QString> table {
        { u"Click here to show/hide/move columns"_s, u"Кликните для настройки показа/скрытия колонок"_s },
        { u"<No data to display>"_s, u"<нет данных>"_s },
        { u"&Yes"_s, u"Да"_s },
        { u"&No"_s, u"Нет"_s },
    };
    return table;
}

} // namespace

GridTexts::GridTexts(QObject *parent)
    : QTranslator(parent)
{ }

// Only the grid's own texts and the standard buttons' labels are ours; everything else goes on to Qt's
// translation.
QString GridTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText
        || (std::strcmp(context, "GridTexts") != 0 && std::strcmp(context, "QPlatformTheme") != 0))
        return QString();
    return replacements().value(QString::fromUtf8(sourceText));
}

} // namespace kanaleya
