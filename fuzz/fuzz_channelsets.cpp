// channels.dat: loading any content, then looking up each of its lines' first fields, as the rewrite of
// an import does.
#include "fuzzinput.h"
#include "model/textfile.h"
#include "reflist/channelsets.h"

using namespace kanaleya;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    DecodedText text;
    // With no encoding given, decodeFileContent chooses how to read the bytes, and the text comes
    // back either as UTF-8 or as UTF-16.
    decodeFileContent(input.rest().toByteArray(), std::nullopt, &text);
    const QStringList lines
        = text.isUtf8() ? splitLines(textFromUtf8(text.utf8())) : splitLines(text.utf16());
    ChannelSets sets;
    const ChannelSetsLoadResult result = sets.LoadChannelSetsLines(lines);
    for (const QString &line : lines) {
        const QString name = line.section(u'|', 0, 0).trimmed();
        const PChannelRec found = sets.FindChannel(name);
        // A channel found by name must carry that name, ignoring case, either as its own name or
        // among its aliases; anything else traps.
        if (found && found->name.toLower() != name.toLower() && !found->aliases.contains(name.toLower()))
            __builtin_trap();
        (void)sets.containsName(name);
        (void)badChannelLineWarning(line);
    }
    // Each line gives at most one channel set or one bad line, so together they can never
    // outnumber the lines.
    if (sets.chSets().size() + result.badLines.size() > lines.size())
        __builtin_trap();
    return 0;
}
