#include "appinfo.h"
#include "commandline.h"
#include "gridtexts.h"
#include "iconresources.h"
#include "qtprompts.h"
#include "reflist/channelsets.h"
#include "state/formstate.h"
#include "tfrmmain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace kanaleya;

int main(int argc, char *argv[])
{
    qSetMessagePattern(u"kanaleya: %{if-category}%{category}: %{endif}%{message}"_s);
    QStringList commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine.append(QString::fromLocal8Bit(argv[i]));
    if (const QString answer = commandLineAnswer(commandLine); !answer.isEmpty()) {
        std::fputs(answer.toUtf8().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"kanaleya"_s);
    QApplication::setApplicationDisplayName(u"Каналея"_s);
    QApplication::setDesktopFileName(QString::fromLatin1(appId));
    QApplication::setWindowIcon(applicationIcon());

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
