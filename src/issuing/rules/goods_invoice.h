#pragma once

#include "issuing/rules/issued_document.h"

// What the entry of a goods invoice works out while it is typed.

namespace obrix::issuing {

/// "Faktura", "Vrubopis", "Dobropis", then the user's types in order of their numbers, each as 1000 + its number.
std::vector<std::pair<QString, int>> documentKinds(Books& books);

/// The firm's bank accounts that an invoice may name: the main one as 0, then each further one that is filled.
std::vector<std::pair<QString, int>> bankAccounts(Books& books);

/// Works out a row's base and amount with VAT from its quantity, price and rate.
void recompute(const Dodf& settings, bool reverseCharge, IssuedItem& item);
/// Works out every row again, with prices with VAT or without as the document was shown in, if it was.
void recomputeAll(Books& books, IssuedDocument& document);
/// Takes an amount with VAT typed on an advance row into its unit price, which is what the store and the print count;
/// the amount is then worked out again from that price, to the haléř that the price can give.
void takeAmount(const Dodf& settings, bool reverseCharge, IssuedItem& item);
/// The bases of rows read back from a copy, which keeps only their amounts with VAT. An advance row without a price
/// is read as that price gives it, as the invoice and its print counted it.
void restoreBases(Books& books, IssuedDocument& document);

/// Whether a rate is one that the company charges: 0 or one of its four rates.
bool isKnownRate(const Station& station, int rate);

/// The totals the form shows, negative for a credit note.
struct ShownTotals {
    Decimal base, withVat;
};
ShownTotals shownTotals(const IssuedDocument& document);

/// Whether the document's kind numbers it in its type's own series, as the type says now.
bool numbersOwnSeries(Books& books, const IssuedDocument& document);
/// Gives a new document the next number of the series that its kind numbers it in: its type's own or that of the
/// goods invoices.
void takeNumber(Books& books, IssuedDocument& document);

/// Takes the kind chosen: its type of document, bank account and reverse charge, and, for a new document, its number
/// and footer. A user's type that is gone is taken as the fixed kind of its type of document. Recomputes
/// every row.
void chooseKind(Books& books, IssuedDocument& document, int kind);
/// The type of document of a kind: a fixed kind is its own, a user's type gives its own, and a type that is gone
/// leaves the document the type it has, so that a credit note of a deleted type is corrected as a credit note.
int documentTypeOf(Books& books, int kind, int current);

/// Whether the kind is still offered: a fixed one always, a user's type while it is kept.
bool typeKept(Books& books, int kind);
/// Whether the number and date of the corrected document are typed.
bool correctsDocument(const IssuedDocument& document);

/// The footer of the print language: of the settings for the fixed kinds, of the type for a user's type; a blank
/// text of the language leaves the footer as it is.
void takeLanguageFooter(Books& books, IssuedDocument& document);

/// The partner's name, addresses, numbers and due days.
void takePartner(IssuedDocument& document, const Afm& partner);
/// The final recipients offered for the document's partner; the one chosen stays among them.
QStringList finalRecipients(Books& books, IssuedDocument& document);

/// Takes a price-list item into a row. A lookup by number keeps the row's price and unit when the item has none;
/// a choice in the picker takes them as they are.
void takePriceListItem(const Ccenik& entry, IssuedItem& item, bool keepEmpty);

} // namespace obrix::issuing
