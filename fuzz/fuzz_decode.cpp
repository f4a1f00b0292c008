// Decoding a file's content with each choice of the open dialog's encoding list, and splitting it into
// lines.
#include "fuzzinput.h"
#include "model/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const std::optional<kanaleya::TextEncoding> encoding
        = kanaleya::openDialogEncoding(input.choice(kanaleya::openDialogEncodingCaptions().size()));
    kanaleya::DecodedText text;
    kanaleya::decodeFileContent(input.rest().toByteArray(), encoding, &text);
    const QStringList lines = text.isUtf8() ? kanaleya::splitLines(kanaleya::textFromUtf8(text.utf8()))
                                            : kanaleya::splitLines(text.utf16());
    for (const QString &line : lines) {
        if (line.contains(u'\n') || line.contains(u'\r'))
            __builtin_trap();
    }
    return 0;
}
