/*
 * Checks the grid's text table, GridTexts, which initTestCase installs once as an application
 * translator so that every later QCoreApplication::translate call asks it before Qt's own texts.
 * installation compares the raw list from gridTextAssignments with the table's entry count and
 * pins where repeated context|key pairs fall. entries walks a data table of context, key and
 * expected text through the installed chain. emptyAndMissingTexts tells an empty text from an
 * absent one, and messageBoxButtons checks that a real QMessageBox picks up the table's button
 * texts.
 */
#include "dialogs/gridtexts.h"
#include "support/modaldialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Identifies an assignment by context and key together, so the same key under two contexts counts
// as two; context "A" with key "B" gives "A|B".
QString key(const GridTextAssignment &assignment)
{
    return QString::fromLatin1(assignment.context) + u'|' + QString::fromUtf8(assignment.key);
}

} // namespace

// The grid's text table: installed in its order, with the later of two assignments winning, and asked by
// Qt before its own translation.
class TestGridTexts : public QObject
{
    Q_OBJECT

private:
    // The one table every slot uses; no slot here removes it from the application once
    // initTestCase has installed it.
    GridTexts m_texts;

private Q_SLOTS:
    // Runs before every other slot; without it the translate calls in entries and
    // messageBoxButtons would get Qt's untranslated source texts.
    void initTestCase() { QApplication::installTranslator(&m_texts); }

    // 96 assignments, 8 of them to keys assigned before, make 88 entries. The custom filter dialog's keys
    // are assigned themselves first, between the filter builder's two parts.
    void installation()
    {
        const QList<GridTextAssignment> &assignments = gridTextAssignments();
        // 96 assignments minus the 8 listed at 48 that repeat an earlier context|key leave 88
        // entries.
        QCOMPARE(assignments.size(), 96);
        QCOMPARE(m_texts.entryCount(), 88);
        QSet<QString> seen;
        QStringList again;
        // Collects each key on its second appearance within the same context, in the order of
        // those second appearances; the expected list fixes both which keys repeat and that order.
        for (const GridTextAssignment &assignment : assignments) {
            if (seen.contains(key(assignment)))
                again.append(QString::fromUtf8(assignment.key));
            seen.insert(key(assignment));
        }
        QCOMPARE(again,
            (QStringList { u"Custom Filter"_s, u"Invalid value"_s, u"Use"_s,
                u"to represent any single character"_s, u"to represent any series of characters"_s, u"AND"_s,
                u"OR"_s, u"Show rows where:"_s }));
        // The fixed indices pin the order: 13 is still a builder key, 14 opens the custom filter
        // block with its key as its own text, 22 is a builder key again, 85 is the second "Custom
        // Filter", and 95 is the last of the 96.
        QCOMPARE(QString::fromUtf8(assignments[13].key), u"Can't build filter from source"_s);
        QCOMPARE(QString::fromUtf8(assignments[14].key), u"Custom Filter"_s);
        QCOMPARE(assignments[14].text, u"Custom Filter"_s);
        QCOMPARE(QString::fromUtf8(assignments[22].key), u"Filter builder"_s);
        QCOMPARE(QString::fromUtf8(assignments[35].key), u"equals"_s);
        QCOMPARE(QString::fromUtf8(assignments[85].key), u"Custom Filter"_s);
        QCOMPARE(QString::fromUtf8(assignments[93].key), u"Click here to show/hide/move columns"_s);
        QCOMPARE(QString::fromUtf8(assignments[95].key), u"&No"_s);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        // Names each row context|key so a failing row can be traced to its pair; the context goes
        // through Latin-1 and the key through UTF-8, as key() and entries do.
        const auto row = [](const char *context, const char *key, const QString &shown) {
            QTest::newRow(qPrintable(QString::fromLatin1(context) + u'|' + QString::fromUtf8(key)))
                << QString::fromLatin1(context) << QString::fromUtf8(key) << shown;
        };
        row(filterBuilderTexts, "AND", u"И"_s);
        row(filterBuilderTexts, "OR", u"ИЛИ"_s);
        row(filterBuilderTexts, "NOT AND", u"НЕ И"_s);
        row(filterBuilderTexts, "NOT OR", u"НЕ ИЛИ"_s);
        row(filterBuilderTexts, "Add &Condition", u"Добавить условие"_s);
        row(filterBuilderTexts, "<root>", u"<корень>"_s);
        row(filterBuilderTexts, "<empty>", u"<пусто>"_s);
        row(filterBuilderTexts, "Filter builder", u"Редактор фильтров"_s);
        row(filterBuilderTexts, "untitled.flt", u"untitled.flt"_s);
        row(filterBuilderTexts, "flt", u"flt"_s);
        row(filterBuilderTexts, "OK", u"OK"_s);
        row(filterBuilderTexts, "Cancel", u"Отмена"_s);
        // The '|' belongs to the key itself, so this row's name holds two '|' characters.
        row(filterBuilderTexts, "Save As|Saves the active filter with a new name",
            u"Сохранить как|Сохранить с новым именем"_s);
        row(filterBuilderTexts, "Open|Opens an existing filter", u"Открыть существующий фильтр"_s);
        row(filterBuilderTexts, "Filters (*.flt)|*.flt", u"Фильтры (*.flt)|*.flt"_s);
        // Mended misspellings, and a text the table left in English.
        row(filterBuilderTexts, "Can't build filter from source",
            u"Не удаётся создать фильтр из источника"_s);
        row(filterBuilderTexts, "Save the active filter to file", u"Сохранить фильтр в файл"_s);
        row(filterBuilderTexts, "applies to the following conditions", u"применяется к следующим условиям"_s);
        row(customFilterTexts, "to represent any series of characters",
            u"вместо последовательности символов"_s);
        // The custom filter dialog's keys, assigned twice: the later text.
        row(customFilterTexts, "Custom Filter", u"Пользовательский фильтр"_s);
        row(customFilterTexts, "Invalid value", u"Недопустимое значение"_s);
        row(customFilterTexts, "to represent any single character", u"вместо одиночного символа"_s);
        row(customFilterTexts, "AND", u"И"_s);
        row(customFilterTexts, "OR", u"ИЛИ"_s);
        row(customFilterTexts, "Show rows where:", u"Показать строки, для которых:"_s);
        // Operators without "is"; "like" apart from "contains".
        row(filterOperatorTexts, "equals", u"равно"_s);
        row(filterOperatorTexts, "does not equal", u"не равно"_s);
        row(filterOperatorTexts, "is less than", u"меньше"_s);
        row(filterOperatorTexts, "contains", u"содержит"_s);
        row(filterOperatorTexts, "does not contain", u"не содержит"_s);
        row(filterOperatorTexts, "like", u"по шаблону"_s);
        row(filterOperatorTexts, "not like", u"не по шаблону"_s);
        row(filterOperatorTexts, "blank", u"пусто"_s);
        // "blank" and "is blank" are separate keys that show the same text.
        row(filterOperatorTexts, "is blank", u"пусто"_s);
        row(filterOperatorTexts, "is last 7 days", u"последние 7 дней"_s);
        row(filterOperatorTexts, "is future", u"в будущем"_s);
        row(filterOperatorTexts, "(All)", u"(Все)"_s);
        row(filterOperatorTexts, "(Custom...)", u"(Условие)"_s);
        row(filterOperatorTexts, "(Blanks)", u"(Пустые)"_s);
        row(filterOperatorTexts, "(NonBlanks)", u"(Не пустые)"_s);
        row(gridHeaderTexts, "Click here to show/hide/move columns",
            u"Кликните для настройки показа/скрытия колонок"_s);
        row(messageBoxTexts, "&Yes", u"Да"_s);
        row(messageBoxTexts, "&No", u"Нет"_s);
    }

    void entries()
    {
        QFETCH(QString, context);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        // A translate call with no translator that knows the pair returns the key unchanged, so
        // rows whose expected text equals their key also pass when the pair is absent from the
        // table.
        QCOMPARE(
            QCoreApplication::translate(context.toLatin1().constData(), key.toUtf8().constData()), shown);
    }

    // "Use" is emptied, not left out: the wildcard hints begin with a space. A key never assigned goes on
    // to Qt's own text.
    void emptyAndMissingTexts()
    {
        // "Use" goes through the whole chain and comes back empty, so the table's empty text is
        // used rather than Qt falling back to the key.
        const QString use = QCoreApplication::translate(customFilterTexts, "Use");
        QVERIFY(use.isEmpty());
        // An empty but non-null result tells Qt the key was found; a null result, as for "Not a
        // key" at 140, tells it to go on to the next translator and finally to the key itself.
        QVERIFY(!m_texts.translate(customFilterTexts, "Use").isNull());
        QCOMPARE(m_texts.translate(customFilterTexts, "Not a key"), QString());
        QVERIFY(m_texts.translate(customFilterTexts, "Not a key").isNull());
        QCOMPARE(QCoreApplication::translate(customFilterTexts, "Not a key"), u"Not a key"_s);
    }

    void messageBoxButtons()
    {
        // Built after the table is installed, so its Yes and No buttons take their texts from
        // messageBoxTexts; the title and question text play no part.
        QMessageBox box(QMessageBox::Question, u"t"_s, u"?"_s, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), u"Да"_s);
        QCOMPARE(box.button(QMessageBox::No)->text(), u"Нет"_s);
    }
};

QTEST_MAIN(TestGridTexts)
#include "tst_ui_gridtexts.moc"
