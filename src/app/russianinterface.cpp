#include "russianinterface.h"

#include "dialogs/gridtexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Texts of Qt's dialogs that Qt's Russian translation leaves in English, by context and source text.
class MissingQtTexts : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (!context || !sourceText)
            return QString();
        static const QHash<QString, QString> texts {
            { u"QAbstractFileIconProvider|Folder"_s, u"Папка"_s },
            { u"QAbstractFileIconProvider|Drive"_s, u"Диск"_s },
            { u"QAbstractFileIconProvider|File"_s, u"Файл"_s },
        };
        return texts.value(QString::fromLatin1(context) + u'|' + QString::fromUtf8(sourceText));
    }
};

} // namespace

RussianInterface::RussianInterface()
    : m_missingTexts(std::make_unique<MissingQtTexts>())
    , m_gridTexts(std::make_unique<GridTexts>())
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    // The last installed translator is asked first: the grid's texts, then our fill-ins, then Qt's own.
    if (m_qtTranslation.load(
            russian, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslation);
    QCoreApplication::installTranslator(m_missingTexts.get());
    QCoreApplication::installTranslator(m_gridTexts.get());
}

RussianInterface::~RussianInterface()
{
    QCoreApplication::removeTranslator(m_gridTexts.get());
    QCoreApplication::removeTranslator(m_missingTexts.get());
    QCoreApplication::removeTranslator(&m_qtTranslation);
}

} // namespace kanaleya
