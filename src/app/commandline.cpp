/*
 * Answers --help and --version without opening a window. The arguments are scanned in order and
 * the first of the two found wins, so "--version --help" prints the version; with neither, an
 * empty text lets the window start.
 */
#include "commandline.h"

#include "version.h"

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

QString windowUsage()
{
    return uR"(Использование: kanaleya [ПЛЕЙЛИСТ.m3u...]

Открывает окно редактора плейлистов M3U. Первый плейлист из командной строки
открывается, остальные добавляются к нему; для каждого показываются настройки
импорта. Аргументы, которые не являются существующими файлами .m3u,
пропускаются.

Параметры:
  --help                 показать эту справку
  --version              показать версию программы

Принимаются и стандартные параметры Qt, например -style ИМЯ.
)"_s;
}

} // namespace

QString commandLineAnswer(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == u"--help")
            return windowUsage();
        if (argument == u"--version")
            return u"kanaleya "_s + QString::fromLatin1(appVersion) + u'\n';
    }
    return {};
}

} // namespace kanaleya
