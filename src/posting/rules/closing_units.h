#pragma once

#include "posting/rules/book.h"

namespace obrix::posting {

/// A cash desk, bank account or invoice type as a closing offers it.
struct ClosingUnit {
    QString code, name;
    int account = 0;
    Period period, entryPeriod;
    bool mayClose = false, mayCloseEntry = false;
};

/// Whether the desks or accounts of the book have entry periods that are closed on their own.
bool closesEntryPeriods(const Dod& company, Book book);
/// The units of a book in the order of their codes, for the closing of `month`.
std::vector<ClosingUnit> closingUnits(Books& books, Book book, Period month);

} // namespace obrix::posting
