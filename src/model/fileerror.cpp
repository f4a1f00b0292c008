/*
 * Builds the read and write error messages, which show the file's absolute path with native
 * separators and with control characters escaped through withVisibleControls.
 */
#include "fileerror.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

QString shownPath(const QString &fileName)
{
    // The path is made absolute before escaping, so a relative name still shows where the file was
    // looked for.
    return withVisibleControls(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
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

QString withVisibleControls(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // Works on UTF-16 units, so surrogate pairs pass through unchanged. Example: a tab (0x9)
        // becomes \x09 after zero padding, and U+0085 becomes \x85.
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))
            shown += u"\\x"_s + QString::number(unit, 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
    }
    return shown;
}

} // namespace kanaleya
