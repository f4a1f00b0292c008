/*
 * Tests saving and restoring per-window form state in an XML settings file. SaveFormState writes a
 * WindowFormState (class name, geometry, border and maximised flags, check boxes, combo boxes,
 * grids) into the file and reports a failure as an optional FileError. RestoreFormState reads back
 * one window by class name as a StoredFormState, whose geometry is laid over a fallback rectangle
 * and whose grid RestoreGridLayout applies to a TChannelTable. Every test works on kanaleya.cfg
 * inside one temporary directory. Each test either copies a fixture there with start() or writes
 * raw bytes, then compares the resulting bytes, values or timestamps with expected fixtures and
 * data rows.
 */
#include "model/channeltable.h"
#include "state/formstate.h"
#include "support/testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

using ColumnOrder = QList<int>; // column ids in position order
using ColumnWidths = QMap<int, int>; // column id -> width, where it differs from the default
using SortedColumns = QList<QList<int>>; // {column id, sort order} in rank order

// These declarations let QTest::addColumn and QFETCH carry these types as data-row values.
Q_DECLARE_METATYPE(WindowFormState)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The geometry mainWindow uses by default; storedValues expects the two-windows fixture to give it
// back.
const QRect mainGeometry(10, 20, 800, 600);

// Fixtures live in the formstate folder under TESTDATA_DIR, which must expand to a string literal
// for the concatenation inside QStringLiteral to compile.
QString fixture(const QString &name)
{
    return QStringLiteral(TESTDATA_DIR "/formstate/") + name;
}

// Empty when the save succeeded; the message otherwise, so that a failure shows the system's reason.
QString failure(const std::optional<FileError> &error)
{
    return error ? error->writeMessage() : QString();
}

// WriteOnly truncates an existing file, so the file ends up holding exactly these bytes; a short
// write counts as a failure.
bool writeAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The grid is built from the table as it is at the call, so callers that change the table
// afterwards must build the state again to see the change.
WindowFormState mainWindow(const TChannelTable &table, const QRect &geometry = mainGeometry)
{
    WindowFormState state;
    state.className = u"TfrmMain"_s;
    state.resizable = true;
    state.geometry = geometry;
    state.grids.append(gridLayoutOf(u"GridView"_s, table));
    return state;
}

// A dialog state with two named check boxes and a fixed geometry, used where a second window class
// is needed in the file.
WindowFormState importDialog(bool impGroup, bool impLogo)
{
    WindowFormState state;
    state.className = u"TfrmImportSet"_s;
    state.geometry = QRect(300, 300, 400, 500);
    state.checkBoxes = { { u"impGroup"_s, impGroup }, { u"impLogo"_s, impLogo } };
    return state;
}

// A window element holding the given children, as a whole file.
QByteArray settingsWith(const QByteArray &window)
{
    // The result is one line with no line breaks, so restore tests read documents that contain
    // nothing but the given window.
    return "<?xml version=\"1.0\"?><Settings>" + window + "</Settings>";
}

// Lists column ids by display position by asking columnAtIndex for each of the ColumnCount
// positions.
ColumnOrder orderOf(const TChannelTable &table)
{
    ColumnOrder order;
    for (int position = 0; position < ColumnCount; ++position)
        order.append(table.columnAtIndex(position));
    return order;
}

// A freshly constructed table supplies the default order that the other expected orders are
// derived from.
ColumnOrder defaultOrder()
{
    return orderOf(TChannelTable());
}

// For example, moved(GridViewName, ColumnCount - 1) puts the name column last and shifts every
// column after its old place one step left.
ColumnOrder moved(int column, int position)
{
    ColumnOrder order = defaultOrder();
    order.removeOne(column);
    order.insert(position, column);
    return order;
}

// Only widths that differ from columnDefaultWidth are kept, so an untouched table gives an empty
// map and the comparisons ignore default widths.
ColumnWidths changedWidths(const TChannelTable &table)
{
    ColumnWidths widths;
    for (int c = 0; c < ColumnCount; ++c) {
        if (table.column(ColumnId(c)).width != columnDefaultWidth(ColumnId(c)))
            widths.insert(c, table.column(ColumnId(c)).width);
    }
    return widths;
}

// Pairs follow sortedColumns() rank order, with the sort order cast to int so the nested lists
// compare with QCOMPARE.
SortedColumns sortedOf(const TChannelTable &table)
{
    SortedColumns sorted;
    for (const ColumnId column : table.sortedColumns())
        sorted.append({ column, int(table.column(column).sortOrder) });
    return sorted;
}

} // namespace

// All folders and files live in m_dir, which QTemporaryDir deletes when the test object goes away.
class TestFormState : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_fileName;

    // Copies a fixture to the file under test; an empty name leaves no file.
    bool start(const QString &fixtureName)
    {
        // QFile::copy refuses to overwrite an existing file, so the old file is removed first;
        // this also leaves no file when the name is empty.
        QFile::remove(m_fileName);
        return fixtureName.isEmpty() || QFile::copy(fixture(fixtureName), m_fileName);
    }

private Q_SLOTS:
    // Builds the folder layout that settingsFileName and unwritableFileReported rely on. This runs
    // once for the whole test case.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QDir root(m_dir.path());
        for (const QString &folder :
            { u"bin"_s, u"my.app"_s, u"readonly"_s, u"readonly-kept"_s, u"installed"_s, u"installed-kept"_s })
            QVERIFY(root.mkpath(folder));
        // The kept files are written before their folders lose write permission; written
        // afterwards, they could not be created.
        QVERIFY(writeAll(root.filePath(u"readonly-kept/kanaleya.cfg"_s), QByteArray()));
        QVERIFY(writeAll(root.filePath(u"installed-kept/kanaleya.cfg"_s), QByteArray()));
        // A link to the installed folder, so SettingsFileName is tested with the same folder
        // reached through another path.
        QVERIFY(QFile::link(root.filePath(u"installed"_s), root.filePath(u"installed-link"_s)));
        // Without WriteOwner no file can be created in these folders, unless the user bypasses
        // permissions; the tests that depend on this skip in that case.
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
        QVERIFY(QFile::setPermissions(root.filePath(u"readonly"_s), readOnly));
        QVERIFY(QFile::setPermissions(root.filePath(u"readonly-kept"_s), readOnly));
        QVERIFY(writeAll(root.filePath(u"plain.txt"_s), "text"));
        QVERIFY(root.mkpath(u"folder"_s));
        // A valid settings file that may not be written, for the read-only row of
        // unwritableFileReported.
        QVERIFY(QFile::copy(fixture(u"first-run.cfg"_s), root.filePath(u"read-only.cfg"_s)));
        QVERIFY(QFile::setPermissions(root.filePath(u"read-only.cfg"_s), QFile::ReadOwner));
    }

    // QTest calls init before each data row, so removing the file and its .bad copy keeps one
    // row's output from reaching the next.
    void init()
    {
        m_fileName = m_dir.filePath(u"kanaleya.cfg"_s);
        QFile::remove(m_fileName);
        QFile::remove(m_fileName + u".bad"_s);
    }

    void savedBytes_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<WindowFormState>("state");
        QTest::addColumn<QString>("expected");

        TChannelTable table;
        // This state is taken before the name column is widened, and the maximised and
        // fixed-border states after it, so their grids differ in that width.
        const WindowFormState main = mainWindow(table);
        table.setColumnWidth(GridViewName, 300);
        WindowFormState maximised = mainWindow(table, QRect(0, 0, 1920, 1080));
        maximised.normalState = false;
        WindowFormState fixedBorder = mainWindow(table, QRect(0, 0, 1920, 1080));
        fixedBorder.resizable = false;
        WindowFormState exportDialog;
        exportDialog.className = u"TfrmExportSet"_s;
        // Holds a check box with an empty name and one whose name has a space; the expected
        // fixture decides which of these are written.
        exportDialog.checkBoxes = { { u"expGroup"_s, true }, { QString(), true }, { u"two words"_s, false },
            { u"expEmpty"_s, false } };
        exportDialog.comboBoxes = { { u"attrGroup"_s, 1 }, { u"attrLogo"_s, -1 } };
        exportDialog.grids.append(gridLayoutOf(QString(), table));

        // No file exists yet, so the save creates one whose bytes must equal first-run.cfg.
        QTest::newRow("first run") << QString() << main << u"first-run.cfg"_s;
        // The maximised and fixed-border rows expect the same bytes, so neither writes its
        // 1920x1080 rectangle over the stored geometry.
        QTest::newRow("maximised keeps the geometry")
            << u"first-run.cfg"_s << maximised << u"geometry-kept.cfg"_s;
        QTest::newRow("fixed border keeps the geometry")
            << u"first-run.cfg"_s << fixedBorder << u"geometry-kept.cfg"_s;
        QTest::newRow("first save maximised") << QString() << maximised << u"first-save-maximised.cfg"_s;
        QTest::newRow("second window, unnamed controls left out")
            << u"first-run.cfg"_s << exportDialog << u"two-windows.cfg"_s;
        QTest::newRow("foreign content kept, view rebuilt")
            << u"foreign.cfg"_s << main << u"foreign-saved.cfg"_s;
        QTest::newRow("root of another name")
            << u"other-root.cfg"_s << importDialog(false, false) << u"other-root-saved.cfg"_s;
        QTest::newRow("text beside a window's controls kept")
            << u"mixed-dialog.cfg"_s << importDialog(false, false) << u"mixed-dialog-saved.cfg"_s;
    }

    void savedBytes()
    {
        QFETCH(QString, initial);
        QFETCH(WindowFormState, state);
        QFETCH(QString, expected);

        QVERIFY(start(initial));
        // An empty string means SaveFormState returned no error; otherwise the failing row shows
        // the system's message.
        QCOMPARE(failure(SaveFormState(m_fileName, state)), QString());
        QCOMPARE(TestFiles::read(m_fileName), TestFiles::read(fixture(expected)));
    }

    // Each row's save changes nothing, so the file must keep both its bytes and its modification
    // time.
    void unchangedStateNotWritten_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<WindowFormState>("state");

        const TChannelTable table;
        // A maximised window placed partly off screen on top of first-run.cfg must leave the file
        // as it was.
        WindowFormState elsewhereMaximised = mainWindow(table, QRect(-8, -8, 1936, 1096));
        elsewhereMaximised.normalState = false;
        WindowFormState noGeometryStored = importDialog(false, true);
        noGeometryStored.resizable = true;
        noGeometryStored.normalState = false;
        WindowFormState about;
        about.className = u"TfrmAbout"_s;

        QTest::newRow("main window") << u"first-run.cfg"_s << mainWindow(table);
        QTest::newRow("maximised elsewhere") << u"first-run.cfg"_s << elsewhereMaximised;
        QTest::newRow("dialog in another layout") << u"dialog-lf.cfg"_s << importDialog(false, true);
        QTest::newRow("window with nothing to store") << u"dialog-lf.cfg"_s << about;
        // With no file and nothing to store, the save must not create a file at all.
        QTest::newRow("no file, nothing to store") << QString() << about;
        QTest::newRow("maximised, nothing else") << u"dialog-lf.cfg"_s << noGeometryStored;
    }

    void unchangedStateNotWritten()
    {
        QFETCH(QString, initial);
        QFETCH(WindowFormState, state);

        QVERIFY(start(initial));
        // An old fixed timestamp catches a rewrite that puts back identical bytes, which the byte
        // comparison alone would miss.
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        if (!initial.isEmpty()) {
            QFile file(m_fileName);
            // ReadWrite opens the file without truncating it, and setFileTime needs an open file.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QCOMPARE(failure(SaveFormState(m_fileName, state)), QString());
        if (initial.isEmpty()) {
            QVERIFY(!QFile::exists(m_fileName));
            return;
        }
        QCOMPARE(TestFiles::read(m_fileName), TestFiles::read(fixture(initial)));
        QCOMPARE(QFileInfo(m_fileName).lastModified(), old);
    }

    // Each row is content RestoreFormState must reject: malformed XML, a document nested too deep
    // though well formed, or one over the size limit.
    void brokenFileSetAside_data()
    {
        QTest::addColumn<QByteArray>("broken");

        QTest::newRow("unclosed element") << QByteArray("<Settings><TfrmMain left=\"1\"></Settings>");
        QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?>\r\n<Settings><TfrmMain");
        QTest::newRow("not XML") << QByteArray("left=10\r\ntop=20\r\n");
        QTest::newRow("two roots") << QByteArray("<Settings/><Settings/>");
        // 300,000 nested elements that are never closed.
        QTest::newRow("300,000 unclosed elements") << QByteArray(300000 * 3, 'x').replace("xxx", "<a>");
        // One hundred nested elements, all closed, inside a proper root; this row is rejected only
        // for its depth.
        QTest::newRow("nested too deep") << "<Settings>" + QByteArray(100 * 3, 'x').replace("xxx", "<a>")
                + QByteArray(100 * 4, 'x').replace("xxxx", "</a>") + "</Settings>";
        // A megabyte of spaces between well-formed tags; this row is rejected only for its size.
        QTest::newRow("larger than a settings file may be")
            << "<Settings>" + QByteArray(1 << 20, ' ') + "</Settings>";
    }

    // After a refused restore, the next save writes a fresh first-run layout and moves the broken
    // bytes to the .bad file.
    void brokenFileSetAside()
    {
        QFETCH(QByteArray, broken);

        QVERIFY(writeAll(m_fileName, broken));
        // An older .bad file is present first, to show that the broken content replaces it.
        QVERIFY(writeAll(m_fileName + u".bad"_s, "an older broken file"));
        QVERIFY(!RestoreFormState(m_fileName, u"TfrmMain"_s));

        QCOMPARE(failure(SaveFormState(m_fileName, mainWindow(TChannelTable()))), QString());
        QCOMPARE(TestFiles::read(m_fileName), TestFiles::read(fixture(u"first-run.cfg"_s)));
        QCOMPARE(TestFiles::read(m_fileName + u".bad"_s), broken);
    }

    // Files with no root element are not treated as broken: the save writes a fresh document,
    // keeps a comment, drops blank lines and the declaration, and creates no .bad file.
    void fileWithoutRoot_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("kept"); // lines kept before the new root

        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("blank lines") << QByteArray(" \r\n\r\n") << QByteArray();
        QTest::newRow("declaration only")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") << QByteArray();
        QTest::newRow("comment only")
            << QByteArray("<!-- nothing yet -->") << QByteArray("<!-- nothing yet -->\r\n");
    }

    void fileWithoutRoot()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, kept);

        QVERIFY(writeAll(m_fileName, content));
        QVERIFY(!RestoreFormState(m_fileName, u"TfrmMain"_s));
        QCOMPARE(failure(SaveFormState(m_fileName, mainWindow(TChannelTable()))), QString());
        QByteArray expected = TestFiles::read(fixture(u"first-run.cfg"_s));
        // The kept bytes go just before the root in the expected output; the comment row's data
        // ends in CRLF because the saved comment is followed by one.
        expected.insert(expected.indexOf("<Settings>"), kept);
        QCOMPARE(TestFiles::read(m_fileName), expected);
        QVERIFY(!QFile::exists(m_fileName + u".bad"_s));
    }

    // Each path makes the save fail: a parent that is a plain file, a name that is a folder, or a
    // read-only file.
    void unwritableFileReported_data()
    {
        QTest::addColumn<QString>("fileName");

        QTest::newRow("folder is a file") << u"plain.txt/kanaleya.cfg"_s;
        QTest::newRow("name is a folder") << u"folder"_s;
        QTest::newRow("read-only file") << u"read-only.cfg"_s;
    }

    void unwritableFileReported()
    {
        QFETCH(QString, fileName);

        const QString path = m_dir.filePath(fileName);
        // Only the read-only row names an existing file; if the user can write it anyway, the
        // failure cannot happen and the row is skipped.
        if (QFileInfo(path).isFile() && QFileInfo(path).isWritable())
            QSKIP("Permissions do not bind this user");
        // Bytes are compared after the save to show that a failed save leaves the target
        // untouched.
        const QByteArray before = TestFiles::read(path);
        const std::optional<FileError> error
            = SaveFormState(path, mainWindow(TChannelTable(), QRect(1, 2, 3, 4)));
        QVERIFY(error);
        QCOMPARE(error->fileName, path);
        QVERIFY(!error->reason.isEmpty());
        QCOMPARE(TestFiles::read(path), before);
        // The plain file standing where a folder should be must keep its content too.
        QCOMPARE(TestFiles::read(m_dir.filePath(u"plain.txt"_s)), QByteArray("text"));
    }

    // Lookups are per window: the main window does not see the dialog's expGroup, and stored
    // states come back as their text, such as "True" and "-1".
    void storedValues()
    {
        QVERIFY(start(u"two-windows.cfg"_s));
        const std::optional<StoredFormState> main = RestoreFormState(m_fileName, u"TfrmMain"_s);
        QVERIFY(main);
        QCOMPARE(main->geometry().over(QRect()), mainGeometry);
        QCOMPARE(main->controlState(u"expGroup"), std::nullopt);
        const std::optional<StoredFormState> dialog = RestoreFormState(m_fileName, u"TfrmExportSet"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->controlState(u"expGroup"), u"True"_s);
        QCOMPARE(dialog->controlState(u"attrLogo"), u"-1"_s);
        QCOMPARE(dialog->controlState(u"expLogo"), std::nullopt);
        // The dialog stores an unnamed grid, so there is no grid under the name GridView.
        QCOMPARE(dialog->grid(u"GridView"), std::nullopt);
        // Window class names are matched case-sensitively.
        QVERIFY(!RestoreFormState(m_fileName, u"tfrmmain"_s));

        // A window stored under a root of another name is still found.
        QVERIFY(start(u"other-root.cfg"_s));
        const std::optional<StoredFormState> underOtherRoot = RestoreFormState(m_fileName, u"TfrmMain"_s);
        QVERIFY(underOtherRoot);
        QCOMPARE(underOtherRoot->geometry().over(QRect()), QRect(5, 6, 700, 500));

        // A control element without a state attribute and one with an empty state both give an
        // empty string, which differs from the nullopt of an absent control.
        QVERIFY(writeAll(
            m_fileName, settingsWith("<TfrmImportSet><impGroup/><impLogo state=\"\"/></TfrmImportSet>")));
        const std::optional<StoredFormState> empty = RestoreFormState(m_fileName, u"TfrmImportSet"_s);
        QVERIFY(empty);
        QCOMPARE(empty->controlState(u"impGroup"), QString());
        QCOMPARE(empty->controlState(u"impLogo"), QString());
    }

    // Each of the four attributes that parses as an integer replaces its field of the fallback,
    // and each other field keeps the fallback value. For example, "some" takes top 70 and width
    // 640 from the file, and left 1 and height 4 from the fallback.
    void storedGeometry_data()
    {
        QTest::addColumn<QByteArray>("window");
        QTest::addColumn<QRect>("expected");

        QTest::newRow("all four") << QByteArray("<W left=\"-5\" top=\"7\" width=\"640\" height=\"480\"/>")
                                  << QRect(-5, 7, 640, 480);
        QTest::newRow("none") << QByteArray("<W/>") << QRect(1, 2, 3, 4);
        QTest::newRow("some") << QByteArray("<W top=\"70\" width=\"640\"/>") << QRect(1, 70, 640, 4);
        // A decimal, an empty value, a leading space and a hexadecimal form are all rejected, so
        // every field falls back.
        QTest::newRow("not integers")
            << QByteArray("<W left=\"1.5\" top=\"\" width=\" 640\" height=\"0x10\"/>") << QRect(1, 2, 3, 4);
        // A value beyond int is rejected, and left falls back to 1; a leading plus sign is
        // accepted, so top becomes 9.
        QTest::newRow("beyond int") << QByteArray("<W left=\"99999999999\" top=\"+9\"/>")
                                    << QRect(1, 9, 3, 4);
        const int limit = storedCoordinateLimit;
        // Values are clamped to plus or minus storedCoordinateLimit, and the negative height
        // becomes 0.
        QTest::newRow("extremes within the limit")
            << QByteArray("<W left=\"2147483647\" top=\"-2147483648\" width=\"2147483647\" height=\"-5\"/>")
            << QRect(limit, -limit, limit, 0);
    }

    void storedGeometry()
    {
        QFETCH(QByteArray, window);
        QFETCH(QRect, expected);

        QVERIFY(writeAll(m_fileName, settingsWith(window)));
        const std::optional<StoredFormState> stored = RestoreFormState(m_fileName, u"W"_s);
        QVERIFY(stored);
        // A fallback with four distinct values shows which fields came from the file.
        QCOMPARE(stored->geometry().over(QRect(1, 2, 3, 4)), expected);
    }

    // Against a 1920x1080 screen, each axis is checked on its own. A position outside 0 to the
    // screen size, ends included, becomes 0, and a size above the screen shrinks to three quarters
    // of it. For example, 1921 wide becomes 1440 and 1081 high becomes 810, while 1920 wide is
    // kept.
    void screenLimits_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QRect>("expected");

        QTest::newRow("on the screen") << QRect(100, 50, 800, 600) << QRect(100, 50, 800, 600);
        QTest::newRow("at the far edges") << QRect(1920, 1080, 1920, 1080) << QRect(1920, 1080, 1920, 1080);
        QTest::newRow("left of the screen") << QRect(-1, 50, 800, 600) << QRect(0, 50, 800, 600);
        QTest::newRow("right of the screen") << QRect(1921, 50, 800, 600) << QRect(0, 50, 800, 600);
        QTest::newRow("above the screen") << QRect(100, -8, 800, 600) << QRect(100, 0, 800, 600);
        QTest::newRow("below the screen") << QRect(100, 1081, 800, 600) << QRect(100, 0, 800, 600);
        QTest::newRow("too wide") << QRect(100, 50, 1921, 600) << QRect(100, 50, 1440, 600);
        QTest::newRow("too high") << QRect(100, 50, 800, 1081) << QRect(100, 50, 800, 810);
        QTest::newRow("everything") << QRect(-3000, 5000, 4000, 3000) << QRect(0, 0, 1440, 810);
    }

    void screenLimits()
    {
        QFETCH(QRect, geometry);
        QFETCH(QRect, expected);

        QCOMPARE(limitToScreen(geometry, QSize(1920, 1080)), expected);
    }

    // Saves a moved, resized layout with one hidden column and restores it into a fresh table,
    // expecting the same order and changed widths; visibility itself is not compared.
    void columnLayoutRoundTrip()
    {
        TChannelTable saved;
        saved.moveColumn(GridViewAddr, 1);
        saved.moveColumn(GridViewGroup, 14);
        saved.moveColumn(GridViewVlcOpt, 0);
        saved.setColumnWidth(GridViewName, 310);
        saved.setColumnWidth(GridViewMono, 45);
        saved.setColumnVisible(GridViewLogo, false);
        QCOMPARE(failure(SaveFormState(m_fileName, mainWindow(saved))), QString());

        const std::optional<StoredFormState> stored = RestoreFormState(m_fileName, u"TfrmMain"_s);
        QVERIFY(stored);
        const std::optional<StoredGrid> grid = stored->grid(u"GridView");
        QVERIFY(grid);
        // With the logo column hidden, the stored grid holds one entry fewer than there are
        // columns.
        QCOMPARE(grid->size(), ColumnCount - 1);
        TChannelTable restored;
        QVERIFY(RestoreGridLayout(*grid, restored));
        QCOMPARE(orderOf(restored), orderOf(saved));
        QCOMPARE(changedWidths(restored), changedWidths(saved));
    }

    // Columns are written inside a GridView under window W. Here complete is RestoreGridLayout's
    // return value; order, widths and sorted describe the table after the restore.
    void restoreGridLayout_data()
    {
        QTest::addColumn<QByteArray>("columns");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<ColumnOrder>("order");
        QTest::addColumn<ColumnWidths>("widths");
        QTest::addColumn<SortedColumns>("sorted");

        // Moving the address column to 1 and then the group column to 14, one after the other, as
        // the elements are read.
        ColumnOrder addrSecondGroup14 = moved(GridViewAddr, 1);
        addrSecondGroup14.removeOne(GridViewGroup);
        addrSecondGroup14.insert(14, GridViewGroup);

        QTest::newRow("applied in document order")
            << QByteArray("<Column name=\"GridViewAddr\" index=\"1\" width=\"99\"/>"
                          "<Column name=\"GridViewGroup\" index=\"14\"/>")
            << true << addrSecondGroup14 << ColumnWidths { { GridViewAddr, 99 } } << SortedColumns();
        QTest::newRow("index beyond the end goes last")
            << QByteArray("<Column name=\"GridViewName\" index=\"40\"/>") << true
            << moved(GridViewName, ColumnCount - 1) << ColumnWidths() << SortedColumns();
        // These are skipped: an element with no name, an unknown name, GridViewID, an element not
        // named Column, and a name in the wrong case. Only the logo width applies.
        QTest::newRow("nodes that name no column skipped")
            << QByteArray(
                   "<Column index=\"5\"/><Column name=\"Nope\" index=\"3\"/>"
                   "<Column name=\"GridViewID\" index=\"7\" width=\"9\"/>"
                   "<Other name=\"GridViewName\" index=\"0\"/><Column name=\"gridviewname\" index=\"0\"/>"
                   "<Column name=\"GridViewLogo\" width=\"70\"/>")
            << true << defaultOrder() << ColumnWidths { { GridViewLogo, 70 } } << SortedColumns();
        // A width that is not a number stops the restore and returns false. The move before it
        // stays applied, and the logo move after it does not.
        QTest::newRow("bad value abandons the rest")
            << QByteArray(
                   "<Column name=\"GridViewAddr\" index=\"1\"/><Column name=\"GridViewName\" width=\"wide\"/>"
                   "<Column name=\"GridViewLogo\" index=\"0\"/>")
            << false << moved(GridViewAddr, 1) << ColumnWidths() << SortedColumns();
        // The move in the same element is applied before the negative width stops processing, so
        // the address column stays at 2 with its default width.
        QTest::newRow("negative width abandons the rest")
            << QByteArray("<Column name=\"GridViewAddr\" index=\"2\" width=\"-1\"/>"
                          "<Column name=\"GridViewLogo\" width=\"1\"/>")
            << false << moved(GridViewAddr, 2) << ColumnWidths() << SortedColumns();
        // In this data, sortorder 1 gives ascending, 2 descending and 0 no sort. The group column,
        // ranked 0 by sortindex, comes before the name column, which has no sortindex.
        QTest::newRow("sort order, then rank")
            << QByteArray("<Column name=\"GridViewName\" sortorder=\"1\"/>"
                          "<Column name=\"GridViewGroup\" sortorder=\"2\" sortindex=\"0\"/>"
                          "<Column name=\"GridViewAddr\" sortorder=\"0\" sortindex=\"0\"/>")
            << true << defaultOrder() << ColumnWidths()
            << SortedColumns { { GridViewGroup, int(SortOrder::Descending) },
                   { GridViewName, int(SortOrder::Ascending) } };
        QTest::newRow("rank without order ignored")
            << QByteArray("<Column name=\"GridViewName\" sortorder=\"1\"/><Column name=\"GridViewAddr\" "
                          "sortindex=\"0\"/>")
            << true << defaultOrder() << ColumnWidths()
            << SortedColumns { { GridViewName, int(SortOrder::Ascending) } };
        // The width is clamped to storedCoordinateLimit.
        QTest::newRow("width within the limit")
            << QByteArray("<Column name=\"GridViewName\" width=\"2147483647\"/>") << true << defaultOrder()
            << ColumnWidths { { GridViewName, storedCoordinateLimit } } << SortedColumns();
        // The width 50 in the same element is kept, but the unknown sort order stops the restore,
        // so neither that element's sort nor the address sort after it is applied.
        QTest::newRow("unknown sort order abandons the rest")
            << QByteArray("<Column name=\"GridViewName\" width=\"50\" sortorder=\"3\"/>"
                          "<Column name=\"GridViewAddr\" sortorder=\"1\"/>")
            << false << defaultOrder() << ColumnWidths { { GridViewName, 50 } } << SortedColumns();
    }

    void restoreGridLayout()
    {
        QFETCH(QByteArray, columns);
        QFETCH(bool, complete);
        QFETCH(ColumnOrder, order);
        QFETCH(ColumnWidths, widths);
        QFETCH(SortedColumns, sorted);

        QVERIFY(writeAll(m_fileName, settingsWith("<W><GridView>" + columns + "</GridView></W>")));
        const std::optional<StoredFormState> stored = RestoreFormState(m_fileName, u"W"_s);
        QVERIFY(stored);
        const std::optional<StoredGrid> grid = stored->grid(u"GridView");
        QVERIFY(grid);
        TChannelTable table;
        QCOMPARE(RestoreGridLayout(*grid, table), complete);
        QCOMPARE(orderOf(table), order);
        QCOMPARE(changedWidths(table), widths);
        QCOMPARE(sortedOf(table), sorted);
    }

    // Zero in any spelling ("0", "-0", "000") and "false" in any letter case mean unchecked.
    // Anything else is checked, including an empty value, "yes", a number beyond int and " false"
    // with a leading space.
    void checkBoxState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("checked");

        QTest::newRow("1") << u"1"_s << true;
        QTest::newRow("0") << u"0"_s << false;
        QTest::newRow("true") << u"true"_s << true;
        QTest::newRow("FALSE") << u"FALSE"_s << false;
        QTest::newRow("False") << u"False"_s << false;
        QTest::newRow("yes") << u"yes"_s << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("-0") << u"-0"_s << false;
        QTest::newRow("000") << u"000"_s << false;
        QTest::newRow("long number") << u"100000000000000000000"_s << true;
        QTest::newRow("false with a space") << u" false"_s << true;
    }

    void checkBoxState()
    {
        QFETCH(QString, state);
        QFETCH(bool, checked);

        QCOMPARE(checkBoxStateChecked(state), checked);
    }

    // With four items, only -1 through 3 are accepted; any other number, an empty value or text
    // gives no index.
    void comboBoxState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<std::optional<int>>("index");

        QTest::newRow("first") << u"0"_s << std::optional<int>(0);
        QTest::newRow("last") << u"3"_s << std::optional<int>(3);
        QTest::newRow("no selection") << u"-1"_s << std::optional<int>(-1);
        QTest::newRow("past the end") << u"4"_s << std::optional<int>();
        QTest::newRow("below -1") << u"-2"_s << std::optional<int>();
        QTest::newRow("empty") << QString() << std::optional<int>();
        QTest::newRow("text") << u"Two"_s << std::optional<int>();
    }

    void comboBoxState()
    {
        QFETCH(QString, state);
        QFETCH(std::optional<int>, index);

        QCOMPARE(comboBoxIndex(state, 4), index);
    }

    // The .cfg normally goes next to the executable, replacing only its last extension. It goes to
    // the config folder instead when the executable's folder cannot be written and holds no such
    // file, or when the executable is in the install folder, even with a file there and even when
    // that folder is named through a link.
    void settingsFileName_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("installDir");
        QTest::addColumn<QString>("expected");

        QTest::newRow("extension replaced")
            << u"bin/kanaleya.exe"_s << u"installed"_s << u"bin/kanaleya.cfg"_s;
        QTest::newRow("no extension") << u"bin/kanaleya"_s << u"installed"_s << u"bin/kanaleya.cfg"_s;
        QTest::newRow("only the last extension")
            << u"bin/kanaleya.x86.exe"_s << u"installed"_s << u"bin/kanaleya.x86.cfg"_s;
        QTest::newRow("dotted folder") << u"my.app/kanaleya"_s << u"installed"_s << u"my.app/kanaleya.cfg"_s;
        QTest::newRow("folder that cannot be written")
            << u"absent/kanaleya"_s << u"installed"_s << u"config/kanaleya.cfg"_s;
        QTest::newRow("read-only folder")
            << u"readonly/kanaleya"_s << u"installed"_s << u"config/kanaleya.cfg"_s;
        QTest::newRow("read-only folder with the file")
            << u"readonly-kept/kanaleya"_s << u"installed"_s << u"readonly-kept/kanaleya.cfg"_s;
        QTest::newRow("installed") << u"installed/kanaleya"_s << u"installed"_s << u"config/kanaleya.cfg"_s;
        QTest::newRow("installed, with the file there")
            << u"installed-kept/kanaleya"_s << u"installed-kept"_s << u"config/kanaleya.cfg"_s;
        QTest::newRow("installed folder named through a link")
            << u"installed/kanaleya"_s << u"installed-link"_s << u"config/kanaleya.cfg"_s;
    }

    void settingsFileName()
    {
        QFETCH(QString, executable);
        QFETCH(QString, installDir);
        QFETCH(QString, expected);

        const QDir root(m_dir.path());
        // Only the plain read-only row depends on permissions; the kept row expects the same
        // folder either way.
        if (executable.startsWith(u"readonly/") && QFileInfo(root.filePath(u"readonly"_s)).isWritable())
            QSKIP("Permissions do not bind this user");

        QCOMPARE(SettingsFileName(
                     root.filePath(executable), root.filePath(u"config"_s), root.filePath(installDir)),
            root.filePath(expected));
    }

    // Gives write permission back so QTemporaryDir can delete the read-only folders and the file
    // kept in one of them.
    void cleanupTestCase()
    {
        const QFile::Permissions writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QFile::setPermissions(m_dir.filePath(u"readonly"_s), writable);
        QFile::setPermissions(m_dir.filePath(u"readonly-kept"_s), writable);
    }
};

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestFormState)
#include "tst_formstate.moc"
