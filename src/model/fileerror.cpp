#include "fileerror.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

QString shownPath(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

} // namespace

QString FileError::readMessage() const
{
    return u"Не удалось прочитать файл «%1»:\n%2"_s.arg(shownPath(fileName), reason);
}

QString FileError::writeMessage() const
{
    return u"Не удалось записать файл «%1»:\n%2"_s.arg(shownPath(fileName), reason);
}

} // namespace kanaleya
