#pragma once

#include <QTranslator>
#include <memory>

namespace kanaleya {

// The program speaks Russian whatever the environment's LANG is: the default locale is Russian, so dates and
// numbers read Russian in every control and in Qt's own dialogs, whose texts come from Qt's Russian
// translation, from ours where Qt's leaves a text in English, and from the grid's text table. Lives as long
// as the application; it takes its translators out again when it goes.
class RussianInterface
{
public:
    RussianInterface();
    ~RussianInterface();

    RussianInterface(const RussianInterface &) = delete;
    RussianInterface &operator=(const RussianInterface &) = delete;

private:
    QTranslator m_qtTranslation;
    std::unique_ptr<QTranslator> m_missingTexts;
    std::unique_ptr<QTranslator> m_gridTexts;
};

} // namespace kanaleya
