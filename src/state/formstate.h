#pragma once

#include "gridlayoutstate.h"
#include "model/fileerror.h"
#include "xmldocument.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>

namespace kanaleya {

// What a save stores of one window; the file keeps one element per window, named by its class name.
struct WindowFormState
{
    QString className;
    bool resizable = false;
    bool normalState = true; // neither maximised nor minimised
    QRect geometry;
    QList<GridLayoutState> grids;
    QList<std::pair<QString, bool>> checkBoxes; // name, checked
    QList<std::pair<QString, int>> comboBoxes; // name, selected index or -1
};

// Writes the window's element and leaves the rest of the file as it is. Geometry is written only for a
// resizable window in the normal state, so a window closed while maximised keeps its earlier geometry.
// Grids, check boxes and combo boxes whose names cannot name an XML element are not stored. The file is
// written (atomically) only when the window's element changed. A file that is not well-formed XML is
// kept as "<fileName>.bad", replacing an older one, before the fresh file is written.
std::optional<FileError> SaveFormState(const QString &fileName, const WindowFormState &state);

// Geometry as stored: each value std::nullopt when missing or not an integer, and brought within
// ±storedCoordinateLimit (sizes within 0 and the limit), so that no sum of them overflows.
inline constexpr int storedCoordinateLimit = 16777215;

struct StoredGeometry
{
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;

    // The stored values in place of the current ones; a value not stored keeps the current one.
    QRect over(const QRect &current) const;
};

// The stored element of one window, read by control name.
class StoredFormState
{
public:
    StoredFormState(XmlDocument document, XmlDocument::NodeId window)
        : m_document(std::move(document))
        , m_window(window)
    { }

    StoredGeometry geometry() const;
    // std::nullopt when the window's element has no child of that name.
    std::optional<StoredGrid> grid(QStringView viewName) const;
    // The `state` text of a check box or combo box, empty when the attribute is missing; std::nullopt
    // when the window's element has no child of that name.
    std::optional<QString> controlState(QStringView controlName) const;

private:
    XmlDocument m_document;
    XmlDocument::NodeId m_window;
};

// std::nullopt when there is no file, the file is not well-formed XML or cannot be read, or it holds no
// element for the window; nothing is restored then.
std::optional<StoredFormState> RestoreFormState(const QString &fileName, const QString &className);

// A decimal integer: an optional sign and digits, nothing else.
std::optional<int> integerFromState(QStringView text);
// "True"/"False" in any letter case; a decimal number is checked when not 0; anything else is checked.
bool checkBoxStateChecked(QStringView state);
// The item to select: a decimal integer from -1 (no selection) to itemCount - 1. std::nullopt when the
// text is not an integer or lies outside the list; the caller keeps its current selection then, which for
// a freshly created dialog is the list's default.
std::optional<int> comboBoxIndex(QStringView state, int itemCount);

// A window placed beyond the primary screen comes back on it: a left edge below 0 or beyond the screen's
// width goes to 0, the top edge likewise with the height; a width greater than the screen's becomes three
// quarters of it, the height likewise.
QRect limitToScreen(const QRect &geometry, const QSize &screen);

// The executable's path with its extension replaced by ".cfg" (added when it has none). A program whose
// folder is not writable and holds no such file yet keeps the file in configDir instead, and so does one
// that lies in installDir, the system's folder of programs, even when that folder can be written (as root).
QString SettingsFileName(const QString &executablePath, const QString &configDir, const QString &installDir);
// The same for the running program, its per-user configuration folder and the folder it is installed to.
QString SettingsFileName();

} // namespace kanaleya
