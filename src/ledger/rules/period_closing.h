#pragma once

#include "posting/rules/payment.h"

// The monthly closing of the four books together, and the locking of their journal lines by month.
namespace obrix::ledger {

/// `uzaver`: the month that the closing ends, the lowest open period of the four books.
Period monthToClose(const Dod& company);

/// Whether the book is open in that month and so is closed with it.
bool closesBook(const Dod& company, posting::Book book, Period month);

/// Refuses while an invoice of either side up to `month` is unposted, or a split cash document of a book to be closed
/// is not covered by its lines.
void requireClosable(Books& books, Period month);

/// Closes `month`: moves what is unposted of the cash documents and bank items to the interim accounts, advances the
/// books open in it to the next month, locks the journal lines up to it and records it as the locked period of every
/// book, which it never lowers. Takes every lock first and writes all in one transaction, or refuses and changes
/// nothing. Gives what the user is to be told of the invoice books that were past the month already.
QStringList uzaver(Books& books, Period month, const std::function<void(const posting::Payment&)>& onPayment = {});

/// What is said when a closing could not be made.
inline constexpr const char* closingFailed = "Uzávěrka nebyla provedena.";

/// `_filtr`: which books the locking changes.
enum class LockedBooks { Cash = 1, Bank, Suppliers, Customers, All };

std::vector<posting::Book> booksOf(LockedBooks choice);

/// Unlocks the books' journal lines from `month` on, except the exported ones, and makes the month before it the locked
/// period, earlier or later than it was.
void unlockFrom(Books& books, LockedBooks choice, Period month);

/// Locks the journal lines up to `month` of each book that is open after it, and makes it the locked period unless that
/// is later already. False when no book was open after it, and nothing changed.
bool lockUpTo(Books& books, LockedBooks choice, Period month);

} // namespace obrix::ledger
