#pragma once

#include "masterdata/rules/renumbering.h"

// Writes internal documents into the general ledger of any year. Each function is one transaction, or a part of the
// one that is running.
namespace obrix::ledger {

using masterdata::closingDocument;
using masterdata::isOrdinaryDocument;
using masterdata::linesOf;
using masterdata::openingDocument;

QString newHeaderId();

/// Names in a header the user of its `zauct`.
void sign(Books& books, Idoklady& header);

/// The header as it is stored now, wherever it has moved. Refuses when another station has deleted the document.
Idoklady reread(Books& books, const Idoklady& header);

/// Gives a stored header that has no ID one, and its lines with it.
Idoklady identify(Books& books, const Idoklady& header);

/// A line as it stands under that header: with its ID, number, kind and period, and marked when it belongs to the
/// opening balance or to the closing document.
Kniha lineUnder(const Idoklady& header, Kniha line);

/// Adds lines to a document and leaves its header, which need not be stored yet, alone.
void appendLines(Books& books, const Idoklady& header, const std::vector<Kniha>& lines);

/// Writes the turnover and the number of its lines into a stored header.
Idoklady recount(Books& books, const Idoklady& header);

/// The series in which documents of a kind are numbered: the kind's own, or no value for the company's.
std::optional<QString> seriesOf(Books& books, const QString& kind);

/// The number that the next document of a kind gets: its counter, unless the series has got further.
qint64 nasl_idoklad(Books& books, const QString& kind);

/// Refuses lines that do not balance, unless the kind is off-balance.
void requireBalanced(Books& books, const QString& kind, const std::vector<Kniha>& lines);

/// Stores a new document under the next number of its kind and a new ID, and advances the counter. Refuses what
/// requireBalanced() refuses. The period proposed for documents stays.
Idoklady storeNumbered(Books& books, Idoklady header, const std::vector<Kniha>& lines);

/// Stores a new document under the next number of its kind and a new ID, and advances the counter, and proposes its
/// period for the next. Refuses lines that do not balance, unless the kind is off-balance.
Idoklady storeDocument(Books& books, Idoklady header, const std::vector<Kniha>& lines);

/// Makes the header of the opening balance the first record, a blank one when there is none, and gives it. Refused
/// when headers must move while another station has them open.
Idoklady vloz_poc(Books& books);

/// Makes the fiscal year's first month the period proposed for documents, unless that already lies within the year.
void keepLedgerPeriodInYear(Books& books);

bool isOffBalance(Books& books, const QString& kind);

/// What is said of a document whose sides differ.
inline constexpr const char* unbalancedDocument = "Rozdíl v součtu MÁ DÁTI a DAL ";

} // namespace obrix::ledger
