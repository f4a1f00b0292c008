#pragma once

#include <QStringList>

namespace kanaleya {

// The attributes whose written name is picked from a fixed list.
enum class ExportAttribute { Group, Logo, EPG, EPGshift, Aspect, Lang, LangIdx, Pin };
inline constexpr int ExportAttributeCount = 8;

// The export switches and name choices, named after the export dialog's controls. A name choice is a
// position in its attribute's list of names (exportAttributeNames).
struct TExportOptions
{
    bool expGroup = true;
    int attrGroup = 0;
    bool expLogo = true;
    int attrLogo = 0;
    bool expEPG = true;
    int attrEPG = 0;
    bool expEPGshift = true;
    int attrEPGshift = 1;
    bool expAspect = true;
    int attrAspect = 0;
    bool expLang = true;
    int attrLang = 0;
    bool expLangIdx = true;
    int attrLangIdx = 0;
    bool expPin = true;
    int attrPin = 0;
    bool expVolume = true;
    bool expMono = true;
    bool expTvNum = true;
    bool expVlcOpt = true;
    // Write GridViewOther and the list's #EXTM3U attributes; without them nothing is written anyway.
    bool expOther = true;
    // Also write attributes and lines whose value is empty.
    bool expEmpty = false;

    friend bool operator==(const TExportOptions &, const TExportOptions &) = default;
};

// The names offered for an attribute, in list order. The group's last entry, "#EXTGRP", stands for a
// separate "#EXTGRP:" line instead of an attribute.
QStringList exportAttributeNames(ExportAttribute attribute);
int exportAttributeDefault(ExportAttribute attribute);
// The name choice field that belongs to an attribute, for code that treats the eight lists alike.
int TExportOptions::*exportAttributeChoice(ExportAttribute attribute);
// The name written for an attribute. A choice that is no position in the list means the list's default:
// kept options may have been edited by hand.
QString exportAttributeName(const TExportOptions &options, ExportAttribute attribute);

} // namespace kanaleya
