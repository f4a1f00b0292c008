#include "filedialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace kanaleya {

EncodingFileDialog::EncodingFileDialog(
    QWidget *parent, const QString &title, const QStringList &encodings, int encoding)
    : QFileDialog(parent, title)
    , m_encodings(new QComboBox(this))
{
    // The platform's dialogs cannot take an extra list.
    setOption(QFileDialog::DontUseNativeDialog);
    m_encodings->setObjectName(u"encodings"_s);
    m_encodings->addItems(encodings);
    m_encodings->setCurrentIndex(encoding >= 0 && encoding < encodings.size() ? encoding : 0);
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        const int row = grid->rowCount();
        auto *label = new QLabel(u"Кодировка:"_s, this);
        label->setBuddy(m_encodings);
        grid->addWidget(label, row, 0);
        grid->addWidget(m_encodings, row, 1);
    }
}

int EncodingFileDialog::encoding() const
{
    return m_encodings->currentIndex();
}

} // namespace kanaleya
