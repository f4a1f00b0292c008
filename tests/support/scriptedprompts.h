#pragma once

#include "edit/prompts.h"

#include <QList>
#include <QStringList>

#include <deque>

// Hands out queued answers in order and records every question. A question that does not match the next
// queued expectation is recorded as unexpected and answered Cancel; a test ends with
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

    // The next question must contain textPart; it is answered with answer.
    void expect(const QString &textPart, Answer answer = Answer::Yes)
    {
        m_expected.push_back({textPart, answer, std::nullopt, false});
    }

    // The next question must be an input box whose prompt contains promptPart.
    void expectInput(const QString &promptPart, std::optional<QString> result)
    {
        m_expected.push_back({promptPart, Answer::Yes, std::move(result), true});
    }

    Answer ask(Icon icon, const QString &text, Buttons buttons) override
    {
        m_questions.append({icon, text, buttons});
        if (m_expected.empty() || m_expected.front().isInput || !text.contains(m_expected.front().part)) {
            m_unexpected.append(text);
            return Answer::Cancel;
        }
        const Answer answer = m_expected.front().answer;
        m_expected.pop_front();
        return answer;
    }

    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &text) override
    {
        m_questions.append({Icon::Question, caption + u'|' + prompt + u'|' + text, Buttons::Ok});
        if (m_expected.empty() || !m_expected.front().isInput || !prompt.contains(m_expected.front().part)) {
            m_unexpected.append(prompt);
            return std::nullopt;
        }
        const bool answered = m_expected.front().input.has_value();
        const QString typed = m_expected.front().input.value_or(QString());
        m_expected.pop_front();
        return answered ? std::optional<QString>(typed) : std::nullopt;
    }

    const QList<Question> &questions() const { return m_questions; }
    bool isSatisfied() const { return m_unexpected.isEmpty() && m_expected.empty(); }
    QString problems() const
    {
        QStringList lines;
        for (const QString &text : m_unexpected)
            lines.append(QStringLiteral("unexpected question: ") + text);
        for (const Expected &e : m_expected)
            lines.append(QStringLiteral("question never asked: ") + e.part);
        return lines.join(u'\n');
    }

private:
    struct Expected
    {
        QString part;
        Answer answer;
        std::optional<QString> input;
        bool isInput;
    };

    std::deque<Expected> m_expected;
    QList<Question> m_questions;
    QStringList m_unexpected;
};
