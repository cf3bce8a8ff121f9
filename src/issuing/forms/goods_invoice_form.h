#pragma once

#include "issuing/rules/foreign_invoice.h"

namespace obrix::issuing {

/// What the user did with the form.
enum class InvoiceAnswer {
    Store,
    /// The user left without storing; a new document ends the issuing.
    Leave,
};

/// "Zadání a tisk daňového dokladu": composes a goods invoice, debit or credit note, or the correction of one.
InvoiceAnswer tifaktw(Books& books, IssuedDocument& document);

/// Prints the document as it stands, which it leaves unchanged; or, to send it, makes its PDF and the e-mail to the
/// partner.
void tisk_fa(Books& books, const IssuedDocument& document, bool sendMail = false);

/// The price list to choose an item from; nothing when the user leaves.
std::optional<Ccenik> hledcen(Books& books);

/// "Výběr odběratele pro fakturaci": one of the groups of prepared items that wait, by customer and proforma.
std::optional<PreparedGroup> vybvstup(Books& books, const std::vector<PreparedGroup>& waiting);

/// "Výběr faktury jako vzoru": a copy of a goods invoice, of the partner unless it is 0.
std::optional<Opisy> tifakt_vz(Books& books, qint64 partner);

/// "Patička faktury": the footer text and the three footer lines, edited in place, each line as wide as `line`, the
/// field that the caller keeps it in.
void fmpata(Books& books, IssuedDocument& document, const Field& line);

} // namespace obrix::issuing
