/*
 * Shows the list's #EXTM3U attributes one per line in a plain text editor and hands them back
 * joined. The constructor splits the stored string with attributeTokens() and sizes the editor to
 * its longest line within fixed bounds. attributes() runs the edited text through
 * joinedAttributes() to turn it back into the list's single-line form.
 */
#include "listpropertiesdialog.h"

#include "model/othercontent.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

ListPropertiesDialog::ListPropertiesDialog(const QString &attributes, QWidget *parent)
    : QDialog(parent)
    , m_editor(new QPlainTextEdit(this))
{
    setWindowTitle(u"Свойства листа"_s);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(u"Атрибуты строки #EXTM3U, по одному в строке:"_s, this);
    caption->setTextFormat(Qt::PlainText);
    caption->setBuddy(m_editor);
    layout->addWidget(caption);

    QStringList lines;
    for (const QStringView attribute : attributeTokens(attributes))
        lines.append(attribute.toString());
    m_editor->setPlainText(lines.join(u'\n'));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves focus on to the buttons instead of typing a tab character into an attribute.
    m_editor->setTabChangesFocus(true);
    // As wide as the longest attribute, within reason: programme-guide addresses are long, and a longer
    // line scrolls.
    const QFontMetrics metrics(m_editor->font());
    // Starts at 60 'x' widths and grows to the widest line; the total is then capped at 120 'x'
    // widths. With a 7 px 'x', a 300 px longest line gives 420 plus margins, and a 1000 px line is
    // capped at 840.
    int widest = metrics.horizontalAdvance(u'x') * 60;
    for (const QString &line : std::as_const(lines))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The frame and the document margin on both sides, plus two pixels of slack, are added to the
    // text width.
    const int margins = 2 * (m_editor->frameWidth() + int(m_editor->document()->documentMargin())) + 2;
    m_editor->setMinimumSize(
        std::min(widest + margins, metrics.horizontalAdvance(u'x') * 120), metrics.lineSpacing() * 8);
    layout->addWidget(m_editor, 1);

    auto *note = new QLabel(
        u"Они записываются в лист, когда в настройках экспорта включено «Прочие атрибуты и директивы»."_s,
        this);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    // The placeholder role gives the note a muted colour, setting it apart from the editable text.
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString ListPropertiesDialog::attributes() const
{
    return joinedAttributes(m_editor->toPlainText());
}

} // namespace kanaleya
