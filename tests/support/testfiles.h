#pragma once

#include "model/channeltable.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Files for one test executable, in a temporary folder removed at the end.
class TestFiles
{
public:
    // Writes bytes to a new file; without a name, to a numbered one with the given suffix.
    QString write(
        const QByteArray &bytes, const QString &name = {}, const QString &suffix = QStringLiteral(".m3u"))
    {
        const QString path = m_dir.filePath(name.isEmpty() ? QString::number(++m_count) + suffix : name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file %s", qPrintable(path));
        return path;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// The names of the visible rows, in display order.
inline QStringList shownNames(const kanaleya::TChannelTable &table)
{
    QStringList names;
    for (int row = 0; row < table.ViewRowCount(); ++row)
        names.append(table.GetValue(table.ViewRecordIndex(row), kanaleya::GridViewName));
    return names;
}
