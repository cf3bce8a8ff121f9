#pragma once

#include "framework/data/books.h"

// The revenue of one cost centre: its customer invoices issued or settled in a range, and all still unsettled, each
// with what it posted on the revenue accounts.
namespace obrix::debtors {

struct RevenueInvoice {
    Faktury invoice;
    /// Credit less debit of the invoice's lines on accounts of class 6.
    Decimal vynos;
};

/// In the order of the register.
std::vector<RevenueInvoice> centreRevenue(Books& books, int centre, const QDate& from, const QDate& to);

/// What the export writes.
Dataset revenueExport(const std::vector<RevenueInvoice>& rows);

} // namespace obrix::debtors
