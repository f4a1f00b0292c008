#pragma once

#include "app/gridview.h"
#include "app/tfrmmain.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Copies of the playlists and the reference list of data/ui: a save a test did not mean must not write
// into the source tree.
struct UiFixtureFiles
{
    explicit UiFixtureFiles(const QString &sourceDir)
    {
        if (sourceDir.isEmpty())
            qFatal("no fixture folder");
        for (const QString &name : QDir(sourceDir).entryList(QDir::Files)) {
            if (!QFile::copy(QDir(sourceDir).filePath(name), dir.filePath(name)))
                qFatal("cannot copy the fixture %s", qPrintable(name));
        }
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    const QString first = path(QStringLiteral("first.m3u"));
    const QString second = path(QStringLiteral("second.m3u"));
    const QString text = path(QStringLiteral("notes.txt"));
    const QString channels = path(QStringLiteral("channels.dat"));
};

// A main window over scripted prompts, its settings file in a folder of its own. The prompts outlive the
// window, which asks them nothing more once it is gone.
struct MainWindowFixture
{
    explicit MainWindowFixture(const QString &channelsFile = QString())
        : channels(channelsFile.isEmpty() ? dir.filePath(QStringLiteral("channels.dat")) : channelsFile)
    {
        create();
    }

    void create() { window = std::make_unique<kanaleya::TfrmMain>(prompts, settingsFile(), channels); }
    QString settingsFile() const { return dir.filePath(QStringLiteral("kanaleya.cfg")); }

    kanaleya::TfrmMain &main() const { return *window; }
    kanaleya::GridView &grid() const { return *window->grid(); }
    kanaleya::TChannelTable &table() const { return window->session().table(); }
    int undoIndex() const { return window->session().history().undoIndex(); }

    QAction *action(const QString &name) const
    {
        auto *found = window->findChild<QAction *>(name);
        if (!found)
            qFatal("no action %s", qPrintable(name));
        return found;
    }
    bool enabled(const QString &name) const { return action(name)->isEnabled(); }

    // Names stay as written and repeated addresses stay: no rewrite, no duplicate check.
    static kanaleya::TImportOptions plainImport()
    {
        kanaleya::TImportOptions options;
        options.impReformat = false;
        options.impChkDup = false;
        return options;
    }

    // Open through the tool button.
    void open(const QString &file)
    {
        prompts.expectOpenFile(kanaleya::Prompts::FileChoice { file, 0 });
        prompts.expectImportOptions(plainImport());
        action(QStringLiteral("btnOpenList"))->trigger();
    }

    bool showAndActivate()
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    QTemporaryDir dir;
    QString channels;
    ScriptedPrompts prompts;
    std::unique_ptr<kanaleya::TfrmMain> window;
};

// A shown, active window with first.m3u open and the grid holding the keyboard.
inline std::unique_ptr<MainWindowFixture> openedWindow(const UiFixtureFiles &files)
{
    auto fixture = std::make_unique<MainWindowFixture>(files.channels);
    if (!fixture->showAndActivate())
        qFatal("the window did not become active");
    fixture->open(files.first);
    fixture->grid().setFocus();
    return fixture;
}

// The names of the visible rows in display order.
inline QStringList names(const kanaleya::TChannelTable &table)
{
    QStringList shown;
    for (int row = 0; row < table.ViewRowCount(); ++row)
        shown.append(table.GetValue(table.ViewRecordIndex(row), kanaleya::GridViewName));
    return shown;
}

// The user's hand on the grid: mouse clicks where the user clicks, keys to whatever has the focus.
inline QPoint sectionPoint(const QHeaderView *header, kanaleya::ColumnId column, int fromLeft)
{
    return { header->sectionViewportPosition(column) + fromLeft, header->height() / 2 };
}

inline void clickHeader(
    kanaleya::GridView &grid, kanaleya::ColumnId column, Qt::KeyboardModifiers modifiers = {})
{
    QHeaderView *header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
        sectionPoint(header, column, header->sectionSize(column) / 2));
}

inline void clickCell(
    kanaleya::GridView &grid, int row, kanaleya::ColumnId column, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
        grid.visualRect(grid.model()->index(row, column)).center());
}

// Makes the cell current with a click, then opens its editor with a double click.
template<class Editor> Editor *openEditor(kanaleya::GridView &grid, int row, kanaleya::ColumnId column)
{
    const QModelIndex cell = grid.model()->index(row, column);
    clickCell(grid, row, column);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    return qobject_cast<Editor *>(grid.indexWidget(cell));
}

inline void type(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}
