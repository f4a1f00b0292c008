#include "app/filedialogs.h"
#include "app/qtprompts.h"
#include "app/russianinterface.h"
#include "support/modaldialogs.h"
#include "support/testfiles.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// The text a column of the detailed list shows for a file of the dialog's folder, once it is read.
QString shown(const EncodingFileDialog &dialog, const QString &path, int column)
{
    const auto *files = dialog.findChild<QFileSystemModel *>();
    const QModelIndex source = files ? files->index(path) : QModelIndex();
    return dialog.proxyModel()->mapFromSource(source).siblingAtColumn(column).data().toString();
}

} // namespace

// Qt's file dialogs as the program shows them: in Russian, large enough, starting where the list is, and
// Enter taking the typed name.
class TestUiFileDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RussianInterface> m_russian;
    TestFiles m_files;

private Q_SLOTS:
    void initTestCase() { m_russian = std::make_unique<RussianInterface>(); }
    void cleanupTestCase() { m_russian.reset(); }

    // Dates, numbers and Qt's own texts read Russian whatever the environment's language.
    void interfaceIsRussian()
    {
        QCOMPARE(QLocale().language(), QLocale::Russian);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat), u"13.12.2026"_s);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), u"Перейти к:"_s);
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), u"Папка"_s);
    }

    void sizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << qint64(1) << u"1 байт"_s;
        QTest::newRow("2") << qint64(2) << u"2 байта"_s;
        QTest::newRow("5") << qint64(5) << u"5 байт"_s;
        QTest::newRow("12") << qint64(12) << u"12 байт"_s;
        QTest::newRow("22") << qint64(22) << u"22 байта"_s;
        QTest::newRow("341") << qint64(341) << u"341 байт"_s;
        QTest::newRow("1536") << qint64(1536) << u"1,5 кБ"_s;
    }

    // A file's size in the words a Russian reader expects.
    void sizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"list.m3u"_s);
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly) && written.resize(bytes));
        written.close();
        EncodingFileDialog dialog(nullptr, u"Открыть"_s, { u"UTF-8"_s }, 0);
        dialog.setDirectory(dir.path());
        QTRY_COMPARE(shown(dialog, file, 1), text);
    }

    // The detailed list shows sizes, types and dates in Russian, and wide enough to be read whole.
    void russianColumns()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"list.m3u"_s);
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly) && written.resize(341));
        written.close();
        QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
        EncodingFileDialog dialog(nullptr, u"Открыть"_s, { u"UTF-8"_s }, 0);
        dialog.setDirectory(dir.path());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(shown(dialog, file, 1), u"341 байт"_s);
        QCOMPARE(shown(dialog, file, 2), u"Файл M3U"_s);
        QCOMPARE(shown(dialog, dir.filePath(u"sub"_s), 2), u"Папка"_s);
        QCOMPARE(shown(dialog, file, 3),
            QLocale(QLocale::Russian).toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));

        const auto *list = dialog.findChild<QTreeView *>(u"treeView"_s);
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        for (int column = 1; column <= 3; ++column) {
            const QString text = shown(dialog, file, column);
            // The columns are fitted once the listing is in; on a busy machine that may come later.
            QTRY_VERIFY2(list->header()->sectionSize(column) > list->fontMetrics().horizontalAdvance(text),
                qPrintable(text));
            QTRY_VERIFY2(list->header()->sectionViewportPosition(column) + list->header()->sectionSize(column)
                    <= list->viewport()->width(),
                qPrintable(text));
        }
    }

    // A name typed in full opens with one Enter, although the completion list is showing (Qt's completion
    // list must not take that Enter only to close itself).
    void enterTakesTheTypedName()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"other.m3u"_s);
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        EncodingFileDialog dialog(nullptr, u"Открыть"_s, { u"UTF-8"_s }, 0);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(dir.path());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *name = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(name && name->completer());
        QTRY_VERIFY(dialog.findChild<QFileSystemModel *>()->index(file).isValid());
        name->setFocus();
        QTest::keyClicks(name, u"other.m3u"_s);
        QAbstractItemView *completions = name->completer()->popup();
        QTRY_VERIFY(completions->isVisible());
        QTest::keyClick(completions, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.selectedFiles(), QStringList { file });
    }

    // The open dialog starts in the folder of the list's file, else where a file was chosen last; the
    // dialogs keep the size the user gave them.
    void startFolderAndSize()
    {
        QTemporaryDir listDir, otherDir;
        const QString listFile = listDir.filePath(u"list.m3u"_s);
        const QString chosen = otherDir.filePath(u"chosen.m3u"_s);
        QVERIFY(QFile(chosen).open(QIODevice::WriteOnly));
        QtPrompts prompts(m_files.path(u"kanaleya.cfg"_s));

        QString started;
        whenModal<EncodingFileDialog>([&started, &chosen](EncodingFileDialog &dialog) {
            started = dialog.directory().absolutePath();
            dialog.resize(dialog.width() + 40, dialog.height() + 30);
            dialog.selectFile(chosen);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        const std::optional<Prompts::FileChoice> choice = prompts.chooseFileToOpen(listFile, 0);
        QCOMPARE(started, QDir(listDir.path()).absolutePath());
        QVERIFY(choice);
        QCOMPARE(choice->fileName, chosen);

        QSize size;
        whenModal<EncodingFileDialog>([&started, &size](EncodingFileDialog &dialog) {
            started = dialog.directory().absolutePath();
            size = dialog.size();
            dialog.reject();
        });
        QVERIFY(!prompts.chooseFileToOpen(QString(), 0));
        QCOMPARE(started, QDir(otherDir.path()).absolutePath());
        const QSize first = EncodingFileDialog(nullptr, QString(), {}, 0).size();
        QCOMPARE(size, first + QSize(40, 30));

        whenModal<EncodingFileDialog>([&started](EncodingFileDialog &dialog) {
            started = dialog.directory().absolutePath();
            dialog.reject();
        });
        QVERIFY(!prompts.chooseFileToSave(QString(), 0).fileName);
        QCOMPARE(started, QDir(otherDir.path()).absolutePath());
    }
};

QTEST_MAIN(TestUiFileDialogs)
#include "tst_ui_filedialogs.moc"
