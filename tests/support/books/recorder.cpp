#include "support/books/recorder.h"

#include <gtest/gtest.h>

namespace obrix::test {

void Recorder::tell(const QString&, const QString& text, Icon)
{
    messages << text;
}

bool Recorder::ask(const QString&, const QString& text, bool)
{
    messages << text;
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
    if (!text.isEmpty())
        notices << text;
}

bool Recorder::showError(const ErrorReport& report)
{
    errors.push_back(report);
    return goesOnAfterError;
}

} // namespace obrix::test
