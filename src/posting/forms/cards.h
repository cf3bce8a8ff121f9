#pragma once

#include "framework/data/books.h"
#include "framework/ui/position.h"

// The cards of stored documents. Given a list (any grid), a card opens on its current row, if it has one, pages through
// it and can undo pairings. It always shows the stored document of the row's ID, so the list may hold copies. Given one
// document, the card is read-only.
namespace obrix::posting {

/// The card of a cash document.
void infopo(Books& books, const ui::Position<Pokladna>& list);
/// As infopo(), and gives the IDs of the documents whose pairings the card undid: the rows a list must show anew.
QStringList infopoUndoing(Books& books, const ui::Position<Pokladna>& list);
void infopo(Books& books, const Pokladna& document);

/// The card of a bank item.
void infopl(Books& books, const ui::Position<Platby>& list);
void infopl(Books& books, const Platby& item);

/// The card of an invoice. Its marks and notes can be changed on the read-only card too.
void infofa(Books& books, const ui::Position<Faktury>& list);
void infofa(Books& books, const Faktury& invoice);

} // namespace obrix::posting
