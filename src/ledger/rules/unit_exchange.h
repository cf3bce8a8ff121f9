#pragma once

#include "framework/data/books.h"
#include "ledger/rules/unit_exchange.table.h"

// A unit with books of its own reports each month to its parent as totals per account; the parent keeps them as one
// internal document per period and unit, the unit being one of its cost centres.
namespace obrix::ledger {

/// The period's totals per account, in the order of accounts: every internal line and every journal line not marked
/// transferred, of all centres and documents, each account under its parent account where one is set. All carry
/// `centre`.
std::vector<UnitTotal> unitTotals(Books& books, Period period, int centre);

/// "ns" and the period as six digits.
QString unitFileName(Period period);

/// Writes the rows as a table, replacing the file.
void writeUnitFile(const QString& path, const std::vector<UnitTotal>& rows);

/// A largest file: far more accounts than any chart has.
inline constexpr qint64 largestUnitFile = 16 << 20;

/// Reads a unit's file whole, each row with the number of its record. Refuses a file that cannot be read, one without
/// the five numeric fields, a record that does not read and a value that does not fit our fields (naming the file and
/// the record), and a file of more than one period or centre.
std::vector<UnitTotal> readUnitFile(const QString& path);

/// Stores the rows as the document of their period and centre: a repeated import replaces the lines of its own earlier
/// document, which keeps its number and ID; a new one takes the next number. One transaction, which refuses an empty
/// file, rows of more than one period or centre, a period outside the fiscal year (its opening period counts), a centre
/// that the company keeping centres lacks, an account that the chart lacks or whose centre it refuses, naming `file`
/// and the row's record, and debits and credits that differ.
Idoklady storeUnitPeriod(Books& books, const std::vector<UnitTotal>& rows, const QString& file);

/// The text of the header of a unit's document.
QString unitDocumentText(int centre);

} // namespace obrix::ledger
