#pragma once

#include "framework/data/books.h"

// The tax documents kept outside the books: `DANEJ`.
namespace obrix::vat {

/// What is said of an interval of months that another return than its own would claim.
inline constexpr const char* intervalOnlyRegular = "Pro interval měsíců lze nastavit pouze řádné daňové přiznání.";

/// What is said of a correction that, with what another station changed in the record meanwhile, would leave it
/// claimed by no return or by a wrong one.
inline constexpr const char* changedMeanwhile = "Záznam mezitím změnil jiný uživatel. Oprava nebyla uložena.";

/// Stores an other tax document: a new one, or, over `shown`, the record as its list read it, the values that the user
/// changed. One transaction, which refuses an interval of months that another return would claim, a kind that the
/// list of kinds lacks, unless the record keeps the kind that it had, a record that another station has deleted
/// meanwhile, and a correction that the changes of another station would turn into an interval of months the wrong
/// way round or claimed by another return than its own. Gives the record as stored.
Danej storeOtherDocument(Books& books, const Danej& row, const std::optional<Danej>& shown = {});

} // namespace obrix::vat
