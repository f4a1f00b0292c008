#include "formstate.h"

#include "appinfo.h"
#include "xmldocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

struct SettingsFile
{
    XmlDocument document;
    bool broken = false; // present but not well-formed XML
    std::optional<FileError> error;
};

// Every call reads the file afresh, so that elements other windows saved earlier in the run are kept.
SettingsFile readSettings(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return { {}, false, FileError { fileName, file.errorString() } };
    std::optional<XmlDocument> document = XmlDocument::parse(file.readAll());
    if (!document)
        return { {}, true, {} };
    return { std::move(*document), false, {} };
}

// The user may want what the broken file held; it is set aside rather than overwritten.
std::optional<FileError> keepBrokenFile(const QString &fileName)
{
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
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return FileError { fileName, file.errorString() };
    if (file.write(bytes) != bytes.size() || !file.commit())
        return FileError { fileName, file.errorString() };
    return std::nullopt;
}

void writeState(XmlElement &window, const WindowFormState &state)
{
    if (state.resizable && state.normalState) {
        window.setAttribute(u"left"_s, QString::number(state.geometry.left()));
        window.setAttribute(u"top"_s, QString::number(state.geometry.top()));
        window.setAttribute(u"width"_s, QString::number(state.geometry.width()));
        window.setAttribute(u"height"_s, QString::number(state.geometry.height()));
    }
    for (const GridLayoutState &grid : state.grids) {
        if (!isXmlName(grid.viewName))
            continue;
        XmlElement &view = window.findOrAppendChild(grid.viewName);
        view.clear();
        for (const GridLayoutState::Column &column : grid.columns) {
            XmlElement &element = view.appendChild(u"Column"_s);
            element.setAttribute(u"name"_s, column.name);
            element.setAttribute(u"index"_s, QString::number(column.index));
            element.setAttribute(u"width"_s, QString::number(column.width));
        }
    }
    for (const auto &[name, checked] : state.checkBoxes) {
        if (isXmlName(name))
            window.findOrAppendChild(name).setAttribute(u"state"_s, checked ? u"True"_s : u"False"_s);
    }
    for (const auto &[name, index] : state.comboBoxes) {
        if (isXmlName(name))
            window.findOrAppendChild(name).setAttribute(u"state"_s, QString::number(index));
    }
}

bool isDecimal(QStringView text)
{
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        text = text.sliced(1);
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<int> integerAttribute(const XmlElement &element, QStringView name)
{
    const std::optional<QString> text = element.attribute(name);
    return text ? integerFromState(*text) : std::nullopt;
}

} // namespace

std::optional<FileError> SaveFormState(const QString &fileName, const WindowFormState &state)
{
    if (!isXmlName(state.className))
        return std::nullopt;
    SettingsFile file = readSettings(fileName);
    if (file.error)
        return file.error;
    XmlElement &root = file.document.hasRoot() ? *file.document.root() : file.document.setRoot(u"Settings"_s);
    XmlElement &window = root.findOrAppendChild(state.className);
    const QString before = window.toText();
    writeState(window, state);
    if (window.toText() == before)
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
    return { integerAttribute(m_window, u"left"), integerAttribute(m_window, u"top"),
        integerAttribute(m_window, u"width"), integerAttribute(m_window, u"height") };
}

std::optional<StoredGrid> StoredFormState::grid(QStringView viewName) const
{
    const XmlElement *view = m_window.findChild(viewName);
    if (!view)
        return std::nullopt;
    StoredGrid grid;
    for (const XmlElement &element : view->children()) {
        if (element.name() == u"Column") {
            grid.append({ element.attribute(u"name").value_or(QString()), element.attribute(u"index"),
                element.attribute(u"width"), element.attribute(u"sortorder"),
                element.attribute(u"sortindex") });
        }
    }
    return grid;
}

std::optional<QString> StoredFormState::controlState(QStringView controlName) const
{
    const XmlElement *control = m_window.findChild(controlName);
    if (!control)
        return std::nullopt;
    return control->attribute(u"state").value_or(QString());
}

std::optional<StoredFormState> RestoreFormState(const QString &fileName, const QString &className)
{
    const SettingsFile file = readSettings(fileName);
    const XmlElement *root = file.document.root();
    const XmlElement *window = root ? root->findChild(className) : nullptr;
    if (!window)
        return std::nullopt;
    return StoredFormState(*window);
}

std::optional<int> integerFromState(QStringView text)
{
    bool ok = false;
    const int value = isDecimal(text) ? text.toInt(&ok, 10) : 0;
    return ok ? std::optional<int>(value) : std::nullopt;
}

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
    if (index && *index >= -1 && *index < itemCount)
        return index;
    return std::nullopt;
}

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
    const QString installed = QFileInfo(installDir).canonicalFilePath();
    QString name = executable.fileName();
    // A leading dot marks a hidden file, not an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    name += u".cfg"_s;
    const QString beside = executable.absoluteDir().filePath(name);
    if (configDir.isEmpty())
        return beside;
    if (!installed.isEmpty() && QFileInfo(executable.absolutePath()).canonicalFilePath() == installed)
        return QDir(configDir).filePath(name);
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
