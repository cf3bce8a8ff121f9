#pragma once

#include "framework/data/books.h"

#include <memory>

// The books of another fiscal year, read from its own data folder. They are outside input: the folder may be missing,
// read-only, of an older layout or not a company's at all, and nothing is ever written into it.
namespace obrix::posting {

/// Whether the folder holds a company record `DOD`, in its database or as a DBF file of any letter case. A relative
/// folder lies under the start folder. Creates nothing.
bool holdsCompany(Station& station, const QString& folder);

/// Last year's books, read-only, where the company settings name a folder of last year that holds a company and is
/// not this year's own and of this firm; none otherwise. What a file of late December
/// brought into them counts as taken when the file is read again in January, in the new year's folder, which the year
/// transfer made without that record.
std::unique_ptr<Books> openLastYear(Books& books);

/// The general ledger and the journal of that folder, opened read-only beside the open company's `books`. Throws Error
/// when the folder is the open company's own, whose lines would so count twice, or another firm's, or when a table
/// lacks a field of the amounts, which the store would otherwise read as blank and so pass for a year without
/// postings; a table that cannot be opened throws the store's Refusal, which names it.
std::unique_ptr<Books> openLedgerOfYear(Books& books, const QString& folder);

/// The same of the previous year that the company settings name; throws Error also when its fiscal year does not end
/// where this one begins, as that of a path left at an older year does.
std::unique_ptr<Books> openLedgerOfLastYear(Books& books);

} // namespace obrix::posting
