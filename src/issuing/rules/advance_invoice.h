#pragma once

#include "issuing/rules/issue_store.h"

// The advance invoice: one amount with its VAT at one rate and a free text in place of items. Its pending row, written
// only where the settings keep advances among the unsaved invoices, holds the whole amount untaxed.

namespace obrix::issuing {

struct AdvanceDocument {
    /// The number, dates, partner and texts; `llzal` is the total to pay.
    IssuedDocument head;
    /// `lltext`: the text of the advance.
    QString text;
    /// `llcas`, `llsaz`, `lldan`: the base, its rate and its VAT.
    Decimal base;
    int rate = 0;
    Decimal vat;
};

/// A new advance dated `today`, numbered and worded from the settings, at the standard rate.
AdvanceDocument newAdvance(Books& books, QDate today);

/// Works VAT and base out from the total, or VAT and total from the base, at a rate the company has (else the
/// standard one); the VAT is moved up to the next tenth from five thousandths on.
void fromTotal(const Station& station, AdvanceDocument& document);
void fromBase(const Station& station, AdvanceDocument& document);

/// The advance a copy holds. Its rate is the one of the copy's group whose VAT on the base comes nearest the VAT
/// stored, so that a reprint and a correction count as the document did.
AdvanceDocument advanceOf(Books& books, const Opisy& copy);

/// Whether the invoice type of advances marks its invoices as advance invoices.
bool advanceTypeMarks(Books& books);

/// Stores a new advance, or the correction of the copy `corrected`: the copy, and, where the settings keep advances
/// among the unsaved invoices, the pending row. A new one also moves the counter and keeps its text and footer lines.
/// A correction rewrites the one pending row of the copy as it was, keeping its type, centre and tax kind and moving
/// it to the open period; without such a row it changes only the copy.
IssueOutcome storeAdvance(Books& books, const AdvanceDocument& document, const std::optional<Opisy>& corrected = {});

} // namespace obrix::issuing
