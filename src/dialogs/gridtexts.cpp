/*
 * Builds a fixed table of the grid's texts, keyed by context and built-in English text, and serves
 * it through a QTranslator subclass. buildAssignments() lists the assignments once.
 * gridTextAssignments() keeps that list in a function-local static, and each GridTexts constructor
 * copies it into a hash, where a later assignment to the same key overwrites an earlier one.
 * translate() looks a request up under the same context-and-key string. operatorCaption() and
 * groupOperatorCaption() map an operator enum to its English key through arrays kept in enum
 * order, then ask QCoreApplication::translate, so installed translators decide the text.
 */
#include "gridtexts.h"

#include <QCoreApplication>
#include <array>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// The custom filter dialog's keys are first assigned themselves, then their Russian texts.
constexpr const char *customFilterKeys[]
    = { "Custom Filter", "Invalid value", "Use", "to represent any single character",
          "to represent any series of characters", "AND", "OR", "Show rows where:" };

// Order matters: the hash replaces on insert, so for a key assigned twice the assignment further
// down this list is the one served.
QList<GridTextAssignment> buildAssignments()
{
    QList<GridTextAssignment> table;
    // Contexts and keys are string literals or the context arrays, which last for the whole
    // program, so the table can keep them as bare pointers.
    const auto assign = [&table](const char *context, const char *key, const QString &text) {
        table.append({ context, key, text });
    };
    const char *builder = filterBuilderTexts;
    assign(builder, "AND", u"И"_s);
    assign(builder, "OR", u"ИЛИ"_s);
    assign(builder, "NOT AND", u"НЕ И"_s);
    assign(builder, "NOT OR", u"НЕ ИЛИ"_s);
    assign(builder, "Filter", u"Фильтр"_s);
    assign(builder, "Add &Condition", u"Добавить условие"_s);
    assign(builder, "Add &Group", u"Добавить группу"_s);
    assign(builder, "&Remove Row", u"Удалить строку"_s);
    assign(builder, "Clear &All", u"Очистить всё"_s);
    assign(builder, "press the button to add a new condition",
        u"нажмите кнопку, чтобы добавить новое условие"_s);
    assign(builder, "applies to the following conditions", u"применяется к следующим условиям"_s);
    assign(builder, "<root>", u"<корень>"_s);
    assign(builder, "<empty>", u"<пусто>"_s);
    assign(builder, "Can't build filter from source", u"Не удаётся создать фильтр из источника"_s);

    // Each custom filter key is first mapped to its own English text. The Russian texts assigned
    // further down replace these in the hash, so each key is still counted once by entryCount().
    for (const char *key : customFilterKeys)
        assign(customFilterTexts, key, QString::fromLatin1(key));

    assign(builder, "Filter builder", u"Редактор фильтров"_s);
    // Texts that map to themselves still stop the lookup here, so no later translator can
    // substitute its own wording for them.
    assign(builder, "untitled.flt", u"untitled.flt"_s);
    assign(builder, "Open an existing filter", u"Открыть существующий фильтр"_s);
    assign(builder, "Save the active filter to file", u"Сохранить фильтр в файл"_s);
    assign(builder, "&Save As...", u"Сохранить как..."_s);
    assign(builder, "Save As|Saves the active filter with a new name",
        u"Сохранить как|Сохранить с новым именем"_s);
    assign(builder, "&Open...", u"Открыть..."_s);
    assign(builder, "Open|Opens an existing filter", u"Открыть существующий фильтр"_s);
    assign(builder, "&Apply", u"Применить"_s);
    assign(builder, "OK", u"OK"_s);
    assign(builder, "Cancel", u"Отмена"_s);
    assign(builder, "flt", u"flt"_s);
    assign(builder, "Filters (*.flt)|*.flt", u"Фильтры (*.flt)|*.flt"_s);

    const char *operators = filterOperatorTexts;
    assign(operators, "equals", u"равно"_s);
    assign(operators, "does not equal", u"не равно"_s);
    assign(operators, "is less than", u"меньше"_s);
    assign(operators, "is less than or equal to", u"меньше или равно"_s);
    assign(operators, "is greater than", u"больше"_s);
    assign(operators, "is greater than or equal to", u"больше или равно"_s);
    // Not "содержит" and "не содержит", which name the operators that search for a part of the text.
    assign(operators, "like", u"по шаблону"_s);
    assign(operators, "not like", u"не по шаблону"_s);
    assign(operators, "between", u"между"_s);
    assign(operators, "not between", u"не между"_s);
    assign(operators, "in", u"в списке"_s);
    assign(operators, "not in", u"не в списке"_s);
    assign(operators, "is yesterday", u"вчера"_s);
    assign(operators, "is today", u"сегодня"_s);
    assign(operators, "is tomorrow", u"завтра"_s);
    assign(operators, "is last 7 days", u"последние 7 дней"_s);
    assign(operators, "is last week", u"прошлая неделя"_s);
    assign(operators, "is last 14 days", u"последние 14 дней"_s);
    assign(operators, "is last two weeks", u"последние две недели"_s);
    assign(operators, "is last 30 days", u"последние 30 дней"_s);
    assign(operators, "is last month", u"прошлый месяц"_s);
    assign(operators, "is last year", u"прошлый год"_s);
    assign(operators, "is past", u"в прошлом"_s);
    assign(operators, "is this week", u"эта неделя"_s);
    assign(operators, "is this month", u"этот месяц"_s);
    assign(operators, "is this year", u"этот год"_s);
    assign(operators, "is next 7 days", u"следующие 7 дней"_s);
    assign(operators, "is next week", u"следующая неделя"_s);
    assign(operators, "is next 14 days", u"следующие 14 дней"_s);
    assign(operators, "is next two weeks", u"следующие две недели"_s);
    assign(operators, "is next 30 days", u"следующие 30 дней"_s);
    assign(operators, "is next month", u"следующий месяц"_s);
    assign(operators, "is next year", u"следующий год"_s);
    assign(operators, "is future", u"в будущем"_s);
    assign(operators, "and", u"и"_s);
    assign(operators, "or", u"или"_s);
    assign(operators, "not", u"не"_s);
    assign(operators, "blank", u"пусто"_s);
    // "blank" and "is blank" are separate keys that are given the same text.
    assign(operators, "is blank", u"пусто"_s);
    assign(operators, "is not blank", u"не пусто"_s);
    assign(operators, "begins with", u"начинается с"_s);
    assign(operators, "does not begin with", u"не начинается с"_s);
    assign(operators, "ends with", u"заканчивается на"_s);
    assign(operators, "does not end with", u"не заканчивается на"_s);
    assign(operators, "contains", u"содержит"_s);
    assign(operators, "does not contain", u"не содержит"_s);
    // These parenthesised keys are the fixed entries at the top of the filter drop-downs.
    assign(operators, "(All)", u"(Все)"_s);
    assign(operators, "(Custom...)", u"(Условие)"_s);
    assign(operators, "(Blanks)", u"(Пустые)"_s);
    assign(operators, "(NonBlanks)", u"(Не пустые)"_s);

    const char *custom = customFilterTexts;
    assign(custom, "Custom Filter", u"Пользовательский фильтр"_s);
    assign(custom, "Invalid value", u"Недопустимое значение"_s);
    assign(custom, "Use", u""_s);
    assign(custom, "to represent any single character", u"вместо одиночного символа"_s);
    assign(custom, "to represent any series of characters", u"вместо последовательности символов"_s);
    assign(custom, "AND", u"И"_s);
    assign(custom, "OR", u"ИЛИ"_s);
    assign(custom, "Show rows where:", u"Показать строки, для которых:"_s);

    assign(gridHeaderTexts, "Click here to show/hide/move columns",
        u"Кликните для настройки показа/скрытия колонок"_s);

    assign(messageBoxTexts, "&Yes", u"Да"_s);
    assign(messageBoxTexts, "&No", u"Нет"_s);
    return table;
}

// In the order of FilterOperator.
constexpr std::array<const char *, FilterOperatorCount> operatorKeys { "equals", "does not equal",
    "is less than", "is less than or equal to", "is greater than", "is greater than or equal to", "like",
    "not like", "between", "not between", "in", "not in", "is blank", "is not blank", "begins with",
    "does not begin with", "ends with", "does not end with", "contains", "does not contain" };

// In the order of FilterGroupOperator.
constexpr std::array<const char *, FilterGroupOperatorCount> groupKeys { "AND", "OR", "NOT AND", "NOT OR" };

// No context contains '|', so the first '|' always ends the context, even for keys that contain
// '|' themselves such as "Filters (*.flt)|*.flt". "FilterBuilder" with "AND" gives
// "FilterBuilder|AND", which stays apart from "CustomFilter|AND".
QString keyOf(const char *context, const char *key)
{
    return QString::fromLatin1(context) + u'|' + QString::fromUtf8(key);
}

} // namespace

QString operatorCaption(FilterOperator op)
{
    // Indexes operatorKeys by the enum's value, so it depends on that array following
    // FilterOperator's order; Qt returns the English key itself when no translator knows it.
    return QCoreApplication::translate(filterOperatorTexts, operatorKeys[size_t(op)]);
}

QString groupOperatorCaption(FilterGroupOperator op)
{
    // The group operator keys live in the filter builder's context, so the builder's "AND" is used
    // here and not the custom filter dialog's.
    return QCoreApplication::translate(filterBuilderTexts, groupKeys[size_t(op)]);
}

const QList<GridTextAssignment> &gridTextAssignments()
{
    // Built on the first call only; every later call returns the same list.
    static const QList<GridTextAssignment> table = buildAssignments();
    return table;
}

GridTexts::GridTexts(QObject *parent)
    : QTranslator(parent)
{
    // QHash::insert replaces an existing value, so for a key assigned twice the hash keeps the
    // text assigned later.
    for (const GridTextAssignment &assignment : gridTextAssignments())
        m_texts.insert(keyOf(assignment.context, assignment.key), assignment.text);
}

// A key never assigned gives a null text, which sends Qt on to the next translator; an empty replacement
// ("Use") is an empty text that is not null.
QString GridTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    // A null context or source text cannot form a key; returning a null string passes the request
    // on to the next translator.
    if (!context || !sourceText)
        return QString();
    // value() on a missing key returns a default-constructed QString, which is null.
    return m_texts.value(keyOf(context, sourceText));
}

} // namespace kanaleya
