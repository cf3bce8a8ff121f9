#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// Whether a customer's credit note counts in the VAT return: `DOBROPIS` of an invoice.
enum class CreditNote { None, Unverified, Verified };

/// The state of a credit note as its dialog shows and stores it.
struct CreditNoteState {
    /// An unverified note is offered for verification today; any other shows what is stored.
    static CreditNoteState of(const Faktury& invoice, const QDate& today);

    CreditNote state = CreditNote::None;
    QDate date;
    /// Where the tax reduction is claimed, as the dialog shows it.
    Period period;
};

/// The period whose return claims the note when it is verified on `date`: that of the date when it is later than the
/// invoice's own, else the invoice's own.
Period claimPeriod(const Faktury& invoice, const QDate& date);

/// Stores the state under the invoice's record lock. A verified note is claimed in the period of its date when that
/// is later than the invoice's, else in the invoice's own; the other states have no date and no period of their own.
/// An invoice that another station has deleted meanwhile is refused.
void storeCreditNote(Books& books, const Faktury& invoice, const CreditNoteState& chosen);

/// What the notes dialog edits. The receivable's block and note belong to customer invoices only.
struct InvoiceNotes {
    static InvoiceNotes of(const Faktury& invoice) { return {invoice.tip, invoice.blok, invoice.pozn}; }

    QString tip, block, receivableNote;
};

/// Stores the notes under the invoice's record lock; a supplier's invoice keeps its block and receivable note. An
/// invoice that another station has deleted meanwhile is refused.
void storeNotes(Books& books, const Faktury& invoice, const InvoiceNotes& notes);

/// The block shortcut of the customers' register: writes the block alone, at once, unless another station has deleted
/// the invoice meanwhile.
void storeBlock(Books& books, const Faktury& invoice, const QString& block);

/// The receivable blocks that can be chosen: a blank one, then the codes in their order.
QStringList blockCodes(Books& books);

} // namespace obrix::invoices
