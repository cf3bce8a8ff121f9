#pragma once

#include "framework/data/books.h"
#include "framework/ui/forms.h"
#include "posting/rules/book.h"
#include "posting/rules/posting_locks.h"

// What the cards of a cash desk and of a bank account share.

namespace obrix::posting {

/// One account for receipts and one for payments.
struct AccountPair {
    int &receipts, &payments;
};
/// The table of the accounts that the postings of a desk or bank account use.
void postingAccountRows(Books& books, ui::Form& form, AccountPair reducedVat, AccountPair standardVat,
                        AccountPair counter, AccountPair interim);

/// The accounting and the entry period with their "-" buttons, enabled as the company's settings allow. The first
/// steps back a month only from `earliestToStepFrom` on.
void periodRows(Books& books, ui::Form& form, Book book, Period& accounting, Period& entry, Period earliestToStepFrom);

/// Asks `question` before the code changes. A code that is not in the list opens the picker on a desk's card, and is
/// refused on an account's.
ui::Box currencyBox(Books& books, Book book, QString& currency, const QString& question);

/// Asks where the opening balance comes from, and refuses when the user cancels. Gives last year's data folder, or no
/// value for the balance typed. `no` and `cancel` explain those two answers.
std::optional<QString> askOpeningBalanceSource(Books& books, const QString& no, const QString& cancel);
/// The locks under which a balance is computed again.
PostingLocks lockForRecount(Books& books, Book book);

} // namespace obrix::posting
