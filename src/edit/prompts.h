#pragma once

#include <QString>

#include <optional>

namespace kanaleya {

// Every question the program asks the user goes through this interface, so that the core decides and
// tests answer. The shell shows real message boxes; tests queue answers and record the questions.
class Prompts
{
public:
    enum class Answer { Yes, No, Cancel };
    enum class Icon { Information, Question, Warning, Error };
    enum class Buttons { Ok, YesNo, YesNoCancel, YesCancel };

    virtual ~Prompts() = default;

    // A message box; for Buttons::Ok the answer is Yes. Closing the box without a button gives Cancel
    // for YesNoCancel and YesCancel, and No for YesNo.
    virtual Answer ask(Icon icon, const QString &text, Buttons buttons) = 0;

    // A single-line input box; std::nullopt when cancelled.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt, const QString &text) = 0;

    void inform(const QString &text) { ask(Icon::Information, text, Buttons::Ok); }
    void warn(const QString &text) { ask(Icon::Warning, text, Buttons::Ok); }
};

} // namespace kanaleya
