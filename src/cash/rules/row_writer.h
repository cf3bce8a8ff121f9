#pragma once

#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

namespace obrix::cash {

/// Refuses when the register lacks the desk.
Pokl requireDesk(Books& books, const QString& code);

/// The currency of the desk's balance: its own, or "Kč".
QString currencyOf(const Pokl& desk);

/// Refuses rows in `currency` that `file` brings into a desk kept in another: the desk's balance in its own currency
/// could not follow them, and no rate converts them.
void requireRowsInDeskCurrency(const Pokl& desk, const QString& currency, const QString& file);

/// What refuses a run of rows or a new split document in a desk kept in a foreign currency: their lines are typed in
/// CZK, and the desk takes single documents only.
QString onlySingleDocuments(const Pokl& desk);
/// Refuses such a document when the desk is kept in a foreign currency.
void requireLinesInCrowns(const Pokl& desk);

inline constexpr char kindNotOffered[] =
    "Nastavení firmy mezitím změnil jiný uživatel, tento typ dokladu již není povolen.";
/// Refuses a new split document while the company does not allow later splitting, and a run while it does: another
/// station may have changed the setting while the form that offered the kind was open.
void requireKindAllowed(Books& books, bool isSplit);

/// The row number that the desk's next receipt, or next expense, gets.
int nextRowNumber(const Pokl& desk, bool isExpense);
/// Moves the desk's counters past the numbers that its rows of the fiscal year already hold, in each series, where a
/// row holds the counter's own number: a folder put back from an older backup, or a branch's desk taken over by a
/// merge, can keep rows numbered beyond its counter.
void passStoredRows(Books& books, Pokl& desk);

/// A document as a new, unposted row of that desk: with its account, centre and currency, and with the whole amount as
/// its remainder. On a CZK desk the currency amounts repeat the CZK ones. Only a tax document keeps its VAT split.
Pokladna asRowOf(const Pokl& desk, Pokladna document);

/// Moves the desk's balance and counter past a row that another installation or program numbered and stored: the
/// balance after it, and the number after its own. As with every row, one without any amount counts among the receipts.
void followRow(Pokl& desk, const Pokladna& row);
/// Refuses a row after which the desk's balance in its currency is below zero, as the entry form refuses to store such
/// a document; `origin` names the file and record that gave it.
void requireBalanceNotBelowZero(const Pokl& desk, const QString& origin);

/// Refuses a row that would be posted to a cash account, or with `postsVat` whose VAT the desk's settings would post to
/// an account, that the chart lacks, or with the row's centre where such an account takes centres and the list of
/// centres lacks it, as the posting of a document typed in would be refused: for a row whose lines are written unseen.
void requirePostingAccounts(Books& books, const Pokl& desk, const Pokladna& row, bool postsVat);

/// Refuses a centre that a line on `account` would keep in the journal while the list of centres lacks it, as the
/// posting editor refuses it; `origin` names the file and record, or the settings, that gave it. Centre 0 passes.
void requireKnownCentre(Books& books, int account, int centre, const QString& origin);

/// Refuses a tax document whose kind the list of tax-document kinds lacks, as the entry form refuses it: the VAT return
/// would not know where its VAT belongs. For a row that another program gives posted, whose VAT is journalled unseen.
/// `origin` names the file and record, or the settings, that gave the kind.
void requireKnownTaxKind(Books& books, const Pokladna& row, const QString& origin);
/// Refuses such a tax document whose bases and VAT do not make up its amount, within the entry form's crown.
void requireBalancedTaxDocument(Books& books, const Pokladna& row, const QString& origin);
/// Refuses a tax document of a company that is no VAT payer, as the entry form does not store one: its VAT would be
/// journalled and listed for a return that the company does not file.
void requireVatPayerFor(Books& books, const Pokladna& row, const QString& origin);

/// Stores such a row under a new ID and the user's number, and leaves the desk alone.
Pokladna appendRow(Books& books, Pokladna row, const posting::PostingLocks& locks);

/// The row writer: stores an unposted document under the next number of its desk `oznpo`, and moves the desk's balance
/// and counter. The caller gives period, date, kind, texts and the amounts; for a foreign-currency desk also those in
/// the currency, and the rate. Refuses while another station holds the desk.
Pokladna vstpoklp(Books& books, const Pokladna& document, const posting::PostingLocks& locks);

/// What the rows of a bulk payment or a summary expense share: the desk, period, date and description of `document`,
/// and the number that the first of them will get. Call it in the transaction that stores them.
Pokladna firstRowOfRun(Books& books, const Pokladna& document, bool isExpense);

} // namespace obrix::cash
