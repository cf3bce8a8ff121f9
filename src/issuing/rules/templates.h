#pragma once

#include "issuing/rules/issued_document.h"

// Stored goods invoices taken as templates of a new one.

namespace obrix::issuing {

/// The copies of goods invoices, debit and credit notes in the order they were written: of the partner unless it is
/// 0, and holding `search` among their items unless it is blank, in any case.
std::vector<Opisy> templateCopies(Books& books, qint64 partner, const QString& search);

/// The document with the partner, texts and items of the copy. It keeps its own number and dates, then takes the
/// copy's kind as a choice in the form does, and every row is worked out again, so that the amounts follow the
/// new document's reverse charge.
void takeTemplate(Books& books, IssuedDocument& document, const Opisy& copy);

} // namespace obrix::issuing
