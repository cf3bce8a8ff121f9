#pragma once

#include "invoices/rules/buffer.h"

// What the entry of one invoice works out while it is typed.

namespace obrix::invoices {

/// What a new invoice starts from: at first the company's choices, then those of the invoice entered last.
struct EntryDefaults {
    static EntryDefaults of(Books& books, const Buffer& buffer);
    static EntryDefaults after(const Fakturyr& row);

    /// The date of receipt or dispatch, and that of the taxable supply.
    QDate def_prifa, def_duzpfa;
    /// The period.
    Period def_obdfa;
    /// The invoice type and the tax-document kind.
    QString def_drufa, def_dddfa;
};

BufferedInvoice newInvoice(Books& books, const Buffer& buffer, const EntryDefaults& defaults);

/// The side's types that are not withdrawn, in the order of their codes.
std::vector<Drufakt> offeredTypes(Books& books, const QString& side);
/// Only an invoice that is not saved yet takes the type's currency.
void takeType(Fakturyr& row, const Drufakt& type);
void takePartner(Fakturyr& row, const Afm& partner);

/// Gives an invoice without a due date its partner's days, or else a fortnight, from that day.
void proposeDueDate(Books& books, Fakturyr& row, QDate from);
/// Sets the VAT period of a supplier invoice from its receipt, where the company asks for that.
void proposeVatPeriod(Books& books, const Buffer& buffer, Fakturyr& row);

/// Whether a foreign-currency invoice is typed in crowns, and not in its currency.
bool isTypedInCrowns(Books& books, const Buffer& buffer);
/// Computes the amount of a foreign-currency invoice that is not typed, under the units it converted its currency
/// with before, or else under those of the list now, which it then remembers.
void convertAmount(Books& books, const Buffer& buffer, BufferedInvoice& invoice);

/// Whether the first line of the pre-posting carries the amount. An invoice of amount 0 always passes.
bool postsAmount(const Buffer& buffer, const BufferedInvoice& invoice);
/// The lines that the invoice's type gives it.
posting::PrePosting proposedLines(Books& books, const Fakturyr& row);

struct RaisedPeriods {
    bool storing = false, vat = false;
};
/// Moves the invoice out of a closed period, and its VAT deduction to no earlier than it may be claimed.
RaisedPeriods raisePeriods(Books& books, const Buffer& buffer, Fakturyr& row);

} // namespace obrix::invoices
