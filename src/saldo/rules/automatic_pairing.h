#pragma once

#include "framework/data/books.h"

namespace obrix::saldo {

/// Told what is being worked on, and how many of how many steps are done.
using PairingProgress = std::function<void(const QString& text, qint64 done, qint64 total)>;

/// Pairs every unposted bank item and cash document with the invoice it pays, posts the other bank items by their
/// rules, and marks the invoices without a CZK remainder as settled. Each payment is stored on its own.
///
/// Gives the number of documents that had to be left as they were: another station holds them, or an account is not
/// set.
int pairAllPayments(Books& books, const PairingProgress& progress = {});

} // namespace obrix::saldo
