#pragma once

namespace kanaleya {

// The import switches, named after the import dialog's check boxes; all on by default but impOther.
struct TImportOptions
{
    bool impGroup = true;
    bool impLogo = true;
    bool impEPG = true;
    bool impEPGShift = true;
    bool impRation = true;
    bool impLang = true;
    bool impLangIdx = true;
    bool impPin = true;
    bool impVolume = true;
    bool impMono = true;
    bool impTvNum = true;
    bool impVlcOpt = true;
    // Rewrite from the reference list; the five sub-switches count only while impReformat is on.
    bool impReformat = true;
    bool impReformatName = true;
    bool impReformatGroup = true;
    bool impReformatLogo = true;
    bool impReformatEPG = true;
    bool impReformatCHNUM = true;
    // Run the duplicate check after reading.
    bool impChkDup = true;
    // Keep what the columns do not hold: the entries' other attributes and directive lines in
    // GridViewOther, the #EXTM3U line's attributes with the list. Off, as it changes what a save writes.
    bool impOther = false;

    friend bool operator==(const TImportOptions &, const TImportOptions &) = default;
};

} // namespace kanaleya
