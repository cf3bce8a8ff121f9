#pragma once

#include "framework/data/books.h"
#include "posting/rules/document_copies.h"

// The rows of the prints and of the export of internal documents.
namespace obrix::ledger {

/// The documents of one period, or of the opening balance and the fiscal year up to that period.
struct DocumentChoice {
    enum class Span { OnePeriod, YearToDate };

    Period period;
    Span span = Span::OnePeriod;
};

std::vector<Idoklady> chosenHeaders(Books& books, const DocumentChoice& choice);
/// By period, kind and number.
std::vector<Kniha> chosenLines(Books& books, const DocumentChoice& choice);

/// The lines of a document that lie in its period. The header's turnover and count are made to agree with them.
std::vector<Kniha> linesForCopy(Books& books, const Idoklady& header);

using posting::copiesOf;

/// `POMD1`: a row marked "A" for each document, followed by its lines.
Dataset exportOf(Books& books, const std::vector<Kniha>& lines);

/// The lines that have an amount, with their account's `nazev`.
Dataset proofOf(Books& books, std::vector<Doklad1> lines);

/// `sumdok`: the same summed by account and centre.
Dataset sumsOf(Books& books, const std::vector<Doklad1>& lines);

} // namespace obrix::ledger
