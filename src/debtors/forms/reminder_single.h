#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `t0upom`: reminders one customer at a time, until the user has had enough.
void remindCustomers(Books& books);

} // namespace obrix::debtors
