#pragma once

#include "invoices/rules/buffer.h"
#include "issuing/rules/issued_document.h"
#include "posting/rules/document_fault.h"

// Storing an issued goods invoice, debit or credit note: its copy, its counter, the texts last used, its pending row
// among the customers' unsaved invoices and, where the settings ask, that row's pre-posting. Every question is asked
// before the store, which then writes all of it in one transaction or nothing.

namespace obrix::issuing {

/// The sums of a document as the store counts them, in crowns, signed for a credit note, VAT rounded as set.
struct IssueAmounts {
    Decimal base0, base1, base2, vat1, vat2;
    /// The total in the document's currency.
    Decimal foreign;
    /// Revenue by account and centre, of items whose price-list entry names an account. The pre-posting lists them by
    /// account and then centre, whatever the order of the items.
    std::map<std::pair<int, int>, Decimal> revenue;
};

IssueAmounts amountsOf(Books& books, const IssuedDocument& document);

inline const QString rateMissing = QStringLiteral("Zadejte kurs měny.");
inline const QString pricesChanged = QStringLiteral(
    "Nastavení cen s DPH mezitím změnil jiný uživatel. Zkontrolujte doklad podle nového nastavení a uložte jej znovu.");

/// The boxes of the entry form that a refusal sends the focus back to.
/// `Rate` is an item's VAT rate, `CurrencyRate` the rate of the document's currency.
enum class IssueBox { Stay, Supply, Sending, Rate, CurrencyRate };

/// Why a document may not be stored, and for a rate, the place of its item row.
struct IssueFault : posting::DocumentFault<IssueBox> {
    qsizetype item = -1;
};

/// A document in another currency needs its rate, or its amounts in crowns would all be nothing. The date of the
/// taxable supply gives the period, and the sending date the due date. A priced item needs a rate that the company
/// charges, since any other would count in a rate group of another percentage.
std::optional<IssueFault> issueFault(const Station& station, const IssuedDocument& document);
void checkIssue(const Station& station, const IssuedDocument& document);
/// Refuses a document whose form worked its rows out from prices with VAT, or without, while the settings now say the
/// other, and a row of it is counted otherwise under the one than under the other: the store would count the same
/// prices otherwise than the form and its print showed them.
void requirePricesAsShown(Books& books, const IssuedDocument& document);

inline const QString roundingChanged = QStringLiteral("Zaokrouhlení faktur mezitím změnil jiný uživatel. Zkontrolujte "
                                                      "doklad podle nového nastavení a uložte jej znovu.");

/// Refuses a document whose form took the decimals of the amount, or the rounding of the VAT, otherwise than the
/// settings now give them, when the amount or the VAT would come out otherwise under the one than under the other: the
/// invoice printed from the form would ask the customer for another sum than the books keep.
void requireRoundingAsShown(Books& books, const IssuedDocument& document);

/// Refuses a document in a currency whose form worked its crowns out under units of the currency that the list no
/// longer quotes the rate for.
void requireUnitsAsShown(Books& books, const IssuedDocument& document);

inline const QString kindChanged = QStringLiteral(
    "Typ dokladu mezitím změnil jiný uživatel. Zkontrolujte doklad podle nového nastavení a uložte jej znovu.");

inline const QString kindGone = QStringLiteral(
    "Typ dokladu mezitím zrušil jiný uživatel. Zvolte druh dokladu znovu, zkontrolujte doklad a uložte jej.");

/// Refuses a document of a type that another station has since turned into another type of document, an invoice, a
/// debit or a credit note: its copy would name the new one while its amounts were signed for the old. A new document
/// of a type since deleted is refused too: it would enter the books under the goods invoices' invoice type and tax
/// kind, reverse charge and footer of the type still on it.
void requireKindAsShown(Books& books, const IssuedDocument& document);

inline const QString seriesChanged = QStringLiteral("Číslování typu dokladu mezitím změnil jiný uživatel. Doklad "
                                                    "dostal číslo podle nového nastavení, zkontrolujte jej a uložte "
                                                    "znovu.");

/// Refuses a new document numbered in one series while its type now numbers it in the other, its own or that of the
/// goods invoices, or is gone: the store would advance a counter that did not give the number, and the next document
/// of the other series would be given it again.
void requireSeriesAsNumbered(Books& books, const IssuedDocument& document);

/// What a store will write, worked out before any question, from the settings and types as they are now.
struct IssuePlan {
    Opisy copy;
    invoices::BufferedInvoice pending;
    /// The lines the settings propose when issued invoices are posted as they are stored; empty otherwise.
    posting::PrePosting proposal;
    bool posts = false;
    /// The user's type, 0 for the fixed kinds, and whether it counts its own series.
    int userType = 0;
    bool ownSeries = false;
    /// Whether the user's type is gone, so that a correction keeps the invoice type and centre its pending row has.
    bool typeGone = false;
    /// Whether the prepared items that the document's rows hold are marked invoiced by it, in a correction too.
    bool marksPrepared = false;
};

/// `corrected` is the copy that a correction rewrites: under a type since deleted, the plan keeps the invoice type,
/// tax kind and centre of that copy's pending row.
IssuePlan planIssue(Books& books, const IssuedDocument& document, const std::optional<Opisy>& corrected = {});

/// What a store wrote.
struct IssueOutcome {
    Opisy copy;
    /// The pending row as stored; none when a correction found no single row of its own.
    std::optional<Fakturyr> pending;
    /// Whether the document has a pending row for a correction to find: a proforma kept without one has none.
    bool seeksPending = true;
};

inline const QString pendingNotFound = QStringLiteral("Faktura nebyla nalezena mezi neuloženými.");

/// Stores a new document, or the correction of the copy `corrected` when the document is one. The plan's pending row
/// carries the user's answers: its text, and `muc` with the accepted lines when it is posted. A correction rewrites its
/// copy and, in the one pending row of the number, partner and sending date that copy had, what the document decides;
/// what the invoice ledger added there stays, its pre-posting too unless the settings post at issue or it no longer
/// carries the amount. Without exactly one such row a correction changes only the copy. A correction moves no counter
/// and writes no settings text. Either marks the prepared items that the document's rows hold when the plan says so.
IssueOutcome storeIssue(Books& books, const IssuedDocument& document, IssuePlan plan,
                        const std::optional<Opisy>& corrected = {});

} // namespace obrix::issuing
