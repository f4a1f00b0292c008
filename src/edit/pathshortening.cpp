/*
 * Splits off a drive prefix, recognized by ':' as the second character, and the file name. It then
 * replaces leading folders with "..." one at a time until fits() accepts the result.
 */
#include "pathshortening.h"

using namespace Qt::StringLiterals;

namespace kanaleya {

QString shortenPath(const QString &path, QChar separator, const std::function<bool(const QString &)> &fits)
{
    const QString dots = u"..."_s;
    QString drive;
    QString rest = path;
    if (path.size() >= 2 && path[1] == u':') {
        drive = path.first(2);
        rest = path.sliced(2);
    }
    const qsizetype lastSeparator = rest.lastIndexOf(separator);
    QString directory = rest.first(lastSeparator + 1);
    const QString name = rest.sliced(lastSeparator + 1);

    // The loop ends when drive and directory are both empty, leaving the bare name whether or not
    // it fits. A directory that is only separator, dots, separator next loses the drive and its
    // leading separator.
    while (!fits(drive + directory + name) && !(drive.isEmpty() && directory.isEmpty())) {
        if (directory == separator + dots + separator) {
            drive.clear();
            directory = dots + separator;
        } else if (directory.isEmpty()) {
            drive.clear();
        } else {
            const bool leading = directory.startsWith(separator);
            if (leading)
                directory.remove(0, 1);
            if (directory.startsWith(dots + separator))
                directory.remove(0, dots.size() + 1);
            const qsizetype next = directory.indexOf(separator);
            directory = next < 0 ? QString() : dots + separator + directory.sliced(next + 1);
            if (leading && !directory.isEmpty())
                directory.prepend(separator);
        }
    }
    return drive + directory + name;
}

} // namespace kanaleya
