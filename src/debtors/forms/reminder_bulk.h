#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `eml_upom`: the customers with open invoices, from where reminders are printed for many at once, or for one on paper
/// or by e-mail, and the letters that ask them to confirm their debts.
void remindFromList(Books& books);

} // namespace obrix::debtors
