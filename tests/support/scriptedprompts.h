#pragma once

#include "edit/prompts.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <variant>

// Hands out queued answers in order and records every question. A question that does not match the next
// queued expectation is recorded as unexpected and answered as if cancelled; a test ends with
// QVERIFY2(prompts.isSatisfied(), qPrintable(prompts.problems())).
class ScriptedPrompts : public kanaleya::Prompts
{
public:
    struct Question
    {
        Icon icon;
        QString text;
        Buttons buttons;
    };

    // The next question must be a message box containing textPart; it is answered with answer.
    void expect(const QString &textPart, Answer answer = Answer::Yes)
    {
        m_expected.push_back(Message { textPart, answer });
    }
    // The next question must be an input box whose prompt contains promptPart.
    void expectInput(const QString &promptPart, std::optional<QString> result)
    {
        m_expected.push_back(Input { promptPart, std::move(result) });
    }
    void expectOpenFile(std::optional<FileChoice> choice)
    {
        m_expected.push_back(OpenFile { std::move(choice) });
    }
    void expectSaveFile(SaveChoice choice) { m_expected.push_back(SaveFile { std::move(choice) }); }
    // The next question must be a filter file dialog (open or save); it gives the file or cancels.
    void expectFilterFile(bool save, std::optional<QString> fileName)
    {
        m_expected.push_back(FilterFile { save, std::move(fileName) });
    }
    void expectImportOptions(std::optional<kanaleya::TImportOptions> options)
    {
        m_expected.push_back(ImportOptions { options });
    }
    // The export options the next save gets, and whether it must show the dialog.
    void expectExportOptions(bool shown, kanaleya::TExportOptions options = {})
    {
        m_expected.push_back(ExportOptions { shown, options });
    }

    Answer ask(Icon icon, const QString &text, Buttons buttons) override
    {
        m_questions.append({ icon, text, buttons });
        const auto *message = next<Message>();
        if (!message || !text.contains(message->part)) {
            unexpected(text);
            return Answer::Cancel;
        }
        const Answer answer = message->answer;
        m_expected.pop_front();
        return answer;
    }

    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &text) override
    {
        m_questions.append({ Icon::Question, caption + u'|' + prompt + u'|' + text, Buttons::Ok });
        const auto *expected = next<Input>();
        if (!expected || !prompt.contains(expected->part)) {
            unexpected(prompt);
            return std::nullopt;
        }
        const bool answered = expected->result.has_value();
        const QString typed = expected->result.value_or(QString());
        m_expected.pop_front();
        return answered ? std::optional<QString>(typed) : std::nullopt;
    }

    std::optional<FileChoice> chooseFileToOpen(const QString &currentFile, int encoding) override
    {
        m_openEncodings.append(encoding);
        m_openCurrentFiles.append(currentFile);
        const auto *expected = next<OpenFile>();
        if (!expected) {
            unexpected(QStringLiteral("open dialog"));
            return std::nullopt;
        }
        const std::optional<FileChoice> choice = expected->choice;
        m_expected.pop_front();
        return choice;
    }

    SaveChoice chooseFileToSave(const QString &fileName, int encoding) override
    {
        m_saveDialogs.append({ fileName, encoding });
        const auto *expected = next<SaveFile>();
        if (!expected) {
            unexpected(QStringLiteral("save dialog"));
            return { std::nullopt, encoding };
        }
        const SaveChoice choice = expected->choice;
        m_expected.pop_front();
        return choice;
    }

    std::optional<QString> chooseFilterFile(const FilterFileDialog &dialog) override
    {
        m_filterFileDialogs.append(dialog);
        const auto *expected = next<FilterFile>();
        if (!expected || expected->save != dialog.save) {
            unexpected(
                dialog.save ? QStringLiteral("filter save dialog") : QStringLiteral("filter open dialog"));
            return std::nullopt;
        }
        const std::optional<QString> fileName = expected->fileName;
        m_expected.pop_front();
        return fileName;
    }

    std::optional<kanaleya::TImportOptions> chooseImportOptions() override
    {
        const auto *expected = next<ImportOptions>();
        if (!expected) {
            unexpected(QStringLiteral("import options dialog"));
            return std::nullopt;
        }
        const std::optional<kanaleya::TImportOptions> options = expected->options;
        m_expected.pop_front();
        return options;
    }

    kanaleya::TExportOptions chooseExportOptions(bool show) override
    {
        const auto *expected = next<ExportOptions>();
        if (!expected || expected->shown != show) {
            unexpected(show ? QStringLiteral("export dialog shown") : QStringLiteral("export options read"));
            return {};
        }
        const kanaleya::TExportOptions options = expected->options;
        m_expected.pop_front();
        return options;
    }

    const QList<Question> &questions() const { return m_questions; }
    // The encoding positions the open dialog was preset to, one per showing.
    const QList<int> &openDialogEncodings() const { return m_openEncodings; }
    // The list's current file each open dialog was given, to start in its folder.
    const QStringList &openDialogCurrentFiles() const { return m_openCurrentFiles; }
    // The file name and encoding position each save dialog started with.
    const QList<std::pair<QString, int>> &saveDialogs() const { return m_saveDialogs; }
    const QList<FilterFileDialog> &filterFileDialogs() const { return m_filterFileDialogs; }

    bool isSatisfied() const { return m_unexpected.isEmpty() && m_expected.empty(); }
    QString problems() const
    {
        QStringList lines;
        for (const QString &text : m_unexpected)
            lines.append(QStringLiteral("unexpected: ") + text);
        if (!m_expected.empty())
            lines.append(QStringLiteral("%1 expected question(s) never asked").arg(m_expected.size()));
        return lines.join(u'\n');
    }

private:
    struct Message
    {
        QString part;
        Answer answer;
    };
    struct Input
    {
        QString part;
        std::optional<QString> result;
    };
    struct OpenFile
    {
        std::optional<FileChoice> choice;
    };
    struct SaveFile
    {
        SaveChoice choice;
    };
    struct FilterFile
    {
        bool save;
        std::optional<QString> fileName;
    };
    struct ImportOptions
    {
        std::optional<kanaleya::TImportOptions> options;
    };
    struct ExportOptions
    {
        bool shown;
        kanaleya::TExportOptions options;
    };
    using Expected
        = std::variant<Message, Input, OpenFile, SaveFile, FilterFile, ImportOptions, ExportOptions>;

    // The front expectation when it is of kind T, else nullptr.
    template<typename T> const T *next() const
    {
        return m_expected.empty() ? nullptr : std::get_if<T>(&m_expected.front());
    }

    void unexpected(const QString &what) { m_unexpected.append(what); }

    std::deque<Expected> m_expected;
    QList<Question> m_questions;
    QList<int> m_openEncodings;
    QStringList m_openCurrentFiles;
    QList<std::pair<QString, int>> m_saveDialogs;
    QList<FilterFileDialog> m_filterFileDialogs;
    QStringList m_unexpected;
};
