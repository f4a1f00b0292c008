#include "clioptions.h"

#include <array>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

struct ImportKey
{
    QStringView key;
    bool TImportOptions::*option;
};

constexpr std::array<ImportKey, 12> importKeys{{
    {u"group", &TImportOptions::impGroup},
    {u"logo", &TImportOptions::impLogo},
    {u"epg", &TImportOptions::impEPG},
    {u"epg-shift", &TImportOptions::impEPGShift},
    {u"aspect", &TImportOptions::impRation},
    {u"lang", &TImportOptions::impLang},
    {u"lang-idx", &TImportOptions::impLangIdx},
    {u"pin", &TImportOptions::impPin},
    {u"volume", &TImportOptions::impVolume},
    {u"mono", &TImportOptions::impMono},
    {u"tv-number", &TImportOptions::impTvNum},
    {u"vlcopt", &TImportOptions::impVlcOpt},
}};

std::optional<std::optional<TextEncoding>> readEncoding(QStringView name)
{
    if (name == u"auto")
        return std::optional<TextEncoding>();
    if (name == u"utf-8")
        return TextEncoding::Utf8;
    if (name == u"ansi")
        return TextEncoding::Ansi;
    if (name == u"ascii")
        return TextEncoding::Ascii;
    if (name == u"utf-16le")
        return TextEncoding::Utf16LE;
    if (name == u"utf-16be")
        return TextEncoding::Utf16BE;
    if (name == u"utf-7")
        return TextEncoding::Utf7;
    return std::nullopt;
}

QString switchOff(QStringView keys, TImportOptions *options)
{
    for (const QStringView key : keys.split(u',')) {
        const QStringView trimmed = key.trimmed();
        const auto it = std::find_if(importKeys.begin(), importKeys.end(),
                                     [&](const ImportKey &k) { return k.key == trimmed; });
        if (it == importKeys.end())
            return u"неизвестный ключ атрибута: %1"_s.arg(trimmed);
        options->*(it->option) = false;
    }
    return {};
}

} // namespace

QString cliUsage()
{
    return uR"(Использование: kanaleya-cli [параметры] ПЛЕЙЛИСТ...

Читает плейлисты M3U (первый открывается, остальные добавляются) и выводит
таблицу каналов в стандартный вывод как UTF-8 с табуляциями.

Параметры:
  --encoding КОДИРОВКА  кодировка входных файлов: auto (по умолчанию), utf-8,
                        ansi, ascii, utf-16le, utf-16be, utf-7
  --import-off КЛЮЧИ    не читать атрибуты; КЛЮЧИ через запятую: group, logo,
                        epg, epg-shift, aspect, lang, lang-idx, pin, volume,
                        mono, tv-number, vlcopt
  --help                показать эту справку

Коды завершения: 0 — успех, 1 — файл не прочитан, 2 — неверный вызов.
)"_s;
}

CliParseResult parseCliArguments(const QStringList &arguments)
{
    CliParseResult result;
    CliOptions &options = result.options;
    const auto fail = [&result](const QString &message) {
        result.error = message;
        return result;
    };
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded || !argument.startsWith(u"--")) {
            options.playlists.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (argument == u"--help") {
            options.help = true;
            continue;
        }
        // Options with a value take it from "--name=value" or from the next argument.
        QString name = argument;
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = argument.indexOf(u'='); eq > 0) {
            name = argument.first(eq);
            value = argument.sliced(eq + 1);
            hasValue = true;
        }
        const auto takeValue = [&]() {
            if (!hasValue && i + 1 < arguments.size()) {
                value = arguments[++i];
                hasValue = true;
            }
            return hasValue;
        };
        if (name == u"--encoding") {
            if (!takeValue())
                return fail(u"не указана кодировка после --encoding"_s);
            const auto encoding = readEncoding(value);
            if (!encoding)
                return fail(u"неизвестная кодировка: %1"_s.arg(value));
            options.encoding = *encoding;
        } else if (name == u"--import-off") {
            if (!takeValue())
                return fail(u"не указаны ключи после --import-off"_s);
            if (QString problem = switchOff(value, &options.import); !problem.isEmpty())
                return fail(problem);
        } else {
            return fail(u"неизвестный параметр: %1"_s.arg(argument));
        }
    }
    if (!options.help && options.playlists.isEmpty())
        return fail(u"не указан ни один плейлист"_s);
    return result;
}

} // namespace kanaleya
