#pragma once

#include "support/ui/user.h"

namespace obrix::test {

/// The button of the open message box, whose text contains `text`, that Enter presses: "Yes", "No", "Cancel" or "OK".
/// Fails when no such box is open.
QString enterAnswers(const User& user, const QString& text);
/// Answers that box with Esc, as the keyboard would.
User& escape(User& user, const QString& text);

} // namespace obrix::test
