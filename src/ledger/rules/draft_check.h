#pragma once

#include "ledger/rules/draft.h"
#include "posting/rules/allocation.h"
#include "posting/rules/document_fault.h"

namespace obrix::ledger {

/// What is wrong with the account, centre or job of a line. A line without an amount always passes, and one of an
/// off-balance document only on an account from 700 up.
std::optional<posting::AllocationFault> faultOf(Books& books, const Doklad1& line, bool offBalance);

/// Where the entry form goes back to: the faulty line and its box, or, for the document as a whole, the account of its
/// first line.
struct LineBox {
    RecordNumber line = 0;
    posting::AllocationFault::Part part = posting::AllocationFault::Part::Account;
};
using DocumentFault = posting::DocumentFault<LineBox>;

/// The check of an internal document before it is stored: the account, centre and job of each line with an amount, and
/// MD and DAL that balance unless its kind is off-balance. The form runs it on its lines, and storeDraft() again inside
/// its transaction on the lines read again and the kind that the document is stored under.
std::optional<DocumentFault> checkDocument(Books& books, const std::vector<Doklad1>& lines, bool offBalance);

/// Refuses a document without a line that has an amount.
void requireItems(const std::vector<Doklad1>& lines);
inline constexpr const char* noItems = "Doklad neobsahuje žádné položky";

/// Refuses while either responsible person has not proved himself.
void requireSignatures(const Idoklady& header, const QString& refusal = "Zadejte odpovědné osoby !");

/// Refuses a period outside the months of the fiscal year.
void requirePeriodInYear(const Station& station, Period period);

/// What the dialog that stores a document refuses in its header, in its words: a period outside the fiscal year, and
/// a missing responsible person.
void requireStorableHeader(const Station& station, const Idoklady& header);

/// The check of a document that was left unfinished; true when it is in order. It marks in `CHYBA` the faulty lines
/// and, when the sides differ, the lines whose text does not balance.
bool kontrdok(Books& books, WorkTables& work);

} // namespace obrix::ledger
