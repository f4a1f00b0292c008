/*
 * Holds one fixed table of name, header caption and default width per column, and answers lookups
 * by ColumnId or by name from it.
 */
#include "columns.h"

#include <array>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

struct ColumnDef
{
    QStringView name;
    QStringView caption;
    int width;
};

// Entry c must describe ColumnId c, because every lookup indexes this array by the enum value.
constexpr std::array<ColumnDef, ColumnCount> columnDefs { {
    { u"GridViewID", u"", 0 },
    { u"GridViewGroup", u"Группа", 140 },
    { u"GridViewName", u"Название", 244 },
    { u"GridViewAddr", u"Адрес", 354 },
    { u"GridViewLogo", u"Лого", 150 },
    { u"GridViewTVG", u"tvg-name", 120 },
    { u"GridViewTVGShift", u"tvg-shift", 0 },
    { u"GridViewAspect", u"aspect-ratio", 0 },
    { u"GridViewLang", u"lang", 0 },
    { u"GridViewLangIdx", u"lang-idx", 0 },
    { u"GridViewPin", u"pin", 0 },
    { u"GridViewVolume", u"volume", 0 },
    { u"GridViewMono", u"mono", 0 },
    { u"GridViewTvNum", u"tv-number", 0 },
    { u"GridViewVlcOpt", u"vlcopt", 0 },
    { u"GridViewOther", u"прочее", 240 },
} };

} // namespace

QString columnName(ColumnId column)
{
    return columnDefs[column].name.toString();
}

// A linear scan with an exact, case-sensitive comparison against the stored names.
int columnFromName(QStringView name)
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (columnDefs[c].name == name)
            return c;
    }
    return -1;
}

QString columnCaption(ColumnId column)
{
    return columnDefs[column].caption.toString();
}

int columnDefaultWidth(ColumnId column)
{
    return columnDefs[column].width;
}

bool columnShownByDefault(ColumnId column)
{
    // The default comes from the column identity alone, not from this table.
    return column != GridViewID && column != GridViewOther;
}

} // namespace kanaleya
