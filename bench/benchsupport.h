#pragma once

// Pieces that the benchmarks of the window share.
#include "edit/prompts.h"

#include <QEvent>
#include <QObject>
#include <QString>

// Yes to every question; the input box answers inputText.
class YesPrompts : public kanaleya::Prompts
{
public:
    Answer ask(Icon, const QString &, Buttons) override { return Answer::Yes; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return inputText;
    }
    std::optional<FileChoice> chooseFileToOpen(const QString &, int) override { return std::nullopt; }
    SaveChoice chooseFileToSave(const QString &, int encoding) override { return { std::nullopt, encoding }; }
    std::optional<kanaleya::TImportOptions> chooseImportOptions() override { return std::nullopt; }
    kanaleya::TExportOptions chooseExportOptions(bool) override { return kanaleya::TExportOptions(); }

    QString inputText = QStringLiteral("99");
};

// Counts the paints of the widget it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
