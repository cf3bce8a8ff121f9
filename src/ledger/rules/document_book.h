#pragma once

#include "framework/data/books.h"

// Changes to stored internal documents. Each is one transaction, and finds its document again inside it.
namespace obrix::ledger {

/// Takes the dates, text, persons and notes of `header`; its lines stay as they are. Refuses while either responsible
/// person is missing.
void storeParticulars(Books& books, const Idoklady& header);
inline constexpr const char* personsMissing = "Zadejte hesla odpovědných osob !";

/// Moves a document and its lines to another month of the fiscal year. Its VAT records keep their own. Refuses for the
/// opening balance, whose lines count as the opening state only in the opening period.
void changePeriod(Books& books, const Idoklady& header, Period period);
inline constexpr const char* openingPeriodIsFixed = "U počátečního stavu není možné změnit období";

/// Deletes a document with its lines. Those that follow it in its series close the gap, and the counter with them.
void deleteDocument(Books& books, const Idoklady& header);

enum class Direction { Up = -1, Down = 1 };

/// The ordinary document whose number is next to that of an ordinary one.
std::optional<Idoklady> neighbourOf(Books& books, const Idoklady& header, Direction direction);

/// Exchanges the numbers and the stored places of a document and its neighbour. Gives the document's new header.
Idoklady moveDocument(Books& books, const Idoklady& header, Direction direction);

/// What is said of a document without a neighbour.
inline constexpr const char* immovableDocument = "Tento doklad nelze přesunout !";

enum class SortedNumbers { Kept, GivenByPeriod };

/// Puts headers and lines into the order of their numbers, and drops the deleted ones. The counter stays. Refused
/// while another station has the ledger open.
void sortDocuments(Books& books, SortedNumbers numbers);

} // namespace obrix::ledger
