/*
 * Builds the Find or Replace dialog from its Kind, turns the current state of its widgets into
 * FindParameters, and keeps the commands and problem labels in step with what the user types. The
 * constructor creates only the widgets its kind needs. In Find, m_replaceText, m_replaceProblem,
 * m_replace and m_replaceAll stay null, and in Replace m_up stays null; parameters() and
 * validate() test those nulls to tell the kinds apart. Editing either text field or toggling the
 * regular-expression switch reruns validate(), which builds a CellMatcher from parameters() and
 * reads its verdict. Show and hide events that were not spontaneous are passed on as the shown()
 * and closed() signals.
 */
#include "findreplacedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Caps what either field accepts; setMaxLength cuts longer typed or pasted text to this many
// characters.
constexpr int maxTextLength = 255;

// The explanation of a broken expression, under its field; hidden while there is none.
QLabel *createProblemLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    // Only the WindowText role changes, so the problem text stands out while the rest of the label
    // keeps its inherited palette.
    palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    label->setPalette(palette);
    // Starts hidden and takes no room in the grid until validate() gives it a message to show.
    label->hide();
    return label;
}

// A captioned text field in a row of the grid, and the explanation of its problem in the row under it.
QLineEdit *addTextField(QGridLayout *fields, int row, const QString &caption, const QString &name,
    QLabel **problem, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxTextLength);
    // The minimum width is 32 average characters in the field's own font, so it scales with the
    // font instead of being a pixel count.
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 32);
    label->setBuddy(field);
    *problem = createProblemLabel(parent);
    fields->addWidget(label, row, 0);
    fields->addWidget(field, row, 1);
    // Each field takes two grid rows, its own and the problem label's beneath it, so a later field
    // has to start two rows down.
    fields->addWidget(*problem, row + 1, 1);
    return field;
}

QPushButton *createButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

FindReplaceDialog::FindReplaceDialog(Kind kind, QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
{
    const bool replacing = kind == Kind::Replace;
    setObjectName(replacing ? u"ReplaceDialog"_s : u"FindDialog"_s);
    setWindowTitle(replacing ? u"Заменить"_s : u"Найти"_s);
    setModal(false);

    // Created in the order Tab visits them.
    auto *fields = new QGridLayout;
    m_findText = addTextField(fields, 0, u"Найти:"_s, u"findText"_s, &m_findProblem, this);
    // Rows 0 and 1 hold the find field and its problem label, so the replace field goes in row 2.
    if (replacing)
        m_replaceText = addTextField(fields, 2, u"Заменить на:"_s, u"replaceText"_s, &m_replaceProblem, this);

    m_matchCase = new QCheckBox(u"С учётом регистра"_s, this);
    m_matchCase->setObjectName(u"matchCase"_s);
    m_wholeCell = new QCheckBox(u"Ячейка целиком"_s, this);
    m_wholeCell->setObjectName(u"wholeCell"_s);
    m_regularExpression = new QCheckBox(u"Регулярное выражение"_s, this);
    m_regularExpression->setObjectName(u"regularExpression"_s);
    auto *switches = new QVBoxLayout;
    switches->addWidget(m_matchCase);
    switches->addWidget(m_wholeCell);
    switches->addWidget(m_regularExpression);
    auto *options = new QHBoxLayout;
    options->addLayout(switches);
    if (!replacing) {
        auto *direction = new QGroupBox(u"Направление"_s, this);
        m_up = new QRadioButton(u"Вверх"_s, direction);
        m_up->setObjectName(u"up"_s);
        auto *down = new QRadioButton(u"Вниз"_s, direction);
        down->setObjectName(u"down"_s);
        // Down starts checked and is not kept; parameters() reads Down whenever m_up is not
        // checked.
        down->setChecked(true);
        auto *directionLayout = new QHBoxLayout(direction);
        directionLayout->addWidget(m_up);
        directionLayout->addWidget(down);
        options->addWidget(direction, 0, Qt::AlignTop);
    }
    options->addStretch();

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addStretch();

    auto *buttons = new QVBoxLayout;
    m_findNext = createButton(u"btnFindNext"_s, u"Найти далее"_s, this);
    // As the default button, Find Next runs when Enter is pressed in a text field.
    m_findNext->setDefault(true);
    buttons->addWidget(m_findNext);
    if (replacing) {
        m_replace = createButton(u"btnReplaceOne"_s, u"Заменить"_s, this);
        m_replaceAll = createButton(u"btnReplaceAll"_s, u"Заменить все"_s, this);
        buttons->addWidget(m_replace);
        buttons->addWidget(m_replaceAll);
    }
    auto *cancel = createButton(u"btnCancel"_s, u"Отмена"_s, this);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // SetFixedSize holds the window at its content's size hint, so it grows or shrinks as the
    // problem labels are shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_findNext, &QPushButton::clicked, this, &FindReplaceDialog::findNextRequested);
    // Cancel rejects, which hides the dialog; hideEvent then emits closed().
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_findText, &QLineEdit::textChanged, this, &FindReplaceDialog::validate);
    connect(m_regularExpression, &QCheckBox::toggled, this, &FindReplaceDialog::validate);
    if (replacing) {
        connect(m_replace, &QPushButton::clicked, this, &FindReplaceDialog::replaceRequested);
        connect(m_replaceAll, &QPushButton::clicked, this, &FindReplaceDialog::replaceAllRequested);
        connect(m_replaceText, &QLineEdit::textChanged, this, &FindReplaceDialog::validate);
    }
    // Runs once at the start, so the commands begin disabled while the find text is still empty.
    validate();
}

FindParameters FindReplaceDialog::parameters() const
{
    FindParameters parameters;
    parameters.findText = m_findText->text();
    // Null in Find, so replaceText keeps the value FindParameters gives it by default.
    if (m_replaceText)
        parameters.replaceText = m_replaceText->text();
    parameters.matchCase = m_matchCase->isChecked();
    parameters.wholeCell = m_wholeCell->isChecked();
    parameters.regularExpression = m_regularExpression->isChecked();
    // m_up is null in Replace, so a Replace dialog always reports Down.
    parameters.direction = m_up && m_up->isChecked() ? SearchDirection::Up : SearchDirection::Down;
    return parameters;
}

void FindReplaceDialog::present()
{
    show();
    raise();
    activateWindow();
    m_findText->setFocus();
    // Selecting the whole find text lets the user type a new search straight over the old one.
    m_findText->selectAll();
}

// An empty find text leaves the commands disabled, as in the system's own find dialogs.
void FindReplaceDialog::validate()
{
    // The matcher is built from the same parameters() the owner will read, so the commands enabled
    // here agree with what will run.
    const CellMatcher matcher(parameters());
    const std::optional<FindProblem> &problem = matcher.problem();
    // A problem that stops finding is shown under the find field. A problem the matcher reports
    // while it can still find goes under the replace field, and when m_replaceProblem is null it
    // appears in no label.
    const bool findBroken = !matcher.canFind();
    const bool replaceBroken = problem && !findBroken;
    m_findProblem->setText(findBroken ? problem->message() : QString());
    m_findProblem->setVisible(findBroken);
    if (m_replaceProblem) {
        m_replaceProblem->setText(replaceBroken ? problem->message() : QString());
        m_replaceProblem->setVisible(replaceBroken);
    }
    // Even with no problem reported, Find Next stays disabled until the find text is non-empty.
    const bool searchable = !m_findText->text().isEmpty() && matcher.canFind();
    m_findNext->setEnabled(searchable);
    if (m_replace) {
        // Replace and Replace All also need canReplace(), so a replace-side problem disables only
        // them and leaves Find Next working.
        m_replace->setEnabled(searchable && matcher.canReplace());
        m_replaceAll->setEnabled(searchable && matcher.canReplace());
    }
}

void FindReplaceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, so they are not passed on as shown().
    if (!event->spontaneous())
        Q_EMIT shown();
}

void FindReplaceDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        Q_EMIT closed();
}

} // namespace kanaleya
