#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `udodw`: edits the texts of reminders and of the confirmation letter, and stores them when they are saved.
void editReminderTexts(Books& books);

} // namespace obrix::debtors
