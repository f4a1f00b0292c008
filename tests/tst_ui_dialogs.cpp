/*
 * Checks the import-options, export-options and about dialogs as built widgets. It covers the
 * window frame, which check boxes and combo boxes exist and in what creation order, their
 * captions, and their top-to-bottom layout and tab order. It also covers how each way of closing
 * sets the result, the defaults, and the two-way binding between each box and its options field.
 * Most tests build a dialog through makeDialog, so one data row per dialog kind runs the same
 * checks on both. The name lists near the top are read by several tests, so adding a control means
 * updating them.
 */
#include "dialogs/tfrmabout.h"
#include "dialogs/tfrmexportset.h"
#include "dialogs/tfrmimportset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace kanaleya;

// Kind picks the dialog and Way picks how it is closed; both serve as data columns, hence the
// meta-type declarations below.
enum class Kind { Import, Export };
enum class Way { Button, Enter, CloseBox, Escape };
using ImportField = bool TImportOptions::*;
using ExportField = bool TExportOptions::*;
// Pointers to bool members as data columns let a single binding test run once per options field.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(ImportField)
Q_DECLARE_METATYPE(ExportField)
Q_DECLARE_METATYPE(kanaleya::ExportAttribute)

namespace {

// Both dialogs are returned as OptionsDialog, so callers can use the shared closing signal without
// knowing which dialog they got.
std::unique_ptr<OptionsDialog> makeDialog(Kind kind)
{
    if (kind == Kind::Import)
        return std::make_unique<TfrmImportSet>();
    return std::make_unique<TfrmExportSet>();
}

// Searches direct children only, so a control nested inside another widget is not found.
template<class Widget> Widget *child(const QWidget &dialog, const QString &name)
{
    return dialog.findChild<Widget *>(name, Qt::FindDirectChildrenOnly);
}

// Follows children(), which is creation order, so creationOrder checks how the controls were
// built, not where they appear on screen.
template<class Widget> QStringList namesOf(const QWidget &dialog)
{
    QStringList names;
    for (const QObject *object : dialog.children()) {
        if (qobject_cast<const Widget *>(object))
            names << object->objectName();
    }
    return names;
}

// Searches all descendants for the label whose buddy is the given widget; returns null if there is
// none.
QLabel *labelOf(const QWidget &dialog, const QWidget *buddy)
{
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->buddy() == buddy)
            return label;
    }
    return nullptr;
}

// Import check-box names in creation order, as namesOf must report them.
const QStringList importNames { u"impGroup"_s, u"impLogo"_s, u"impEPG"_s, u"impReformat"_s, u"impChkDup"_s,
    u"impReformatName"_s, u"impReformatGroup"_s, u"impReformatLogo"_s, u"impReformatEPG"_s, u"impEPGShift"_s,
    u"impRation"_s, u"impLang"_s, u"impLangIdx"_s, u"impPin"_s, u"impVolume"_s, u"impMono"_s, u"impTvNum"_s,
    u"impVlcOpt"_s, u"impReformatCHNUM"_s, u"impOther"_s };
// Export check boxes in creation order.
const QStringList exportSwitchNames { u"expGroup"_s, u"expLogo"_s, u"expEPG"_s, u"expEmpty"_s,
    u"expEPGshift"_s, u"expAspect"_s, u"expLang"_s, u"expLangIdx"_s, u"expPin"_s, u"expVolume"_s,
    u"expMono"_s, u"expTvNum"_s, u"expVlcOpt"_s, u"expOther"_s };
// Export combo boxes in ExportAttribute order: entry i is ExportAttribute(i), which
// exportDefaults, exportChoice and exportSwitchEnablesItsRow rely on.
const QStringList exportListNames { u"attrGroup"_s, u"attrLogo"_s, u"attrEPG"_s, u"attrEPGshift"_s,
    u"attrAspect"_s, u"attrLang"_s, u"attrLangIdx"_s, u"attrPin"_s };
// The five boxes that impReformat enables and disables.
const QStringList reformatSubSwitches { u"impReformatName"_s, u"impReformatGroup"_s, u"impReformatLogo"_s,
    u"impReformatEPG"_s, u"impReformatCHNUM"_s };

// Toggling the box named after a field must flip exactly that field, and flipping the field must toggle
// exactly that box.
template<class Dialog, class Options> void verifyBinding(const QString &name, bool Options::*field)
{
    // First direction: flip the box in a fresh dialog and expect options() to differ from the
    // defaults in that field only.
    Dialog edited;
    QCheckBox *box = child<QCheckBox>(edited, name);
    QVERIFY(box);
    box->setChecked(!box->isChecked());
    // Default-constructed options are the dialog's starting state, as importDefaults and
    // exportDefaults check.
    Options expected;
    expected.*field = !(expected.*field);
    QVERIFY(edited.options() == expected);

    // Second direction: load the changed options, then compare each box with a dialog left at its
    // defaults, so only the named box may differ.
    Dialog shown;
    shown.setOptions(expected);
    const Dialog untouched;
    // The template keyword is required because the dialog's type is a template parameter and
    // findChildren is a member template.
    for (const QCheckBox *other : shown.template findChildren<QCheckBox *>()) {
        const bool byDefault = child<QCheckBox>(untouched, other->objectName())->isChecked();
        QCOMPARE(other->isChecked(), other->objectName() == name ? expected.*field : byDefault);
    }
}

} // namespace

// Each _data slot must keep the name of its test plus _data, because that is how QTest pairs a
// table with its test.
class TestUiDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frame_data();
    void frame();
    void creationOrder_data();
    void creationOrder();
    void captions_data();
    void captions();
    void visualOrder_data();
    void visualOrder();
    void tabOrder_data();
    void tabOrder();
    void closing_data();
    void closing();
    void importDefaults();
    void importBinding_data();
    void importBinding();
    void reformatEnablesSubSwitches();
    void exportDefaults();
    void exportBinding_data();
    void exportBinding();
    void exportChoice_data();
    void exportChoice();
    void exportSwitchEnablesItsRow_data();
    void exportSwitchEnablesItsRow();
    void about();
};

void TestUiDialogs::frame_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("import") << Kind::Import << u"Настройки импорта"_s;
    QTest::newRow("export") << Kind::Export << u"Настройки экспорта"_s;
}

void TestUiDialogs::frame()
{
    QFETCH(Kind, kind);
    QFETCH(QString, title);
    auto dialog = makeDialog(kind);
    dialog->show();
    // Geometry settles only once the window is shown and exposed, so the checks below wait for
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->windowType(), Qt::Tool);
    QVERIFY(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes make the window non-resizable, and it must actually be that
    // fixed size.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QCOMPARE(dialog->size(), dialog->minimumSize());

    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), u"Поехали"_s);
    // Being the default button is what lets Enter accept the dialog, which closing relies on.
    QVERIFY(buttons.first()->isDefault());

    // Only direct children are walked, whose geometry is relative to the dialog and so comparable
    // with rect().
    for (const QWidget *widget : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect shown = widget->geometry();
        QVERIFY2(dialog->rect().contains(shown), qPrintable(widget->objectName()));
        QVERIFY2(shown.width() >= widget->minimumSizeHint().width(), qPrintable(widget->objectName()));
        QVERIFY2(shown.height() >= widget->minimumSizeHint().height(), qPrintable(widget->objectName()));
    }
}

void TestUiDialogs::creationOrder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("checkBoxes");
    QTest::addColumn<QStringList>("comboBoxes");
    QTest::newRow("import") << Kind::Import << importNames << QStringList {};
    QTest::newRow("export") << Kind::Export << exportSwitchNames << exportListNames;
}

// Both the direct-children names and the recursive counts must match, so no extra control can hide
// inside a nested widget.
void TestUiDialogs::creationOrder()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, checkBoxes);
    QFETCH(QStringList, comboBoxes);
    auto dialog = makeDialog(kind);
    QCOMPARE(namesOf<QCheckBox>(*dialog), checkBoxes);
    QCOMPARE(namesOf<QComboBox>(*dialog), comboBoxes);
    QCOMPARE(dialog->findChildren<QCheckBox *>().size(), checkBoxes.size());
    QCOMPARE(dialog->findChildren<QComboBox *>().size(), comboBoxes.size());
}

void TestUiDialogs::captions_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Each row's tag is the control's object name.
    const auto add = [](Kind kind, const QString &name, const QString &caption) {
        QTest::newRow(qPrintable(name)) << kind << name << caption;
    };
    add(Kind::Import, u"impGroup"_s, u"Название группы (group-title, group, #EXTGRP)"_s);
    add(Kind::Import, u"impLogo"_s, u"Логотип (tvg-logo)"_s);
    add(Kind::Import, u"impEPG"_s, u"EPG (tvg-id,tvg-name,epg-id,epg_id,epgid)"_s);
    add(Kind::Import, u"impEPGShift"_s, u"EPG-shift (tzshift,tvg-shift,epg-shift,offset)"_s);
    add(Kind::Import, u"impRation"_s, u"Соотношение сторон (ratio,aspect,aspect-ratio)"_s);
    add(Kind::Import, u"impLang"_s, u"Язык (lang,audiolang)"_s);
    add(Kind::Import, u"impLangIdx"_s, u"Номер дорожки (lang_idx,audiotrack,audio-track)"_s);
    add(Kind::Import, u"impPin"_s, u"Защита пин-кодом (pincode,restrict,restricted)"_s);
    add(Kind::Import, u"impVolume"_s, u"Громкость (volume)"_s);
    add(Kind::Import, u"impMono"_s, u"Моно/стерео (mono)"_s);
    add(Kind::Import, u"impTvNum"_s, u"Отображаемый номер канала (tv-number)"_s);
    add(Kind::Import, u"impVlcOpt"_s, u"#EXTVLCOPT"_s);
    add(Kind::Import, u"impOther"_s, u"Прочие атрибуты и директивы"_s);
    add(Kind::Import, u"impReformat"_s, u"Переформатировать настройки каналов"_s);
    add(Kind::Import, u"impReformatName"_s, u"Заменить имя"_s);
    add(Kind::Import, u"impReformatGroup"_s, u"Заменить группу"_s);
    add(Kind::Import, u"impReformatLogo"_s, u"Заменить лого"_s);
    add(Kind::Import, u"impReformatEPG"_s, u"Заменить EPG"_s);
    add(Kind::Import, u"impReformatCHNUM"_s, u"Заменить отображаемый номер канала"_s);
    add(Kind::Import, u"impChkDup"_s, u"Проверить на дубликаты каналов (по адресу)"_s);
    add(Kind::Export, u"expGroup"_s, u"Название группы"_s);
    add(Kind::Export, u"expLogo"_s, u"Логотип"_s);
    add(Kind::Export, u"expEPG"_s, u"EPG"_s);
    add(Kind::Export, u"expEPGshift"_s, u"EPG-shift"_s);
    add(Kind::Export, u"expAspect"_s, u"Соотношение сторон"_s);
    add(Kind::Export, u"expLang"_s, u"Язык аудио"_s);
    add(Kind::Export, u"expLangIdx"_s, u"Номер дорожки"_s);
    add(Kind::Export, u"expPin"_s, u"Защита пин-кодом"_s);
    add(Kind::Export, u"expVolume"_s, u"Громкость (volume)"_s);
    add(Kind::Export, u"expMono"_s, u"Моно/стерео (mono)"_s);
    add(Kind::Export, u"expTvNum"_s, u"Отображаемый номер канала (tv-number)"_s);
    add(Kind::Export, u"expVlcOpt"_s, u"#EXTVLCOPT"_s);
    add(Kind::Export, u"expOther"_s, u"Прочие атрибуты и директивы"_s);
    add(Kind::Export, u"expEmpty"_s, u"Экспортировать пустые аттрибуты"_s);
}

void TestUiDialogs::captions()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    auto dialog = makeDialog(kind);
    const QCheckBox *box = child<QCheckBox>(*dialog, name);
    QVERIFY(box);
    QCOMPARE(box->text(), caption);
}

void TestUiDialogs::visualOrder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("topToBottom");
    QTest::newRow("import") << Kind::Import
                            << QStringList { u"impGroup"_s, u"impLogo"_s, u"impEPG"_s, u"impEPGShift"_s,
                                   u"impRation"_s, u"impLang"_s, u"impLangIdx"_s, u"impPin"_s, u"impVolume"_s,
                                   u"impMono"_s, u"impTvNum"_s, u"impVlcOpt"_s, u"impOther"_s,
                                   u"impReformat"_s }
            + reformatSubSwitches + QStringList { u"impChkDup"_s };
    // Each export row puts its switch above its combo box: expGroup, attrGroup, expLogo, attrLogo
    // and so on. mid(4) cuts the "attr" prefix, so attrEPGshift becomes expEPGshift.
    QStringList exportOrder;
    for (qsizetype i = 0; i < exportListNames.size(); ++i) {
        const QString name = exportListNames.at(i);
        exportOrder << u"exp"_s + name.mid(4) << name;
    }
    // The switches that have no combo box follow, in this order.
    exportOrder << u"expVolume"_s << u"expMono"_s << u"expTvNum"_s << u"expVlcOpt"_s << u"expOther"_s
                << u"expEmpty"_s;
    QTest::newRow("export") << Kind::Export << exportOrder;
}

void TestUiDialogs::visualOrder()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, topToBottom);
    auto dialog = makeDialog(kind);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    // Starting at -1 allows the first control to sit at y = 0; each next control must be strictly
    // lower.
    int previousTop = -1;
    for (const QString &name : topToBottom) {
        const QWidget *widget = child<QWidget>(*dialog, name);
        QVERIFY2(widget, qPrintable(name));
        QVERIFY2(widget->y() > previousTop, qPrintable(name));
        previousTop = widget->y();
    }
    const QPushButton *go = dialog->findChild<QPushButton *>();
    // The button must lie below all the listed controls.
    QVERIFY(go->y() > previousTop);
}

void TestUiDialogs::tabOrder_data()
{
    // The tab order must follow the same sequence as the layout, so the rows are shared.
    visualOrder_data();
}

// Tab goes through the controls as they are laid out, top to bottom, then to the button and round again.
void TestUiDialogs::tabOrder()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, topToBottom);
    auto dialog = makeDialog(kind);
    dialog->show();
    // Key clicks reach the focus widget only once the window is active, hence the wait for
    // activation and not just exposure.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto *go = dialog->findChild<QPushButton *>();
    // The button has no name of its own; naming it lets the visited names be compared as a list.
    go->setObjectName(u"go"_s);
    // Starts from the first control in layout order.
    child<QWidget>(*dialog, topToBottom.constFirst())->setFocus();
    QStringList visited { QApplication::focusWidget()->objectName() };
    // size() + 1 presses: with n controls, n - 1 reach the last control, one more reaches the
    // button, and the last returns to the first control.
    for (qsizetype i = 0; i <= topToBottom.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (topToBottom + QStringList { u"go"_s, topToBottom.constFirst() }));
}

void TestUiDialogs::closing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("result");
    for (const Kind kind : { Kind::Import, Kind::Export }) {
        // Tags are built from the kind and the way, such as "export, Esc".
        const char *prefix = kind == Kind::Import ? "import" : "export";
        QTest::addRow("%s, button", prefix) << kind << Way::Button << int(QDialog::Accepted);
        QTest::addRow("%s, Enter", prefix) << kind << Way::Enter << int(QDialog::Accepted);
        QTest::addRow("%s, close box", prefix) << kind << Way::CloseBox << int(QDialog::Rejected);
        QTest::addRow("%s, Esc", prefix) << kind << Way::Escape << int(QDialog::Rejected);
    }
}

void TestUiDialogs::closing()
{
    QFETCH(Kind, kind);
    QFETCH(Way, way);
    QFETCH(int, result);
    auto dialog = makeDialog(kind);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // closing must be emitted while the dialog is still visible, so this slot samples isVisible()
    // at that moment.
    bool visibleWhileClosing = false;
    QObject::connect(
        dialog.get(), &OptionsDialog::closing, [&] { visibleWhileClosing = dialog->isVisible(); });
    QSignalSpy closing(dialog.get(), &OptionsDialog::closing);
    // Keys go to the focused control when there is one, as a user's key press would; otherwise
    // they go to the dialog.
    QWidget *focused = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();

    switch (way) {
    case Way::Button:
        QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
        break;
    case Way::Enter:
        QTest::keyClick(focused, Qt::Key_Return);
        break;
    case Way::CloseBox:
        dialog->close();
        break;
    case Way::Escape:
        QTest::keyClick(focused, Qt::Key_Escape);
        break;
    }

    // Every way of closing emits closing exactly once; only the button and Enter give Accepted.
    QCOMPARE(closing.size(), 1);
    QVERIFY(visibleWhileClosing);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), result);
}

void TestUiDialogs::importDefaults()
{
    TfrmImportSet dialog;
    for (const QString &name : importNames) {
        const QCheckBox *box = child<QCheckBox>(dialog, name);
        // Every import box starts enabled and checked except impOther, and together these defaults
        // must equal a default TImportOptions.
        QVERIFY2(box && box->isEnabled(), qPrintable(name));
        QCOMPARE(box->isChecked(), name != u"impOther");
    }
    QVERIFY(dialog.options() == TImportOptions {});
}

void TestUiDialogs::importBinding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ImportField>("field");
    using O = TImportOptions;
    // Pairs each box name with its field; the name also serves as the row tag.
    const std::initializer_list<std::pair<const char *, ImportField>> fields { { "impGroup", &O::impGroup },
        { "impLogo", &O::impLogo }, { "impEPG", &O::impEPG }, { "impEPGShift", &O::impEPGShift },
        { "impRation", &O::impRation }, { "impLang", &O::impLang }, { "impLangIdx", &O::impLangIdx },
        { "impPin", &O::impPin }, { "impVolume", &O::impVolume }, { "impMono", &O::impMono },
        { "impTvNum", &O::impTvNum }, { "impVlcOpt", &O::impVlcOpt }, { "impReformat", &O::impReformat },
        { "impReformatName", &O::impReformatName }, { "impReformatGroup", &O::impReformatGroup },
        { "impReformatLogo", &O::impReformatLogo }, { "impReformatEPG", &O::impReformatEPG },
        { "impReformatCHNUM", &O::impReformatCHNUM }, { "impChkDup", &O::impChkDup },
        { "impOther", &O::impOther } };
    for (const auto &[name, field] : fields)
        QTest::newRow(name) << QString::fromLatin1(name) << field;
}

void TestUiDialogs::importBinding()
{
    QFETCH(QString, name);
    QFETCH(ImportField, field);
    verifyBinding<TfrmImportSet>(name, field);
}

void TestUiDialogs::reformatEnablesSubSwitches()
{
    TfrmImportSet dialog;
    // Clearing impReformat disables its five sub-boxes, and setting it enables them again; their
    // check marks are kept either way, and every other box stays enabled.
    QCheckBox *reformat = child<QCheckBox>(dialog, u"impReformat"_s);
    const auto verifyStates = [&](bool enabled) {
        for (const QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
            const bool isSub = reformatSubSwitches.contains(box->objectName());
            QCOMPARE(box->isEnabled(), isSub ? enabled : true);
            if (isSub)
                QVERIFY(box->isChecked());
        }
    };

    reformat->click();
    verifyStates(false);
    // A disabled sub-box still reports its checked state through options().
    QVERIFY(dialog.options().impReformatName);
    reformat->click();
    verifyStates(true);

    // The state walker may set a box without signals and then emits toggled() itself; repeats are harmless.
    {
        // The blocker is released at the closing brace, so the signals emitted by hand below do
        // reach the dialog.
        const QSignalBlocker quiet(reformat);
        reformat->setChecked(false);
    }
    Q_EMIT reformat->toggled(false);
    verifyStates(false);
    Q_EMIT reformat->toggled(false);
    verifyStates(false);

    // setOptions must apply the enabled state as well as the check marks: true enables the
    // sub-boxes, and a fresh dialog given false starts with them disabled.
    TImportOptions options;
    options.impReformat = true;
    dialog.setOptions(options);
    verifyStates(true);
    options.impReformat = false;
    TfrmImportSet restored;
    restored.setOptions(options);
    for (const QString &name : reformatSubSwitches)
        QVERIFY(!child<QCheckBox>(restored, name)->isEnabled());
}

void TestUiDialogs::exportDefaults()
{
    TfrmExportSet dialog;
    for (const QString &name : exportSwitchNames) {
        const QCheckBox *box = child<QCheckBox>(dialog, name);
        QVERIFY2(box && box->isEnabled(), qPrintable(name));
        QCOMPARE(box->isChecked(), name != u"expEmpty");
    }
    // The expected first shown item of each list, in exportListNames order.
    const QStringList shown { u"group-title"_s, u"tvg-logo"_s, u"tvg-id"_s, u"tvg-shift"_s, u"ratio"_s,
        u"lang"_s, u"lang_idx"_s, u"pincode"_s };
    for (qsizetype i = 0; i < exportListNames.size(); ++i) {
        // Each list must be read-only, enabled and hold exactly the names exportAttributeNames
        // gives for its attribute.
        const QComboBox *list = child<QComboBox>(dialog, exportListNames.at(i));
        QVERIFY(list);
        QCOMPARE(list->currentText(), shown.at(i));
        QVERIFY(!list->isEditable());
        QVERIFY(list->isEnabled());
        QStringList items;
        for (int item = 0; item < list->count(); ++item)
            items << list->itemText(item);
        // ExportAttribute(i) works here only because the lists follow the enum order.
        QCOMPARE(items, exportAttributeNames(ExportAttribute(i)));
    }
    QVERIFY(dialog.options() == TExportOptions {});
}

void TestUiDialogs::exportBinding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ExportField>("field");
    using O = TExportOptions;
    const std::initializer_list<std::pair<const char *, ExportField>> fields { { "expGroup", &O::expGroup },
        { "expLogo", &O::expLogo }, { "expEPG", &O::expEPG }, { "expEPGshift", &O::expEPGshift },
        { "expAspect", &O::expAspect }, { "expLang", &O::expLang }, { "expLangIdx", &O::expLangIdx },
        { "expPin", &O::expPin }, { "expVolume", &O::expVolume }, { "expMono", &O::expMono },
        { "expTvNum", &O::expTvNum }, { "expVlcOpt", &O::expVlcOpt }, { "expEmpty", &O::expEmpty },
        { "expOther", &O::expOther } };
    for (const auto &[name, field] : fields)
        QTest::newRow(name) << QString::fromLatin1(name) << field;
}

void TestUiDialogs::exportBinding()
{
    QFETCH(QString, name);
    QFETCH(ExportField, field);
    verifyBinding<TfrmExportSet>(name, field);
}

void TestUiDialogs::exportChoice_data()
{
    QTest::addColumn<ExportAttribute>("attribute");
    QTest::addColumn<QString>("listName");
    for (qsizetype i = 0; i < exportListNames.size(); ++i)
        QTest::newRow(qPrintable(exportListNames.at(i))) << ExportAttribute(i) << exportListNames.at(i);
}

void TestUiDialogs::exportChoice()
{
    QFETCH(ExportAttribute, attribute);
    QFETCH(QString, listName);
    // choice points to the int field of TExportOptions that stores this list's index; fallback is
    // the index used when the stored one is out of range.
    int TExportOptions::*choice = exportAttributeChoice(attribute);
    const int fallback = exportAttributeDefault(attribute);
    const int last = int(exportAttributeNames(attribute).size()) - 1;
    TfrmExportSet dialog;
    QComboBox *list = child<QComboBox>(dialog, listName);
    QVERIFY(list);

    TExportOptions options;
    // The last valid index must survive a round trip through setOptions and options().
    options.*choice = last;
    dialog.setOptions(options);
    QCOMPARE(list->currentIndex(), last);
    QVERIFY(dialog.options() == options);

    // Out-of-range values on both sides, including one just past the end, select the fallback, and
    // options() reports the fallback back.
    for (const int invalid : { last + 1, -1, 99 }) {
        options.*choice = invalid;
        dialog.setOptions(options);
        QCOMPARE(list->currentIndex(), fallback);
        QCOMPARE(dialog.options().*choice, fallback);
    }

    // The state walker selects a kept position as it is; one past the list leaves no selection.
    for (const int kept : { -1, last + 1 }) {
        // Selecting last first makes each step a move away from a valid selection.
        list->setCurrentIndex(last);
        list->setCurrentIndex(kept);
        QCOMPARE(dialog.options().*choice, fallback);
    }
}

void TestUiDialogs::exportSwitchEnablesItsRow_data()
{
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<QString>("listName");
    for (const QString &list : exportListNames)
        QTest::newRow(qPrintable(list)) << u"exp"_s + list.mid(4) << list;
}

void TestUiDialogs::exportSwitchEnablesItsRow()
{
    QFETCH(QString, switchName);
    QFETCH(QString, listName);
    TfrmExportSet dialog;
    // Unchecking a switch disables its combo box and that box's label but keeps the chosen item.
    QCheckBox *box = child<QCheckBox>(dialog, switchName);
    QComboBox *list = child<QComboBox>(dialog, listName);
    QVERIFY(box && list);
    const QLabel *label = labelOf(dialog, list);
    QVERIFY(label);
    QCOMPARE(label->text(), u"атрибут"_s);
    // The last item is chosen beforehand so the test can see that disabling keeps it.
    const int chosen = list->count() - 1;
    list->setCurrentIndex(chosen);
    const auto verifyStates = [&](bool enabled) {
        for (const QComboBox *any : dialog.findChildren<QComboBox *>()) {
            // Every combo box and its label are checked, so a switch wired to the wrong row is
            // caught.
            QCOMPARE(any->isEnabled(), any == list ? enabled : true);
            QCOMPARE(labelOf(dialog, any)->isEnabled(), any == list ? enabled : true);
        }
        QCOMPARE(list->currentIndex(), chosen);
    };

    box->click();
    verifyStates(false);
    // While disabled, the row still reports the chosen index; indexOf maps the list name back to
    // its ExportAttribute.
    QCOMPARE(
        dialog.options().*exportAttributeChoice(ExportAttribute(exportListNames.indexOf(listName))), chosen);
    box->click();
    verifyStates(true);

    {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    Q_EMIT box->toggled(false);
    verifyStates(false);
    Q_EMIT box->toggled(false);
    verifyStates(false);
}

void TestUiDialogs::about()
{
    const QStringList lines { u"Каналея предназначен "_s, u"для осуществления базовых операций с m3u "_s,
        u"листами:"_s, u"- одиночное добавление/удаление канала"_s, u"- слияние нескольких листов"_s,
        u"- редактирование группы, имени, адреса "_s, u"канала"_s, u"- фильтрация"_s, u"- сортировка"_s,
        u"- перенос одного/группы каналов в группу"_s, u"- групповое назначение атрибутов"_s,
        u"- удаление одного или выделения каналов"_s, u"- удаление дубликатов каналов"_s,
        u"- настройка импорта/экспорта атрибутов "_s, u"из/в файла"_s,
        u"- изменение порядка записей методом "_s, u"drag'n'drop"_s, u"- поиск и замена"_s,
        u"- отмена и возврат изменений"_s, QString(), u" "_s, QString(), QString() };
    // Guards the literal itself, so the comparison with the first 23 shown lines below covers the
    // whole list.
    QCOMPARE(lines.size(), 23);

    TfrmAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), u"О программе"_s);
    QCOMPARE(dialog.windowType(), Qt::Tool);
    QCOMPARE(dialog.height(), 222);
    QVERIFY(dialog.width() >= 271);
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.findChildren<QPushButton *>().isEmpty());

    // findChild returns the first QLabel it finds, and the heading must be that one.
    const QLabel *heading = dialog.findChild<QLabel *>();
    QVERIFY(heading);
    QCOMPARE(heading->text(), u"Каналея"_s);
    QVERIFY(heading->font().bold());
    QCOMPARE(heading->font().pixelSize(), 16);
    QCOMPARE(heading->pos(), QPoint(8, 8));

    const QPlainTextEdit *memo = dialog.findChild<QPlainTextEdit *>();
    QVERIFY(memo);
    // 8-pixel margins on the left and the right, hence the width minus 16.
    QCOMPARE(memo->geometry(), QRect(8, 40, dialog.width() - 16, 169));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->toPlainText(), TfrmAbout::aboutText());
    const QStringList shown = memo->toPlainText().split(u'\n');
    QCOMPARE(shown.mid(0, 23), lines);
    // 24 lines in all: the 23 fixed ones plus a last line about where to report problems.
    QCOMPARE(shown.size(), 24);
    // Where to report problems, in words that stay true: no web address that may not exist.
    QVERIFY(shown.last().contains(u"README"_s));
    QVERIFY(!shown.last().contains(u"://"_s));

    // The lines are broken by hand: none of them may wrap again.
    const int textWidth
        = memo->viewport()->width() - 2 * qCeil(memo->document()->documentMargin()) - memo->cursorWidth();
    // The usable width is the viewport minus the rounded-up document margin on both sides and the
    // cursor width; each line's advance in the memo's font must fit inside it.
    for (const QString &line : lines)
        QVERIFY2(memo->fontMetrics().horizontalAdvance(line) <= textWidth, qPrintable(line));
}

// QTEST_MAIN rather than the GUI-less variant, because these tests create widgets and need a
// QApplication.
QTEST_MAIN(TestUiDialogs)
#include "tst_ui_dialogs.moc"
