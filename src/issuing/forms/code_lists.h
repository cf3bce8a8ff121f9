#pragma once

#include "framework/data/books.h"

namespace obrix::issuing {

/// "Oprava ceníku položek".
void showPriceList(Books& books);

/// "Typy vystavovanách faktur", each with its detail form.
void showIssuedInvoiceTypes(Books& books);

/// "Oprava textu": a text to edit, written back only when confirmed.
void edit_tx(Books& books, QString& text);

/// "Nastavení údajů pro tisk faktur:": each change is stored as it is made, and no lock is held.
void pdodvf(Books& books);

} // namespace obrix::issuing
