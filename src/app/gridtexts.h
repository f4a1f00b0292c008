#pragma once

#include <QTranslator>

namespace kanaleya {

// The grid's fixed texts and the message boxes' Yes and No in Russian, keyed by their built-in English
// text. Installed after Qt's own translation, so that it is asked first.
class GridTexts : public QTranslator
{
    Q_OBJECT

public:
    explicit GridTexts(QObject *parent = nullptr);

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
        int n = -1) const override;
};

} // namespace kanaleya
