#pragma once

#include "framework/data/books.h"

namespace obrix::test {

/// How much a busy year holds.
struct BusyYearSize {
    int journalLines = 1'000'000;
    int invoices = 100'000;
    int partners = 2'000;
};

/// Fills the books of a new company with a year of a busy firm, 2012: its customers and suppliers, the invoices issued
/// to the ones and received from the others spread over the working days of the year, each posted with three journal
/// lines, most of them paid through the bank, and cash takings that make up the rest of the journal. All of it goes
/// in one transaction, the quickest way to write so many rows.
void writeBusyYear(Books& books, const BusyYearSize& size = {});

} // namespace obrix::test
