#include "app/iconresources.h"

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

class TestIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharpOnDenseScreens_data()
    {
        QTest::addColumn<QString>("icon");
        initIconResources();
        const QStringList icons = QDir(u":/icons"_s).entryList(QDir::Files);
        QVERIFY(icons.contains(u"kanaleya.svg"_s));
        for (const QString &name : icons)
            QTest::newRow(qPrintable(name)) << u":/icons/"_s + name;
    }

    // At a device pixel ratio of 2 an icon is drawn from its drawing at twice the size, not enlarged from a
    // small picture: that needs Qt's SVG icon engine.
    void sharpOnDenseScreens()
    {
        QFETCH(QString, icon);

        const QPixmap pixmap = QIcon(icon).pixmap(QSize(24, 24), 2.0);
        QCOMPARE(pixmap.size(), QSize(48, 48));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    }

    // The program's icon fills the large sizes of a menu or a software centre.
    void applicationIconScales()
    {
        const QImage image = applicationIcon().pixmap(QSize(256, 256)).toImage();
        QCOMPARE(image.size(), QSize(256, 256));
        QVERIFY(image.pixelColor(128, 128).alpha() == 255);
    }
};

QTEST_MAIN(TestIcons)
#include "tst_ui_icons.moc"
