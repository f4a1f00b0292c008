/*
 * Qt Test cases save the state of two probe windows to a config file with SaveFormState and check
 * what RestoreFormState puts back: direct check boxes, the combo box, the column layout of a
 * StatefulGrid two levels down, and window geometry. init gives every test function the same path
 * in one temporary directory and deletes the file first, so each test starts with nothing stored.
 * The expectations pin down the edge cases: a check box inside a group box is neither stored nor
 * restored, a fixed-size dialog keeps its position, an out-of-range combo index is skipped, and a
 * save while maximised keeps the geometry stored before.
 */
#include "model/channeltable.h"
#include "state/formstate.h"
#include "state/statefulgrid.h"
#include "state/widgetformstate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace probe {

// A widget that is also a StatefulGrid, reporting the view name GridView and handing out its own
// table, so form state can save and restore its column layout.
class LayoutGrid : public QWidget, public StatefulGrid
{
public:
    using QWidget::QWidget;
    QString viewName() const override { return u"GridView"_s; }
    // Returns the member itself: the tests change the layout through this reference and compare
    // the restored layout through it.
    TChannelTable &layoutTable() override { return m_table; }

private:
    TChannelTable m_table;
};

// Direct check boxes and a combo box in a fixed order, one check box inside a group box, and a grid two
// levels down. Fixed size, like the options dialogs.
class TfrmStateProbe : public QDialog
{
    Q_OBJECT

public:
    TfrmStateProbe()
    {
        impGroup = addCheckBox(this, u"impGroup"_s, true);
        impLogo = addCheckBox(this, u"impLogo"_s, false);
        attrGroup = new QComboBox(this);
        attrGroup->setObjectName(u"attrGroup"_s);
        attrGroup->addItems({ u"group-title"_s, u"group"_s, u"category"_s });
        auto *box = new QGroupBox(this);
        // impInner is a grandchild through the group box; dialogRoundTrip expects its unchecked
        // state not to be stored or restored.
        impInner = addCheckBox(box, u"impInner"_s, true);
        auto *panel = new QWidget(this);
        grid = new LayoutGrid(panel);
        // The fixed size is what makes fixedWindowIgnoresStoredGeometry expect an unchanged
        // position.
        setFixedSize(400, 300);
    }

    QCheckBox *impGroup;
    QCheckBox *impLogo;
    QComboBox *attrGroup;
    QCheckBox *impInner;
    LayoutGrid *grid;

private:
    // The object name equals the caption; stored control state is looked up by that name, as
    // controlState(u"impInner") shows.
    static QCheckBox *addCheckBox(QWidget *parent, const QString &name, bool checked)
    {
        auto *box = new QCheckBox(name, parent);
        box->setObjectName(name);
        box->setChecked(checked);
        return box;
    }
};

class TfrmMainProbe : public QMainWindow
{
    Q_OBJECT

public:
    TfrmMainProbe() { setCentralWidget(grid = new LayoutGrid); }

    LayoutGrid *grid;
};

} // namespace probe

using probe::TfrmMainProbe;
using probe::TfrmStateProbe;

namespace {

// Position and width per column; visibility is not stored.
QList<std::pair<int, int>> layoutOf(const TChannelTable &table)
{
    QList<std::pair<int, int>> layout;
    for (int c = 0; c < ColumnCount; ++c)
        layout.append({ table.column(ColumnId(c)).index, table.column(ColumnId(c)).width });
    return layout;
}

QString failure(const std::optional<FileError> &error)
{
    // Empty when writing succeeded, so QCOMPARE against QString() prints the write message on
    // failure.
    return error ? error->writeMessage() : QString();
}

} // namespace

class TestUiFormState : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_fileName;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_fileName = m_dir.filePath(u"kanaleya.cfg"_s);
        // The directory lives as long as the test object, so a file left by an earlier test
        // function is removed here.
        QFile::remove(m_fileName);
    }

    void dialogRoundTrip()
    {
        TfrmStateProbe saved;
        saved.impGroup->setChecked(false);
        saved.impLogo->setChecked(true);
        saved.attrGroup->setCurrentIndex(2);
        saved.impInner->setChecked(false);
        TChannelTable &table = saved.grid->layoutTable();
        // Moving, resizing and hiding columns; layoutOf compares only positions and widths, so the
        // hidden Logo column is not checked.
        table.moveColumn(GridViewAddr, 1);
        table.setColumnWidth(GridViewName, 300);
        table.setColumnVisible(GridViewLogo, false);
        QCOMPARE(failure(SaveFormState(&saved, m_fileName)), QString());

        // The class-name overload reads the stored entry without a widget: a fixed dialog stores
        // no left position and the nested check box has no entry.
        const std::optional<StoredFormState> stored = RestoreFormState(m_fileName, u"TfrmStateProbe"_s);
        QVERIFY(stored);
        QCOMPARE(stored->geometry().left, std::nullopt);
        QCOMPARE(stored->controlState(u"impInner"), std::nullopt);

        TfrmStateProbe restored;
        RestoreFormState(&restored, m_fileName);
        QCOMPARE(restored.impGroup->isChecked(), false);
        QCOMPARE(restored.impLogo->isChecked(), true);
        QCOMPARE(restored.attrGroup->currentIndex(), 2);
        QCOMPARE(restored.impInner->isChecked(), true);
        QCOMPARE(layoutOf(restored.grid->layoutTable()), layoutOf(table));
    }

    void fixedWindowIgnoresStoredGeometry()
    {
        WindowFormState state;
        state.className = u"TfrmStateProbe"_s;
        // Geometry is stored as for a resizable window, but the restored dialog has a fixed size
        // and must stay where it is.
        state.resizable = true;
        state.geometry = QRect(25, 35, 300, 200);
        QCOMPARE(failure(SaveFormState(m_fileName, state)), QString());

        TfrmStateProbe restored;
        const QPoint position = restored.pos();
        RestoreFormState(&restored, m_fileName);
        QCOMPARE(restored.pos(), position);
    }

    void toggledOncePerRestoredBox()
    {
        TfrmStateProbe saved;
        saved.impGroup->setChecked(false); // differs from the default
        saved.impInner->setChecked(false);
        QCOMPARE(failure(SaveFormState(&saved, m_fileName)), QString());

        TfrmStateProbe restored;
        QSignalSpy changed(restored.impGroup, &QCheckBox::toggled);
        QSignalSpy unchanged(restored.impLogo, &QCheckBox::toggled);
        QSignalSpy inner(restored.impInner, &QCheckBox::toggled);
        // Both direct check boxes emit toggled once, even impLogo whose value does not change
        // (false to false); the nested one emits nothing.
        RestoreFormState(&restored, m_fileName);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toBool(), false);
        QCOMPARE(unchanged.count(), 1);
        QCOMPARE(unchanged.first().first().toBool(), false);
        QCOMPARE(inner.count(), 0);
    }

    void comboOutsideListKeepsSelection()
    {
        TfrmStateProbe saved;
        saved.attrGroup->addItem(u"extra"_s);
        saved.attrGroup->setCurrentIndex(3);
        QCOMPARE(failure(SaveFormState(&saved, m_fileName)), QString());

        // Index 3 was saved, but the restored combo has only three items (0 to 2), so the index
        // set here stays.
        TfrmStateProbe restored;
        restored.attrGroup->setCurrentIndex(1);
        RestoreFormState(&restored, m_fileName);
        QCOMPARE(restored.attrGroup->currentIndex(), 1);
    }

    void resizableGeometry_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QRect>("expected");

        const QSize screen = QGuiApplication::primaryScreen()->size();
        QTest::newRow("on the screen") << QRect(30, 40, 400, 300) << QRect(30, 40, 400, 300);
        // Starts one pixel past the right edge and is 10 pixels larger than the screen each way;
        // restore puts it at the origin with three quarters of the screen, e.g. 1440 by 810 on a
        // 1920 by 1080 screen.
        QTest::newRow("off and over the screen") << QRect(screen.width() + 1, -20, screen.width() + 10,
            screen.height() + 10) << QRect(0, 0, screen.width() * 3 / 4, screen.height() * 3 / 4);
    }

    void resizableGeometry()
    {
        QFETCH(QRect, geometry);
        QFETCH(QRect, expected);

        TfrmMainProbe saved;
        saved.move(geometry.topLeft());
        saved.resize(geometry.size());
        QCOMPARE(failure(SaveFormState(&saved, m_fileName)), QString());

        TfrmMainProbe restored;
        RestoreFormState(&restored, m_fileName);
        QCOMPARE(QRect(restored.pos(), restored.size()), expected);
    }

    void maximisedWindowKeepsGeometry()
    {
        TfrmMainProbe saved;
        saved.move(30, 40);
        saved.resize(400, 300);
        QCOMPARE(failure(SaveFormState(&saved, m_fileName)), QString());
        // The second save happens while maximised: the file keeps the first save's normal geometry
        // but takes the new column width 123.
        saved.move(0, 0);
        saved.resize(700, 500);
        saved.setWindowState(Qt::WindowMaximized);
        saved.grid->layoutTable().setColumnWidth(GridViewAddr, 123);
        QCOMPARE(failure(SaveFormState(&saved, m_fileName)), QString());

        TfrmMainProbe restored;
        RestoreFormState(&restored, m_fileName);
        QCOMPARE(QRect(restored.pos(), restored.size()), QRect(30, 40, 400, 300));
        QCOMPARE(restored.grid->layoutTable().column(GridViewAddr).width, 123);
    }
};

QTEST_MAIN(TestUiFormState)
#include "tst_ui_formstate.moc"
