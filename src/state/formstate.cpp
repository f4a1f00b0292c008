/*
 * Keeps each window's geometry, grid columns and check box and combo box states in one XML
 * settings file that all windows share, under an element named by the window's class.
 * SaveFormState rereads the file and rewrites only that window's element through writeState. It
 * writes the file back only when the element's text changed. RestoreFormState parses the file into
 * a StoredFormState, which owns the document and answers geometry, grid and control queries for
 * one window. The parsing helpers check stored text before use, and SettingsFileName chooses
 * between the executable's folder and the per-user configuration folder.
 */
#include "formstate.h"

#include "appinfo.h"
#include "model/inputfile.h"
#include "model/outputfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// The program's own file holds a few kilobytes.
constexpr qint64 maxSettingsFileBytes = 1 << 20;

// An empty document with no error and broken false means there is no file. An error means the file
// exists but could not be read, and saving then stops.
struct SettingsFile
{
    XmlDocument document;
    bool broken = false; // present but not well-formed XML, beyond the reader's limits or not a file
    std::optional<FileError> error;
};

// Every call reads the file afresh, so that elements other windows saved earlier in the run are kept.
SettingsFile readSettings(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return {};
    InputFile input = readInputFile(fileName, maxSettingsFileBytes, false);
    // A refused file counts as broken, so saving sets it aside instead of overwriting it.
    if (input.refused)
        return { {}, true, {} };
    if (input.error)
        return { {}, false, std::move(input.error) };
    // Unparsable content also leaves an empty document, on which SaveFormState builds a fresh
    // root.
    std::optional<XmlDocument> document = XmlDocument::parse(input.bytes);
    if (!document)
        return { {}, true, {} };
    return { std::move(*document), false, {} };
}

// The user may want what the broken file held; it is set aside rather than overwritten.
std::optional<FileError> keepBrokenFile(const QString &fileName)
{
    // An older .bad is removed first, since QFile::rename does not replace an existing file.
    QFile older(fileName + u".bad"_s);
    if (older.exists() && !older.remove())
        return FileError { older.fileName(), older.errorString() };
    QFile broken(fileName);
    if (!broken.rename(older.fileName()))
        return FileError { fileName, broken.errorString() };
    return std::nullopt;
}

std::optional<FileError> writeSettings(const QString &fileName, const QByteArray &bytes)
{
    // The per-user folder of an installed program may not exist yet; a failure shows when opening.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // Only open and commit report failures; the result of write itself is not checked.
    OutputFile file(fileName);
    if (auto error = file.open())
        return error;
    file.write(bytes);
    return file.commit();
}

void writeState(XmlDocument &document, XmlDocument::NodeId window, const WindowFormState &state)
{
    if (state.resizable && state.normalState) {
        document.setAttribute(window, u"left"_s, QString::number(state.geometry.left()));
        document.setAttribute(window, u"top"_s, QString::number(state.geometry.top()));
        document.setAttribute(window, u"width"_s, QString::number(state.geometry.width()));
        document.setAttribute(window, u"height"_s, QString::number(state.geometry.height()));
    }
    for (const GridLayoutState &grid : state.grids) {
        if (!isXmlName(grid.viewName))
            continue;
        // The view's element is cleared before its columns are appended. Without this, a column
        // stored by an earlier save but no longer in the grid would stay.
        const XmlDocument::NodeId view = document.findOrAppendChild(window, grid.viewName);
        document.clear(view);
        for (const GridLayoutState::Column &column : grid.columns) {
            const XmlDocument::NodeId element = document.appendChild(view, u"Column"_s);
            document.setAttribute(element, u"name"_s, column.name);
            document.setAttribute(element, u"index"_s, QString::number(column.index));
            document.setAttribute(element, u"width"_s, QString::number(column.width));
        }
    }
    // Stored as True or False, which checkBoxStateChecked reads back in any letter case.
    for (const auto &[name, checked] : state.checkBoxes) {
        if (isXmlName(name)) {
            document.setAttribute(
                document.findOrAppendChild(window, name), u"state"_s, checked ? u"True"_s : u"False"_s);
        }
    }
    for (const auto &[name, index] : state.comboBoxes) {
        if (isXmlName(name))
            document.setAttribute(
                document.findOrAppendChild(window, name), u"state"_s, QString::number(index));
    }
}

// Only an optional sign followed by at least one ASCII digit passes. "+", "", " 5" and "1e3" are
// rejected.
bool isDecimal(QStringView text)
{
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        text = text.sliced(1);
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<int> coordinateAttribute(
    const XmlDocument &document, XmlDocument::NodeId element, QStringView name, int lowest)
{
    const std::optional<QString> text = document.attribute(element, name);
    const std::optional<int> value = text ? integerFromState(*text) : std::nullopt;
    if (!value)
        return std::nullopt;
    // A stored width of "-5" becomes 0, and a left of "-20000000" becomes -16777215.
    return std::clamp(*value, lowest, storedCoordinateLimit);
}

} // namespace

std::optional<FileError> SaveFormState(const QString &fileName, const WindowFormState &state)
{
    // A class name that cannot name an XML element saves nothing and reports no error.
    if (!isXmlName(state.className))
        return std::nullopt;
    SettingsFile file = readSettings(fileName);
    // An unreadable file is reported and never overwritten.
    if (file.error)
        return file.error;
    XmlDocument &document = file.document;
    const XmlDocument::NodeId root
        = document.root() != XmlDocument::none ? document.root() : document.setRoot(u"Settings"_s);
    const XmlDocument::NodeId window = document.findOrAppendChild(root, state.className);
    // Comparing the element's text before and after skips the write when nothing changed. A broken
    // file then stays as it is too, because the .bad copy is made only right before a write.
    const QString before = document.toText(window);
    writeState(document, window, state);
    if (document.toText(window) == before)
        return std::nullopt;
    if (file.broken) {
        if (auto error = keepBrokenFile(fileName))
            return error;
    }
    return writeSettings(fileName, file.document.toUtf8());
}

QRect StoredGeometry::over(const QRect &current) const
{
    return QRect(left.value_or(current.left()), top.value_or(current.top()), width.value_or(current.width()),
        height.value_or(current.height()));
}

StoredGeometry StoredFormState::geometry() const
{
    const int limit = storedCoordinateLimit;
    // Positions may go down to minus the limit, while sizes stop at 0.
    return { coordinateAttribute(m_document, m_window, u"left", -limit),
        coordinateAttribute(m_document, m_window, u"top", -limit),
        coordinateAttribute(m_document, m_window, u"width", 0),
        coordinateAttribute(m_document, m_window, u"height", 0) };
}

std::optional<StoredGrid> StoredFormState::grid(QStringView viewName) const
{
    const XmlDocument::NodeId view = m_document.findChild(m_window, viewName);
    if (view == XmlDocument::none)
        return std::nullopt;
    StoredGrid grid;
    // Only Column children count, and a missing name becomes an empty string. The other attributes
    // stay optional, including sortorder and sortindex, which writeState never writes but a file
    // may hold.
    for (const XmlDocument::NodeId element : m_document.childElements(view)) {
        if (m_document.name(element) == u"Column") {
            const auto attribute = [&](QStringView name) { return m_document.attribute(element, name); };
            grid.append({ attribute(u"name").value_or(QString()), attribute(u"index"), attribute(u"width"),
                attribute(u"sortorder"), attribute(u"sortindex") });
        }
    }
    return grid;
}

std::optional<QString> StoredFormState::controlState(QStringView controlName) const
{
    const XmlDocument::NodeId control = m_document.findChild(m_window, controlName);
    if (control == XmlDocument::none)
        return std::nullopt;
    // An element without the attribute gives an empty string, unlike a missing element, which
    // gives std::nullopt.
    return m_document.attribute(control, u"state").value_or(QString());
}

std::optional<StoredFormState> RestoreFormState(const QString &fileName, const QString &className)
{
    // Read errors and broken files are not told apart here. Both leave an empty document whose
    // root is none, so nothing is restored.
    SettingsFile file = readSettings(fileName);
    const XmlDocument::NodeId root = file.document.root();
    const XmlDocument::NodeId window
        = root != XmlDocument::none ? file.document.findChild(root, className) : XmlDocument::none;
    if (window == XmlDocument::none)
        return std::nullopt;
    return StoredFormState(std::move(file.document), window);
}

std::optional<int> integerFromState(QStringView text)
{
    bool ok = false;
    // toInt reports overflow through ok, so "99999999999" gives std::nullopt although isDecimal
    // accepts it.
    const int value = isDecimal(text) ? text.toInt(&ok, 10) : 0;
    return ok ? std::optional<int>(value) : std::nullopt;
}

// "00" and "-0" give false and "007" gives true. Text such as "yes" falls through to true.
bool checkBoxStateChecked(QStringView state)
{
    if (state.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (state.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    // A number of any length: checked unless every digit is 0.
    if (isDecimal(state))
        return std::any_of(state.begin(), state.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return true;
}

std::optional<int> comboBoxIndex(QStringView state, int itemCount)
{
    const std::optional<int> index = integerFromState(state);
    // With itemCount 3, "-1" to "2" are accepted and "3" gives std::nullopt; with itemCount 0 only
    // -1 passes.
    if (index && *index >= -1 && *index < itemCount)
        return index;
    return std::nullopt;
}

// Only the left and top edges and the sizes are checked, so a window whose right part runs past
// the screen stays as it is. On a 1920 by 1080 screen, left 2500 and width 2000 become left 0 and
// width 1440.
QRect limitToScreen(const QRect &geometry, const QSize &screen)
{
    QRect limited = geometry;
    if (limited.left() < 0 || limited.left() > screen.width())
        limited.moveLeft(0);
    if (limited.top() < 0 || limited.top() > screen.height())
        limited.moveTop(0);
    if (limited.width() > screen.width())
        limited.setWidth(screen.width() * 3 / 4);
    if (limited.height() > screen.height())
        limited.setHeight(screen.height() * 3 / 4);
    return limited;
}

QString SettingsFileName(const QString &executablePath, const QString &configDir, const QString &installDir)
{
    const QFileInfo executable(executablePath);
    // canonicalFilePath resolves links and relative parts before the comparison. A missing
    // installDir gives an empty path, which turns that rule off.
    const QString installed = QFileInfo(installDir).canonicalFilePath();
    QString name = executable.fileName();
    // A leading dot marks a hidden file, not an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    // "app.exe" gives "app.cfg", "app" gives "app.cfg" and ".hidden" gives ".hidden.cfg".
    if (dot > 0)
        name.truncate(dot);
    name += u".cfg"_s;
    const QString beside = executable.absoluteDir().filePath(name);
    // Without a configuration folder there is no other place, so the file goes beside the
    // executable.
    if (configDir.isEmpty())
        return beside;
    if (!installed.isEmpty() && QFileInfo(executable.absolutePath()).canonicalFilePath() == installed)
        return QDir(configDir).filePath(name);
    // An existing file beside the executable stays in use even when its folder is read-only.
    if (QFileInfo::exists(beside) || QFileInfo(executable.absolutePath()).isWritable())
        return beside;
    return QDir(configDir).filePath(name);
}

QString SettingsFileName()
{
    return SettingsFileName(QCoreApplication::applicationFilePath(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
        QString::fromUtf8(installBinDir));
}

} // namespace kanaleya
