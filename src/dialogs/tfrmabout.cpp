#include "tfrmabout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Broken into short lines by hand; it ends with an empty line.
constexpr QStringView description = u"Каналея предназначен \n"
                                    u"для осуществления базовых операций с m3u \n"
                                    u"листами:\n"
                                    u"- одиночное добавление/удаление канала\n"
                                    u"- слияние нескольких листов\n"
                                    u"- редактирование группы, имени, адреса \n"
                                    u"канала\n"
                                    u"- фильтрация\n"
                                    u"- сортировка\n"
                                    u"- перенос одного/группы каналов в группу\n"
                                    u"- групповое назначение атрибутов\n"
                                    u"- удаление одного или выделения каналов\n"
                                    u"- удаление дубликатов каналов\n"
                                    u"- настройка импорта/экспорта атрибутов \n"
                                    u"из/в файла\n"
                                    u"- изменение порядка записей методом \n"
                                    u"drag'n'drop\n"
                                    u"- поиск и замена\n"
                                    u"- отмена и возврат изменений\n"
                                    u"\n"
                                    u" \n"
                                    u"\n";

// No web address: the program has none that is sure to last. The README says what a report needs.
constexpr QStringView contact = u"Об ошибках сообщайте тем, от кого получили программу; что приложить к "
                                u"сообщению, сказано в файле README.";

// The width the text area needs to show every hand-broken line of the description unwrapped.
int unwrappedWidth(const QPlainTextEdit &memo)
{
    const QFontMetrics metrics(memo.font());
    int widest = 0;
    for (QStringView line : description.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
    return widest + 2 * qCeil(memo.document()->documentMargin()) + memo.cursorWidth()
        + memo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &memo);
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(u"О программе"_s);

    auto *heading = new QLabel(u"Каналея"_s, this);
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(16);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setFixedHeight(19);

    auto *memo = new QPlainTextEdit(this);
    memo->setPlainText(aboutText());
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette faced = memo->palette();
    faced.setColor(QPalette::Base, faced.color(QPalette::Window));
    memo->setPalette(faced);

    // Heading at (8, 8); the text from (8, 40) fills the rest of a 271 × 222 client area. A font wider than
    // the design's widens the window instead of wrapping the hand-broken lines raggedly.
    auto *layout = new QVBoxLayout(this);
    const QMargins margins(8, 8, 8, 13);
    layout->setContentsMargins(margins);
    layout->setSpacing(13);
    layout->addWidget(heading);
    layout->addWidget(memo, 1);
    setFixedSize(std::max(271, margins.left() + unwrappedWidth(*memo) + margins.right()), 222);
}

QString TfrmAbout::aboutText()
{
    return description.toString() + u'\n' + contact.toString();
}

} // namespace kanaleya
