/*
 * Builds the strip of small flat buttons under the grid and re-emits each button's click as one of
 * the bar's own request signals, so the bar itself never moves rows. Only the four move buttons
 * keep pointers, because setPosition turns them on and off from the focused row and the row count
 * it is given.
 */
#include "navigatorbar.h"

#include "iconresources.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kanaleya {

NavigatorBar::NavigatorBar(QWidget *parent)
    : QWidget(parent)
{
    // addButton loads each icon from the resource path, so the resources must be registered before
    // the first button is made.
    initIconResources();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(1);
    m_first = addButton(u"first"_s, u"Первая запись"_s);
    m_prior = addButton(u"prior"_s, u"Предыдущая запись"_s);
    m_next = addButton(u"next"_s, u"Следующая запись"_s);
    m_last = addButton(u"last"_s, u"Последняя запись"_s);
    QToolButton *insert = addButton(u"insert"_s, u"Вставить запись"_s);
    QToolButton *append = addButton(u"append"_s, u"Добавить запись в конец"_s);
    addButton(u"delete"_s, u"Удалить запись"_s)->setEnabled(false);
    layout->addStretch();
    connect(m_first, &QToolButton::clicked, this, &NavigatorBar::firstRequested);
    connect(m_prior, &QToolButton::clicked, this, &NavigatorBar::priorRequested);
    connect(m_next, &QToolButton::clicked, this, &NavigatorBar::nextRequested);
    connect(m_last, &QToolButton::clicked, this, &NavigatorBar::lastRequested);
    connect(insert, &QToolButton::clicked, this, &NavigatorBar::insertRequested);
    connect(append, &QToolButton::clicked, this, &NavigatorBar::appendRequested);
    // With no rows, all four move buttons start disabled until the grid reports a real position.
    setPosition(-1, 0);
}

QToolButton *NavigatorBar::addButton(const QString &icon, const QString &hint)
{
    auto *button = new QToolButton(this);
    button->setObjectName(icon);
    // The icon name doubles as the object name; "first" loads ":/icons/first.svg".
    button->setIcon(QIcon(u":/icons/%1.svg"_s.arg(icon)));
    button->setIconSize(QSize(14, 14));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    layout()->addWidget(button);
    return button;
}

void NavigatorBar::setPosition(int focusedRow, int rowCount)
{
    // For 5 rows: focused row 0 disables first and prior, focused row 4 disables next and last,
    // and row 2 enables all four.
    const bool canGoBack = rowCount > 0 && focusedRow != 0;
    const bool canGoOn = rowCount > 0 && focusedRow != rowCount - 1;
    m_first->setEnabled(canGoBack);
    m_prior->setEnabled(canGoBack);
    m_next->setEnabled(canGoOn);
    m_last->setEnabled(canGoOn);
}

} // namespace kanaleya
