/*
 * Ties each ExportAttribute to its name-choice field in TExportOptions, its default position and
 * its list of candidate names, through one static table built on first use. Every public function
 * here reads that table.
 */
#include "exportoptions.h"

#include <array>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

struct AttributeList
{
    // Pointer to the int field in TExportOptions that holds this attribute's chosen position.
    int TExportOptions::*choice;
    int defaultPosition;
    QStringList names;
};

const AttributeList &attributeList(ExportAttribute attribute)
{
    // Entries follow ExportAttribute order because lookup indexes by the enum value. The EPGshift
    // default of 1 matches attrEPGshift's initial value.
    static const std::array<AttributeList, ExportAttributeCount> lists { {
        { &TExportOptions::attrGroup, 0, { u"group-title"_s, u"group"_s, u"#EXTGRP"_s } },
        { &TExportOptions::attrLogo, 0, { u"tvg-logo"_s } },
        { &TExportOptions::attrEPG, 0, { u"tvg-id"_s, u"tvg-name"_s, u"epg-id"_s, u"epg_id"_s, u"epgid"_s } },
        { &TExportOptions::attrEPGshift, 1, { u"tzshift"_s, u"tvg-shift"_s, u"epg-shift"_s, u"offset"_s } },
        { &TExportOptions::attrAspect, 0, { u"ratio"_s, u"aspect"_s, u"aspect-ratio"_s } },
        { &TExportOptions::attrLang, 0, { u"lang"_s, u"audiolang"_s } },
        { &TExportOptions::attrLangIdx, 0, { u"lang_idx"_s, u"audiotrack"_s, u"audio-track"_s } },
        { &TExportOptions::attrPin, 0, { u"pincode"_s, u"restrict"_s, u"restricted"_s } },
    } };
    return lists[size_t(attribute)];
}

} // namespace

QStringList exportAttributeNames(ExportAttribute attribute)
{
    return attributeList(attribute).names;
}

int exportAttributeDefault(ExportAttribute attribute)
{
    return attributeList(attribute).defaultPosition;
}

int TExportOptions::*exportAttributeChoice(ExportAttribute attribute)
{
    return attributeList(attribute).choice;
}

QString exportAttributeName(const TExportOptions &options, ExportAttribute attribute)
{
    const AttributeList &list = attributeList(attribute);
    // Reads the chosen position through the member pointer, so one code path serves all eight
    // attributes.
    const int position = options.*list.choice;
    // Example: attrLogo set to 3 with a one-name list falls back to position 0, which gives
    // "tvg-logo".
    if (position >= 0 && position < list.names.size())
        return list.names.at(position);
    return list.names.at(list.defaultPosition);
}

} // namespace kanaleya
