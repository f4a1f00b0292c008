#include "gridtexts.h"
#include "qtprompts.h"
#include "reflist/channelsets.h"
#include "state/formstate.h"
#include "tfrmmain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

using namespace Qt::StringLiterals;
using namespace kanaleya;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"kanaleya"_s);
    QApplication::setApplicationDisplayName(u"Каналея"_s);
    QApplication::setWindowIcon(QIcon(u":/icons/open.svg"_s));

    // Qt's own dialogs in Russian, then the grid's texts, asked first.
    QTranslator qtTranslation;
    if (qtTranslation.load(QLocale(QLocale::Russian), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);
    GridTexts gridTexts;
    QApplication::installTranslator(&gridTexts);

    const QString settingsFile = SettingsFileName();
    QtPrompts prompts(settingsFile);
    TfrmMain window(prompts, settingsFile, channelSetsFileName(QCoreApplication::applicationDirPath()));
    prompts.setOwner(&window);
    window.show();
    const QStringList arguments = QApplication::arguments().mid(1);
    QTimer::singleShot(0, &window, [&window, arguments] { window.processCommandLine(arguments); });
    return app.exec();
}
