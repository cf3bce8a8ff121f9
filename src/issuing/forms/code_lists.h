#pragma once

#include "framework/data/books.h"

namespace obrix::issuing {

/// "Oprava ceníku položek".
void showPriceList(Books& books);

/// "Typy vystavovanách faktur", each with its detail form.
void showIssuedInvoiceTypes(Books& books);

/// A text to edit; it is written back only when confirmed.
void edit_tx(Books& books, QString& text, const QString& title);

} // namespace obrix::issuing
