#pragma once

#include "invoices/rules/buffer.h"
#include "issuing/rules/issued_document.h"
#include "issuing/rules/penalty_row.table.h"

// The penalty invoice: a customer billed for paying some of its invoices late. Each row counts its days, from the due
// date to the payment, or to the working date while unpaid, at a rate a day; the document holds no VAT.

namespace obrix::issuing {

struct PenaltyDocument {
    /// The number, dates, partner, due days and texts.
    IssuedDocument head;
    /// `llpen`: the rate of every row, percent a day; 0 lets each row keep its own.
    Decimal rate;
    std::vector<PenaltyRow> rows;
};

/// A new penalty invoice dated `today`, numbered from the settings, with its blank rows.
PenaltyDocument newPenalty(Books& books, QDate today);

/// The days a row counts: to its payment, or to `today` while unpaid. A row without a due date counts none.
int penaltyDays(const PenaltyRow& row, QDate today);

/// Works the row's penalty out again, at the header rate unless that is 0.
void recomputePenalty(PenaltyRow& row, const Decimal& headerRate, QDate today);

/// After the header rate changed: every row with an amount counts again at the rate now in force.
void applyHeaderRate(PenaltyDocument& document, QDate today);

/// The row takes the picked invoice's number, dates and amount, and counts its penalty at once.
void takeInvoice(PenaltyRow& row, const Faktury& invoice, const Decimal& headerRate, QDate today);

/// The issued invoices of a partner that may be billed, paid or not; partner 0 gives those without a partner.
std::vector<Faktury> penaltyCandidates(Books& books, qint64 partner);

/// The sum of the rows' penalties, to tenths of a crown.
Decimal penaltyTotal(const PenaltyDocument& document);
/// What rounding the total to tenths adds to the sum of the rows' penalties.
Decimal penaltyRounding(const PenaltyDocument& document);

/// The lines the copy keeps, one for every row, blank rows included, each ended by a carriage return.
QString encodePenaltyRows(const std::vector<PenaltyRow>& rows);

/// The rows a print shows: filled up to a page, blank rows at the end dropped as far as they need not stand, the header
/// rate written into every row with an amount.
std::vector<PenaltyRow> penaltyPrintRows(Books& books, const PenaltyDocument& document);

/// Stores the penalty in one transaction: its copy, its pending row without posting lines, the next number and the
/// header text last used.
Fakturyr storePenalty(Books& books, PenaltyDocument document);

} // namespace obrix::issuing
