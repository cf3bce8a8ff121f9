#pragma once

#include "invoices/rules/buffer.h"
#include "invoices/rules/buffer_reports.table.h"

namespace obrix::invoices {

/// The rows, each with `nazdd`, the name of its tax-document kind.
Dataset bufferList(Books& books, const Buffer& buffer);

/// Rows of SummaryLine, with the names `nazfa`, `anazev` and `snaz` of the type, the account and the centre.
Dataset summaryPrePosting(Books& books, const Buffer& buffer);

/// The side's other invoices that have a row's variable symbol, the stored ones first.
std::vector<SymbolPair> sameSymbol(Books& books, const Buffer& buffer, const Fakturyr& row);
/// The same for every row, so two buffered invoices are told from both ends.
std::vector<SymbolPair> kontvs(Books& books, const Buffer& buffer, const Progress& progress = {});

} // namespace obrix::invoices
