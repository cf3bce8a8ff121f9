#pragma once

#include "framework/data/books.h"
#include "framework/values/progress.h"
#include "invoices/rules/posting_check.table.h"

namespace obrix::invoices {

/// `kontr`: what the journal holds on the saldo accounts of a side's invoices, against what the register expects there
/// for each invoice: its amount on one side and its payments on the other. Only the rows that differ, by account.
/// `account` 0 checks every saldo account of the side.
std::vector<SaldoMismatch> saldoMismatches(Books& books, const QString& side, int account,
                                           const Progress& progress = {});

} // namespace obrix::invoices
