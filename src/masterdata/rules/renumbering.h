#pragma once

#include "framework/data/books.h"

// The numbers of internal documents, which stand both on a header and on its lines.
namespace obrix::masterdata {

/// The numbers of the opening balance and of the year-closing document. They belong to no series.
constexpr qint64 openingDocument = 0, closingDocument = 99999;

constexpr bool isOrdinaryDocument(qint64 number)
{
    return number > openingDocument && number < closingDocument;
}

/// The lines of a document. Those of a header without an ID have none either, and share its number, kind and period.
Query<Kniha> linesOf(Books& books, const Idoklady& header);

/// Numbers these documents and their lines from `start` on, passing by the two that belong to no series. Gives the
/// number after the last one used.
qint64 renumberDocuments(Books& books, const std::vector<Idoklady>& headers, qint64 start);

/// Sets the next number of a kind's own series or, without a kind, of the company's.
void setNextDocumentNumber(Books& books, const std::optional<QString>& kind, qint64 number);

/// What a renumbering says when the company numbers its documents another way than the form offered.
inline constexpr char seriesChangedMeanwhile[] =
    "Číslování dokladů mezitím změnil jiný uživatel. Nic nebylo přečíslováno.";

/// Numbers all documents, or those of one kind, in their stored order, and sets the counter of that series to the
/// result: the number after the last one used. Refuses, and changes nothing, while another station has the ledger open,
/// when the numbers would leave the ordinary range, or when the company does not number as asked: one series for all
/// or one for each kind.
qint64 renumberSeries(Books& books, qint64 start, const std::optional<QString>& kind = {});

} // namespace obrix::masterdata
