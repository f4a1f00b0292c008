// The form-state file: reading any content, what the restore reads of it, and the file written back,
// which must read as what was written.
#include "fuzzinput.h"
#include "model/channeltable.h"
#include "state/formstate.h"
#include "state/gridlayoutstate.h"
#include "state/xmldocument.h"

using namespace Qt::StringLiterals;
using namespace kanaleya;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<XmlDocument> document = XmlDocument::parse(QByteArrayView(data, qsizetype(size)));
    if (!document)
        return 0;
    // Writing must reach a fixed point: the bytes written from a parsed document have to parse
    // again and write the very same bytes.
    const QByteArray written = document->toUtf8();
    const std::optional<XmlDocument> again = XmlDocument::parse(written);
    if (!again || again->toUtf8() != written)
        __builtin_trap();

    const XmlDocument::NodeId root = document->root();
    // A document without a root element has nothing more to restore.
    if (root == XmlDocument::none)
        return 0;
    // Each child element of the root is read as one window's stored state.
    for (const XmlDocument::NodeId window : document->childElements(root)) {
        // The geometry is applied over a normal rectangle and over an empty one, then limited to a
        // 1920×1080 screen; the results are thrown away, so only a crash or a sanitizer report
        // counts.
        const StoredFormState stored(*document, window);
        (void)stored.geometry().over(QRect(0, 0, 800, 600));
        (void)limitToScreen(stored.geometry().over(QRect()), QSize(1920, 1080));
        // A stored grid layout is restored into an empty table.
        if (const std::optional<StoredGrid> grid = stored.grid(u"GridView")) {
            TChannelTable table;
            RestoreGridLayout(*grid, table);
        }
        // Each stored control state is read both as a check box state and as a combo box index.
        for (const QString &control : { u"impGroup"_s, u"attrGroup"_s }) {
            if (const std::optional<QString> state = stored.controlState(control)) {
                (void)checkBoxStateChecked(*state);
                (void)comboBoxIndex(*state, 3);
            }
        }
    }
    return 0;
}
