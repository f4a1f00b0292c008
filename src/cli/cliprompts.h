#pragma once

#include "edit/prompts.h"

#include <functional>

namespace kanaleya {

// The command line asks nothing: every question is answered Yes, and every message (warnings about the
// reference list, the count of deleted duplicates) goes to the given output, one line each.
class CliPrompts : public Prompts
{
public:
    explicit CliPrompts(std::function<void(const QString &)> report)
        : m_report(std::move(report))
    { }

    Answer ask(Icon, const QString &text, Buttons buttons) override
    {
        if (buttons == Buttons::Ok)
            m_report(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        return Answer::Yes;
    }

    std::optional<QString> input(const QString &, const QString &, const QString &text) override
    {
        return text;
    }

    // The command line names its files and options itself; nothing is chosen in dialogs.
    std::optional<FileChoice> chooseFileToOpen(const QString &, int) override { return std::nullopt; }
    SaveChoice chooseFileToSave(const QString &, int encoding) override { return { std::nullopt, encoding }; }
    std::optional<TImportOptions> chooseImportOptions() override { return std::nullopt; }
    TExportOptions chooseExportOptions(bool) override { return TExportOptions(); }

private:
    std::function<void(const QString &)> m_report;
};

} // namespace kanaleya
