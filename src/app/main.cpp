#include "appinfo.h"
#include "commandline.h"
#include "iconresources.h"
#include "qtprompts.h"
#include "reflist/channelsets.h"
#include "russianinterface.h"
#include "state/formstate.h"
#include "tfrmmain.h"

#include <QApplication>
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
    // No application display name: on X11 Qt appends it to every window caption (" — Каналея"), and the
    // captions are the program's own texts. The desktop entry names the program for the task bar.
    QApplication::setDesktopFileName(QString::fromLatin1(appId));
    QApplication::setWindowIcon(applicationIcon());
    const RussianInterface russian;

    const QString settingsFile = SettingsFileName();
    QtPrompts prompts(settingsFile);
    // The window and its list stay until the process ends: freeing a list of a million rows cell by cell
    // would keep the user waiting for seconds after the window closed. Its shut-down (the state file
    // written) runs when the event loop ends; QApplication still closes the windows and hands the
    // clipboard over as it always does.
    static TfrmMain *const window
        = new TfrmMain(prompts, settingsFile, channelSetsFileName(QCoreApplication::applicationDirPath()));
    prompts.setOwner(window);
    window->processCommandLineWhenPlaced(QApplication::arguments().mid(1));
    window->show();
    const int status = app.exec();
    window->FormDestroy();
    return status;
}
