// kanaleya-cli's argument parser: arguments separated by NUL bytes.
#include "cli/clioptions.h"
#include "fuzzinput.h"

using namespace kanaleya;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    QStringList arguments;
    for (const QByteArrayView argument : QByteArray(input.rest().toByteArray()).split('\0'))
        arguments.append(QString::fromUtf8(argument));
    const CliParseResult parsed = parseCliArguments(arguments);
    // Every problem is reported, and a successful parse names a playlist unless only asking for help.
    if (parsed.error.isEmpty() && parsed.options.playlists.isEmpty() && !parsed.options.help
        && !parsed.options.version)
        __builtin_trap();
    return 0;
}
