#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// The four sub-ledgers that write the journal. Each has an open period of its own.
enum class Book { Cash, Bank, Suppliers, Customers };

constexpr Book allBooks[] = {Book::Cash, Book::Bank, Book::Suppliers, Book::Customers};

/// "P", "B", "D" or "O".
QString letterOf(Book book);
/// The book of an invoice side: "D" is a supplier's, anything else a customer's.
Book bookOfSide(const QString& side);
/// The journal lines of a book. Those of an invoice book include the saldo lines against its invoices.
Where<Hlaknif> linesOf(Book book);

/// Where the company record keeps a book's open period: `openPeriodOf(book)(dod)`, `dod.*openPeriodOf(book).member`.
Column<Dod, Period> openPeriodOf(Book book);
/// Where it keeps the last month whose journal lines are locked.
Column<Dod, Period> lockedPeriodOf(Book book);
/// How the company keeps the periods of the cash or the bank book: its view `cashPeriods()` or `bankPeriods()`.
BookPeriods bookPeriodsOf(const Dod& company, Book book);
/// The earliest of the four open periods.
Period lowestPeriod(const Dod& company);

} // namespace obrix::posting
