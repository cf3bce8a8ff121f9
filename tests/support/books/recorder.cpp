/*
 * Passes each call on to `target` when one is set; otherwise notes what was shown and takes
 * answers from the queue in order. A test therefore queues its answers before it runs the command
 * that asks.
 */
#include "support/books/recorder.h"

#include <gtest/gtest.h>

namespace obrix::test {

void Recorder::tell(const QString& title, const QString& text, Icon icon)
{
    icons.push_back(icon);
    if (target)
        return target->tell(title, text, icon);
    messages << text;
}

bool Recorder::ask(const QString& title, const QString& text, bool defaultYes)
{
    if (target)
        return target->ask(title, text, defaultYes);
    messages << text;
    // `ADD_FAILURE` does not stop the test, so the command goes on with "no", whatever
    // `defaultYes` says.
    if (answers.empty()) {
        ADD_FAILURE() << "Unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void Recorder::notice(const QString& text)
{
    // An empty text reaches the target but is not noted here.
    if (target)
        target->notice(text);
    else if (!text.isEmpty())
        notices << text;
}

void Recorder::hold(const QString& text, int milliseconds)
{
    if (target)
        target->hold(text, milliseconds);
    else {
        notices << text;
        held << text;
    }
}

void Recorder::status(const QString& text)
{
    if (target)
        target->status(text);
    else
        statuses << text;
}

bool Recorder::showError(const ErrorReport& report)
{
    if (target)
        return target->showError(report);
    errors.push_back(report);
    return goesOnAfterError;
}

} // namespace obrix::test
