#pragma once

#include "framework/data/interaction.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace obrix::test {

/// The user of a test without forms: notes what he is shown, and answers as he was told to.
class Recorder : public Interaction {
public:
    /// When set, takes his place: everything is passed on to it and nothing is noted.
    Interaction* target = nullptr;

    /// The answers to the coming questions. A question beyond them fails the test.
    std::deque<bool> answers;
    /// What he chooses in the error form.
    bool goesOnAfterError = true;

    /// The texts of all boxes and questions.
    QStringList messages;
    /// The icons of all boxes, also of those that the target shows.
    std::vector<Icon> icons;
    QStringList notices;
    /// Those of the notices that held the work to be read.
    QStringList held;
    QStringList statuses;
    std::vector<ErrorReport> errors;

    /// The messages since the last call.
    QStringList takeMessages() { return std::exchange(messages, {}); }

    void tell(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text, bool defaultYes) override;
    void notice(const QString& text) override;
    void hold(const QString& text, int milliseconds) override;
    void status(const QString& text) override;
    bool showError(const ErrorReport& report) override;
    QString translate(const QString& text) const override { return target ? target->translate(text) : text; }
};

} // namespace obrix::test
