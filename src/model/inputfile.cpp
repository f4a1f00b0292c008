#include "inputfile.h"

#include <QFile>
#include <algorithm>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

QString sizeText(qint64 bytes)
{
    if (bytes % (qint64(1) << 30) == 0)
        return u"%1 ГиБ"_s.arg(bytes >> 30);
    if (bytes % (qint64(1) << 20) == 0)
        return u"%1 МиБ"_s.arg(bytes >> 20);
    return u"%1 байт"_s.arg(bytes);
}

InputFile refusal(const QString &fileName, const QString &reason)
{
    return { {}, FileError { fileName, reason }, true };
}

} // namespace

InputFile readInputFile(const QString &fileName, qint64 limit, bool acceptPipes)
{
    const QString tooLarge = u"Файл больше %1: файлы такого размера не читаются"_s.arg(sizeText(limit));
    struct stat info = {};
    const bool known = ::stat(QFile::encodeName(fileName).constData(), &info) == 0;
    const bool regular = known && S_ISREG(info.st_mode);
    if (known && !regular && !S_ISDIR(info.st_mode) && !(S_ISFIFO(info.st_mode) && acceptPipes))
        return refusal(fileName, u"Это не обычный файл (устройство, канал или сокет)"_s);
    if (regular && info.st_size > limit)
        return refusal(fileName, tooLarge);

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return { {}, FileError { fileName, file.errorString() }, false };
    // A pipe tells no size, and a regular file may grow while it is read: the limit holds either way. A
    // regular file is read into room for its size and one byte more, which shows whether it grew.
    constexpr qint64 chunk = 1 << 20;
    QByteArray bytes(regular ? info.st_size + 1 : chunk, Qt::Uninitialized);
    qint64 used = 0;
    while (true) {
        if (used == bytes.size())
            bytes.resize(std::min(limit + 1, std::max(2 * used, chunk)));
        const qint64 got = file.read(bytes.data() + used, bytes.size() - used);
        if (got < 0)
            return { {}, FileError { fileName, file.errorString() }, false };
        if (got == 0)
            break;
        used += got;
        if (used > limit)
            return refusal(fileName, tooLarge);
    }
    bytes.resize(used);
    return { std::move(bytes), std::nullopt, false };
}

} // namespace kanaleya
