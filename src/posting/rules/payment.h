#pragma once

#include "posting/rules/book.h"
#include "posting/rules/vat_split.h"

namespace obrix::posting {

/// A cash document or a bank item, as the rules that serve both see it. Amounts are positive for a receipt.
struct Payment {
    /// The row need not be stored yet.
    static Payment of(const Pokladna& document);
    static Payment of(const Platby& item);

    Book book = Book::Cash;
    RecordNumber recno = 0;
    QString id;
    /// The desk or the bank account.
    QString code;
    Period period;
    /// The row of the desk, or the line of the statement.
    qint64 number = 0;
    /// The line of a split cash document.
    int item = 0;
    qint64 symbol = 0;
    QDate date;
    /// The partner's name or the item's text, and a cash document's description.
    QString text, description;
    /// The other party's bank account.
    QString counterAccount;
    bool isReceipt = false;
    /// In CZK.
    Decimal amount;
    bool isForeign = false;
    QString currency;
    Decimal currencyAmount, rate;
    int centre = 0;
    /// Only a tax document has one.
    std::optional<VatSplit> vat;

    /// What posting and pairing change: the row's view `state()`.
    using State = PaymentState;
    State state;
};

/// "PP", "PV", "BP" or "BV".
QString documentType(const Payment& payment);

std::optional<Payment> findPayment(Books& books, Book book, const QString& id);
/// The payment as it is stored now.
Payment reread(Books& books, const Payment& payment);
/// Reads the payment again for a write, and refuses when another station has meanwhile posted or deleted any of it.
Payment rereadUnchanged(Books& books, const Payment& payment);
void storeState(Books& books, const Payment& payment);
/// The table that holds the payments of a book.
AnyTable& tableOf(Books& books, Book book);

/// A cash desk or a bank account: its register row's view `holding()`. The book is Cash or Bank.
std::optional<Holding> findHolding(Books& books, Book book, const QString& code);
/// Those of the book, in the order of their codes.
std::vector<Holding> holdingsOf(Books& books, Book book);

/// The accounts of a payment's desk or bank account, for the payment's direction.
struct PaymentAccounts {
    /// The cash or bank account itself, and its centre.
    int own = 0, centre = 0;
    int counter = 0;
    /// Takes what is unposted at a closing, and carries a pairing into a later period.
    int interim = 0;
    int outputVat1 = 0, outputVat2 = 0, inputVat1 = 0, inputVat2 = 0;
};

/// Refuses when the desk or the account is no longer in its register.
PaymentAccounts accountsOf(Books& books, const Payment& payment);
/// Those of the desk or account as read, for a receipt or an expense.
PaymentAccounts accountsOf(const Holding& holding, bool isReceipt);

} // namespace obrix::posting
