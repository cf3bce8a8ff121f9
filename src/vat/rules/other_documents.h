#pragma once

#include "framework/data/books.h"

// The tax documents kept outside the books: `DANEJ`.
namespace obrix::vat {

/// What is said of an interval of months that another return than its own would claim.
inline constexpr const char* intervalOnlyRegular = "Pro interval měsíců lze nastavit pouze řádné daňové přiznání.";

/// Stores an other tax document: a new one, or, over `shown`, the record as its list read it, the values that the user
/// changed. One transaction, which refuses an interval of months that another return would claim, a kind that the
/// list of kinds lacks, unless the record keeps the kind that it had, and a record that another station has deleted
/// meanwhile. Gives the record as stored.
Danej storeOtherDocument(Books& books, const Danej& row, const std::optional<Danej>& shown = {});

} // namespace obrix::vat
