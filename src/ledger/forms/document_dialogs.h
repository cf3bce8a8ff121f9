#pragma once

#include "framework/ui/forms.h"
#include "ledger/rules/draft.h"
#include "ledger/rules/draft_check.h"

// What the entry of internal documents and their book share, and the dialogs that store a document.
namespace obrix::ledger {

/// The kinds of document for a list box, as "OD - Ostatní doklady".
ui::Choices kindChoices(const Query<Drudokl>& kinds);
/// `wanted` when it is among them, else the first.
QString kindAmong(const Query<Drudokl>& kinds, const QString& wanted);

/// A new header with the working date for both its dates, and the logged user for both responsible persons.
Idoklady proposedHeader(const Station& station);

/// The signature boxes of the two responsible persons.
void signatureRows(Books& books, ui::Form& form, Idoklady& header);

/// "uložit" and "konec". The dialog stays as it is when `store` refuses.
void storeButtons(ui::Form& form, ui::Hook store);

/// Asks for the particulars of the waiting document, stores it and offers to print it.
void ulozdok(Books& books, WorkTables& work, bool offBalance);

/// Asks for the date and the persons, and stores the waiting lines as the opening balance.
void ulozpoc(Books& books, WorkTables& work);

/// Prints the documents to which these lines belong.
void printCopies(Books& books, std::vector<Kniha> lines);

} // namespace obrix::ledger
