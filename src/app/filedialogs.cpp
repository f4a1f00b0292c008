#include "filedialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// A size under a kilobyte with the Russian word in its right form; larger ones as the locale writes them
// (Qt's own Russian word for bytes does not change with the number).
QString sizeText(qint64 bytes)
{
    if (bytes >= 1024)
        return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    const qint64 lastTwo = bytes % 100;
    const qint64 last = bytes % 10;
    const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    return QLocale().toString(bytes) + (few ? u" байта"_s : u" байт"_s);
}

// The columns of the detailed file list. Qt writes sizes and dates in the system's locale and takes the
// types from the system's MIME database, which may know no Russian; this shows them in the program's.
class FileListTexts : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    enum Column { Name, Size, Type, Modified };

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == Name)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const bool folder = files->isDir(source);
        switch (index.column()) {
        case Size:
            return folder ? QString() : sizeText(files->size(source));
        case Type: {
            const QString suffix = files->fileInfo(source).suffix();
            if (folder)
                return QCoreApplication::translate("QAbstractFileIconProvider", "Folder");
            return suffix.isEmpty() ? QCoreApplication::translate("QAbstractFileIconProvider", "File")
                                    : u"Файл %1"_s.arg(suffix.toUpper());
        }
        case Modified:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

} // namespace

EncodingFileDialog::EncodingFileDialog(
    QWidget *parent, const QString &title, const QStringList &encodings, int encoding)
    : QFileDialog(parent, title)
    , m_encodings(new QComboBox(this))
{
    // The platform's dialogs cannot take an extra list.
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new FileListTexts(this));
    m_encodings->setObjectName(u"encodings"_s);
    m_encodings->addItems(encodings);
    m_encodings->setCurrentIndex(encoding >= 0 && encoding < encodings.size() ? encoding : 0);
    m_encodings->setVisible(!encodings.isEmpty());
    if (auto *grid = qobject_cast<QGridLayout *>(layout()); grid && !encodings.isEmpty()) {
        const int row = grid->rowCount();
        auto *label = new QLabel(u"Кодировка:"_s, this);
        label->setBuddy(m_encodings);
        grid->addWidget(label, row, 0);
        grid->addWidget(m_encodings, row, 1);
    }
    // The name takes the room the size, type and date leave; those are as wide as what they show.
    if (auto *list = findChild<QTreeView *>(u"treeView"_s)) {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(FileListTexts::Name, QHeaderView::Stretch);
        for (const int column : { FileListTexts::Size, FileListTexts::Type, FileListTexts::Modified })
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const QFontMetrics metrics = fontMetrics();
    resize(metrics.averageCharWidth() * 125, metrics.height() * 32);
    // The places on the left as wide as their names.
    const auto *places = findChild<QListView *>(u"sidebar"_s);
    if (auto *splitter = findChild<QSplitter *>(u"splitter"_s); places && splitter) {
        const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth()
            + places->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, places);
        splitter->setSizes({ wanted, splitter->width() - wanted });
    }
}

int EncodingFileDialog::encoding() const
{
    return m_encodings->currentIndex();
}

void EncodingFileDialog::startFrom(const FileDialogMemory &memory, const QString &file, bool selectIt)
{
    if (memory.size.isValid())
        resize(memory.size);
    if (!file.isEmpty() && selectIt)
        selectFile(file);
    else if (!file.isEmpty())
        setDirectory(QFileInfo(file).absolutePath());
    else
        setDirectory(memory.folder.isEmpty() ? QDir::homePath() : memory.folder);
}

void EncodingFileDialog::rememberIn(FileDialogMemory &memory) const
{
    memory.size = size();
    if (result() == Accepted && !selectedFiles().isEmpty())
        memory.folder = QFileInfo(selectedFiles().constFirst()).absolutePath();
}

} // namespace kanaleya
