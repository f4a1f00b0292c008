/*
 * Turns the program's argument list into CliOptions or a single error message, and supplies the
 * usage text. Lookup tables map the keys of --import-off, --export-off, --attr, --reformat, --sort
 * and --set, and the encoding names, onto option switches, columns and encodings. Small readers
 * each parse one option value and return an empty string on success or a message otherwise.
 * parseCliArguments walks the arguments once and stops at the first problem. After the walk it
 * checks each --replace pattern, then requires a playlist unless --help or --version was given.
 */
#include "clioptions.h"

#include "edit/filtertext.h"

#include <array>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// The attribute keys of --import-off, --export-off and --attr, with what each stands for.
struct AttributeKey
{
    QStringView key;
    bool TImportOptions::*importSwitch; // null for a key that --import-off does not take
    // Every entry has an export switch, so --export-off accepts all thirteen keys.
    bool TExportOptions::*exportSwitch;
    std::optional<ExportAttribute> namedBy; // attributes whose written name is chosen from a list
};

// Keys are matched exactly and case-sensitively after trimming. Only "other" lacks an import
// switch, and only the first eight entries can be renamed with --attr.
const std::array<AttributeKey, 13> attributeKeys { {
    { u"group", &TImportOptions::impGroup, &TExportOptions::expGroup, ExportAttribute::Group },
    { u"logo", &TImportOptions::impLogo, &TExportOptions::expLogo, ExportAttribute::Logo },
    { u"epg", &TImportOptions::impEPG, &TExportOptions::expEPG, ExportAttribute::EPG },
    { u"epg-shift", &TImportOptions::impEPGShift, &TExportOptions::expEPGshift, ExportAttribute::EPGshift },
    { u"aspect", &TImportOptions::impRation, &TExportOptions::expAspect, ExportAttribute::Aspect },
    { u"lang", &TImportOptions::impLang, &TExportOptions::expLang, ExportAttribute::Lang },
    { u"lang-idx", &TImportOptions::impLangIdx, &TExportOptions::expLangIdx, ExportAttribute::LangIdx },
    { u"pin", &TImportOptions::impPin, &TExportOptions::expPin, ExportAttribute::Pin },
    { u"volume", &TImportOptions::impVolume, &TExportOptions::expVolume, std::nullopt },
    { u"mono", &TImportOptions::impMono, &TExportOptions::expMono, std::nullopt },
    { u"tv-number", &TImportOptions::impTvNum, &TExportOptions::expTvNum, std::nullopt },
    { u"vlcopt", &TImportOptions::impVlcOpt, &TExportOptions::expVlcOpt, std::nullopt },
    // Read only on request (--keep-other), written unless switched off.
    { u"other", nullptr, &TExportOptions::expOther, std::nullopt },
} };

// A --reformat key and the sub-switch it turns on; the parser sets impReformat itself separately.
struct ReformatKey
{
    QStringView key;
    bool TImportOptions::*subSwitch;
};

const std::array<ReformatKey, 5> reformatKeys { {
    { u"name", &TImportOptions::impReformatName },
    { u"group", &TImportOptions::impReformatGroup },
    { u"logo", &TImportOptions::impReformatLogo },
    { u"epg", &TImportOptions::impReformatEPG },
    { u"chnum", &TImportOptions::impReformatCHNUM },
} };

// One column name table serves both --sort and --set.
struct SortKey
{
    QStringView key;
    ColumnId column;
};

const std::array<SortKey, 15> sortKeys { {
    { u"group", GridViewGroup },
    { u"name", GridViewName },
    { u"address", GridViewAddr },
    { u"logo", GridViewLogo },
    { u"tvg", GridViewTVG },
    { u"tvg-shift", GridViewTVGShift },
    { u"aspect", GridViewAspect },
    { u"lang", GridViewLang },
    { u"lang-idx", GridViewLangIdx },
    { u"pin", GridViewPin },
    { u"volume", GridViewVolume },
    { u"mono", GridViewMono },
    { u"tv-number", GridViewTvNum },
    { u"vlcopt", GridViewVlcOpt },
    { u"other", GridViewOther },
} };

// "auto" is not in this table. It is handled only by the --encoding branch, so --output-encoding
// rejects it.
struct EncodingName
{
    QStringView name;
    TextEncoding encoding;
};

const std::array<EncodingName, 6> encodingNames { {
    { u"utf-8", TextEncoding::Utf8 },
    { u"ansi", TextEncoding::Ansi },
    { u"ascii", TextEncoding::Ascii },
    { u"utf-16le", TextEncoding::Utf16LE },
    { u"utf-16be", TextEncoding::Utf16BE },
    { u"utf-7", TextEncoding::Utf7 },
} };

// Linear search by exact key. Returns a pointer into the namespace-level table, so the pointer
// stays valid, or null when nothing matches. The return type is deduced from the table, so any
// table whose entries have a key field works.
template<typename Table> auto findKey(const Table &table, QStringView key) -> decltype(&table[0])
{
    for (const auto &entry : table) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// The comparison is case-sensitive, so "UTF-8" is not recognised, only "utf-8".
std::optional<TextEncoding> readEncoding(QStringView name)
{
    for (const EncodingName &entry : encodingNames) {
        if (entry.name == name)
            return entry.encoding;
    }
    return std::nullopt;
}

// Applies apply() to each comma-separated key; a problem message when a key is unknown.
template<typename Table, typename Apply> QString forEachKey(QStringView keys, const Table &table, Apply apply)
{
    // An empty piece, as in "group,,logo" or a trailing comma, trims to an empty key, matches
    // nothing and is reported as unknown. Keys before the failing one have already been applied
    // when the message is returned.
    for (const QStringView key : keys.split(u',')) {
        const auto *entry = findKey(table, key.trimmed());
        if (!entry)
            return u"неизвестный ключ: %1"_s.arg(key.trimmed());
        apply(*entry);
    }
    return {};
}

// Appends one criterion per comma-separated part, in the given order. For example,
// "group,name:desc" adds (GridViewGroup, Ascending) then (GridViewName, Descending). A repeated
// --sort appends to the same list.
QString readSort(QStringView text, CliOptions *options)
{
    for (const QStringView part : text.split(u',')) {
        QStringView key = part.trimmed();
        SortOrder order = SortOrder::Ascending;
        // The suffix is stripped after trimming, so "name :desc" leaves "name " and fails the
        // lookup. ":desc" is five characters and ":asc" four; with no suffix the order is
        // ascending.
        if (key.endsWith(u":desc")) {
            key.chop(5);
            order = SortOrder::Descending;
        } else if (key.endsWith(u":asc")) {
            key.chop(4);
        }
        const SortKey *entry = findKey(sortKeys, key);
        if (!entry)
            return u"неизвестная колонка сортировки: %1"_s.arg(key);
        options->sort.append({ entry->column, order });
    }
    return {};
}

// Splits at the first '=', so the text may contain more: "name=A=B" sets the name column to "A=B".
// eq > 0 rejects both a missing '=' (-1) and an empty column name (0). An empty text after '=' is
// accepted.
QString readSet(QStringView text, CliOptions *options)
{
    const qsizetype eq = text.indexOf(u'=');
    const SortKey *entry = eq > 0 ? findKey(sortKeys, text.first(eq)) : nullptr;
    if (!entry)
        return u"--set ожидает КОЛОНКА=ТЕКСТ с колонкой из списка --sort: %1"_s.arg(text);
    options->sets.append({ entry->column, text.sliced(eq + 1).toString() });
    return {};
}

// A filter text that does not read: where it stops, with the text and a mark under that place.
QString readFilter(const QString &text, CliOptions *options)
{
    const FilterTextResult read = parseFilterText(text);
    if (!read.error) {
        // Each --filter adds its own tree, so repeating the option stacks filters rather than
        // replacing one.
        options->filters.push_back(read.root);
        return {};
    }
    // Line breaks and tabs each become one space, so the echoed text stays on one line with
    // unchanged columns. The caret is padded by position - 1 spaces, treating position as counted
    // from 1. For example, position 5 gives four spaces, then '^'.
    QString marked = text;
    marked.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    return u"--filter: %1\n  %2\n  %3^"_s.arg(
        read.error->message(), marked, QString(read.error->position - 1, u' '));
}

// Only keys with a namedBy value qualify. The name after '=' must equal one entry of
// exportAttributeNames for that attribute. Its 0-based index in that list is stored in the
// TExportOptions field that exportAttributeChoice selects.
QString readAttributeName(QStringView text, TExportOptions *options)
{
    const qsizetype eq = text.indexOf(u'=');
    const AttributeKey *entry = eq > 0 ? findKey(attributeKeys, text.first(eq)) : nullptr;
    if (!entry || !entry->namedBy)
        return u"--attr ожидает КЛЮЧ=ИМЯ, где КЛЮЧ — group, logo, epg, epg-shift, aspect, lang, lang-idx "
               u"или pin: %1"_s.arg(text);
    const QStringList names = exportAttributeNames(*entry->namedBy);
    const qsizetype position = names.indexOf(text.sliced(eq + 1));
    if (position < 0)
        return u"имя «%1» не из списка для %2: %3"_s.arg(
            text.sliced(eq + 1), entry->key, names.join(u", "_s));
    options->*exportAttributeChoice(*entry->namedBy) = int(position);
    return {};
}

} // namespace

// The key lists in this text must be kept in step with the tables above, which are what the parser
// actually consults.
QString cliUsage()
{
    return uR"(Использование: kanaleya-cli [параметры] ПЛЕЙЛИСТ...

Читает плейлисты M3U (первый открывается, остальные добавляются) и выводит
таблицу каналов в стандартный вывод как UTF-8 с табуляциями или, с -o,
записывает видимые записи в плейлист M3U.

Чтение:
  --encoding КОДИРОВКА   кодировка входных файлов: auto (по умолчанию), utf-8,
                         ansi, ascii, utf-16le, utf-16be, utf-7
  --import-off КЛЮЧИ     не читать атрибуты; КЛЮЧИ через запятую: group, logo,
                         epg, epg-shift, aspect, lang, lang-idx, pin, volume,
                         mono, tv-number, vlcopt
  --reference ФАЙЛ       справочник каналов (формат channels.dat)
  --reformat КЛЮЧИ|all   переформатировать по справочнику: name, group, logo,
                         epg, chnum
  --dedupe               удалить каналы с повторяющимися адресами
  --keep-other           сохранить прочие атрибуты и директивы записей и
                         атрибуты строки #EXTM3U (колонка «прочее»)

Фильтр (после чтения, до правки; строки должны пройти каждый):
  --filter ТЕКСТ         фильтр, как его пишет панель: 'Группа = "Спорт" И Лого пусто'
  --filter-file ФАЙЛ     фильтр из файла .flt, сохранённого редактором фильтров

Правка (после фильтра, до сортировки; сначала --set, затем --replace):
  --set КОЛОНКА=ТЕКСТ    записать ТЕКСТ в колонку каждой видимой записи, без
                         ограничений редакторов; КОЛОНКА — как у --sort;
                         можно повторять
  --replace НАЙТИ ЗАМЕНА [--match-case] [--whole-cell] [--regex]
                         заменить во всех видимых ячейках, как «Заменить все»;
                         с учётом регистра, ячейка целиком, НАЙТИ как
                         регулярное выражение (\1...\9 и \0 в ЗАМЕНА);
                         можно повторять, замены идут по порядку

Вывод:
  --sort КОЛОНКА[:desc],...  сортировка: group, name, address, logo, tvg,
                         tvg-shift, aspect, lang, lang-idx, pin, volume, mono,
                         tv-number, vlcopt, other
  -o ФАЙЛ                записать плейлист M3U в ФАЙЛ
  --output-encoding КОДИРОВКА  utf-8 (по умолчанию, с меткой BOM), ansi, ascii,
                         utf-16le, utf-16be, utf-7
  --export-off КЛЮЧИ     не записывать атрибуты (ключи как у --import-off и
                         other — прочие атрибуты и директивы)
  --attr КЛЮЧ=ИМЯ        имя атрибута при записи: group (group-title, group,
                         #EXTGRP), logo (tvg-logo), epg (tvg-id, tvg-name,
                         epg-id, epg_id, epgid), epg-shift (tzshift, tvg-shift,
                         epg-shift, offset), aspect (ratio, aspect,
                         aspect-ratio), lang (lang, audiolang), lang-idx
                         (lang_idx, audiotrack, audio-track), pin (pincode,
                         restrict, restricted)
  --export-empty         записывать и пустые атрибуты
  --help                 показать эту справку
  --version              показать версию программы

Коды завершения: 0 — успех, 1 — файл не прочитан или не записан,
2 — неверный вызов.
)"_s;
}

// Returns at the first problem. On failure, result.options keeps whatever was parsed before that
// point, with error set.
CliParseResult parseCliArguments(const QStringList &arguments)
{
    CliParseResult result;
    CliOptions &options = result.options;
    // Without --reformat nothing is rewritten, and duplicates go only with --dedupe.
    options.import.impReformat = false;
    options.import.impChkDup = false;
    // Returns a copy of result with the message set, so each "return fail(...)" ends parsing at
    // once.
    const auto fail = [&result](const QString &message) {
        result.error = message;
        return result;
    };

    // After "--" every argument is a playlist, even one starting with '-'. A lone "-" is always
    // taken as a playlist name.
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            options.playlists.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // Options with a value take it from "--name=value" or from the next argument.
        QString name = argument;
        QString value;
        bool hasValue = false;
        // Only long options split at '='. "-o=file" keeps the whole text as its name and ends as
        // an unknown parameter.
        if (const qsizetype eq = argument.indexOf(u'='); eq > 0 && argument.startsWith(u"--")) {
            name = argument.first(eq);
            value = argument.sliced(eq + 1);
            hasValue = true;
        }
        // Takes the next argument only when no inline value was given, and takes it even if it
        // looks like an option. For example, "--sort --dedupe" uses "--dedupe" as the sort value.
        // Returns false only at the end of the list.
        const auto takeValue = [&]() {
            if (!hasValue && i + 1 < arguments.size()) {
                value = arguments[++i];
                hasValue = true;
            }
            return hasValue;
        };
        QString problem;
        // These switches change the most recent --replace, so "--replace a b --regex" marks that
        // replacement. Given before any --replace, they are an error.
        if (name == u"--match-case" || name == u"--whole-cell" || name == u"--regex") {
            // A switch of the --replace before it.
            if (hasValue)
                problem = u"параметр %1 не принимает значения"_s.arg(name);
            else if (options.replacements.isEmpty())
                problem = u"%1 ставится после --replace, к которому относится"_s.arg(name);
            else if (name == u"--match-case")
                options.replacements.last().matchCase = true;
            else if (name == u"--whole-cell")
                options.replacements.last().wholeCell = true;
            else
                options.replacements.last().regularExpression = true;
        } else if (name == u"--replace") {
            FindParameters replacement;
            // The find text comes from "=value" or the next argument, and the replacement from the
            // argument after it. So "--replace=a b" finds "a" and replaces it with "b", and a
            // missing second value fails.
            if (!takeValue() || i + 1 >= arguments.size())
                return fail(u"--replace ожидает два значения: НАЙТИ и ЗАМЕНА"_s);
            replacement.findText = value;
            replacement.replaceText = arguments[++i];
            options.replacements.append(replacement);
        } else if (name == u"--help" || name == u"--version" || name == u"--dedupe"
            || name == u"--export-empty" || name == u"--keep-other") {
            // Plain switches; "--dedupe=1" is rejected rather than ignored.
            if (hasValue)
                problem = u"параметр %1 не принимает значения"_s.arg(name);
            else if (name == u"--help")
                options.help = true;
            else if (name == u"--version")
                options.version = true;
            else if (name == u"--dedupe")
                options.dedupe = true;
            else if (name == u"--keep-other")
                options.import.impOther = true;
            else
                options.exportOptions.expEmpty = true;
        } else if (name == u"--encoding" || name == u"--output-encoding" || name == u"--import-off"
            || name == u"--export-off" || name == u"--attr" || name == u"--reference" || name == u"--reformat"
            || name == u"--sort" || name == u"--set" || name == u"-o" || name == u"--filter"
            || name == u"--filter-file") {
            // Every option in this group needs a value; a missing one fails immediately.
            if (!takeValue())
                return fail(u"не указано значение после %1"_s.arg(name));
            if (name == u"--encoding") {
                // An empty optional stands for automatic detection, the default named in the usage
                // text. A later --encoding overrides an earlier one.
                if (value == u"auto")
                    options.encoding.reset();
                else if (const auto encoding = readEncoding(value))
                    options.encoding = *encoding;
                else
                    problem = u"неизвестная кодировка: %1"_s.arg(value);
            } else if (name == u"--output-encoding") {
                if (const auto encoding = readEncoding(value))
                    options.outputEncoding = *encoding;
                else
                    problem = u"неизвестная кодировка: %1"_s.arg(value);
            } else if (name == u"--import-off") {
                // Naming "other" here is an error, but forEachKey keeps applying the remaining
                // keys. An unknown key anywhere in the list takes precedence, and exportOnly is
                // reported only when every key was known.
                QString exportOnly;
                problem = forEachKey(value, attributeKeys, [&](const AttributeKey &k) {
                    if (k.importSwitch)
                        options.import.*k.importSwitch = false;
                    else
                        exportOnly = u"неизвестный ключ: %1"_s.arg(k.key);
                });
                if (problem.isEmpty())
                    problem = exportOnly;
            } else if (name == u"--export-off") {
                problem = forEachKey(value, attributeKeys,
                    [&](const AttributeKey &k) { options.exportOptions.*k.exportSwitch = false; });
            } else if (name == u"--attr") {
                problem = readAttributeName(value, &options.exportOptions);
            } else if (name == u"--reference") {
                options.referenceFile = value;
            } else if (name == u"--reformat") {
                // Every sub-switch is first reset to whether the value is "all". So a later
                // --reformat replaces an earlier selection: "--reformat name --reformat logo"
                // leaves only logo on.
                options.import.impReformat = true;
                for (const ReformatKey &key : reformatKeys)
                    options.import.*key.subSwitch = value == u"all";
                if (value != u"all")
                    problem = forEachKey(value, reformatKeys,
                        [&](const ReformatKey &k) { options.import.*k.subSwitch = true; });
            } else if (name == u"--sort") {
                problem = readSort(value, &options);
            } else if (name == u"--set") {
                problem = readSet(value, &options);
            } else if (name == u"--filter") {
                problem = readFilter(value, &options);
            } else if (name == u"--filter-file") {
                // Only the path is recorded here; the file is not opened during parsing.
                options.filterFiles.append(value);
            } else {
                // The remaining name in this group is "-o"; if repeated, the last file wins.
                options.outputFile = value;
            }
        } else {
            // The message quotes the full argument, including any "=value".
            problem = u"неизвестный параметр: %1"_s.arg(argument);
        }
        if (!problem.isEmpty())
            return fail(problem);
    }
    // Checked after the walk because --match-case, --whole-cell and --regex follow their
    // --replace. Each replacement is built into a CellMatcher, and the first one reporting a
    // problem fails the call.
    for (const FindParameters &replacement : std::as_const(options.replacements)) {
        const CellMatcher matcher(replacement);
        if (const std::optional<FindProblem> &problem = matcher.problem())
            return fail(u"--replace «%1» «%2»: %3"_s.arg(
                replacement.findText, replacement.replaceText, problem->message()));
    }
    // --help or --version alone is a valid call without playlists; otherwise at least one playlist
    // is required.
    if (!options.help && !options.version && options.playlists.isEmpty())
        return fail(u"не указан ни один плейлист"_s);
    return result;
}

} // namespace kanaleya
