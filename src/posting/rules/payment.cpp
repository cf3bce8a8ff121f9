/*
 * Turns cash documents and bank items into one signed `Payment`, so that the rules for both need
 * not know which table a row came from. A payment is built by `of`, which adds what is peculiar to
 * its book to the fields that `commonOf` fills. Later calls go back to the row through the book
 * and the record number: `rereadUnchanged` checks it before a write, and `storeState` writes back
 * the state alone. The desk or bank account is found by the payment's code and supplies the
 * accounts for its direction.
 */
#include "posting/rules/payment.h"

#include "framework/values/errors.h"

namespace obrix::posting {

namespace {

/// What a cash document and a bank item record alike.
template <class Row>
Payment commonOf(const Row& row, Book book)
{
    const auto movement = row.movement();
    return {
        .book = book,
        .recno = row.recno,
        .id = movement.id,
        .code = movement.code,
        .period = movement.period,
        .symbol = movement.symbol,
        .date = movement.date,
        .text = movement.text,
        .isForeign = movement.foreign,
        .currency = movement.currency,
        .rate = movement.rate,
        .centre = movement.centre,
        .vat = movement.kind == "D" ? std::optional<VatSplit>(row.vat()) : std::nullopt,
        .state = row.state(),
    };
}

template <class Register>
std::optional<Holding> holdingIn(const Table<Register>& table, const Where<Register>& which)
{
    const auto row = table.find(which);
    return row ? std::optional<Holding>(row->holding()) : std::nullopt;
}

template <class Register>
std::vector<Holding> holdingsIn(const Table<Register>& table, Column<Register, QString> code)
{
    std::vector<Holding> holdings;
    for (const Register& row : table.all().orderBy(code).rows())
        holdings.push_back(row.holding());
    return holdings;
}

template <class Row>
std::optional<Payment> findIn(const Table<Row>& table, const QString& id)
{
    const auto row = table.find(Row::Id == id);
    return row ? std::optional(Payment::of(*row)) : std::nullopt;
}

} // namespace

Payment Payment::of(const Pokladna& document)
{
    Payment payment = commonOf(document, Book::Cash);
    payment.number = document.cvupo;
    payment.item = document.dpor;
    payment.description = document.naz2po;
    payment.counterAccount = "Hotově";
    // Any amount received makes the document a receipt; with 0 received and 250 paid out, it is an
    // expense of -250.
    payment.isReceipt = !document.caspop.isZero();
    payment.amount = document.caspop - document.caspov;
    // A CZK document gets the crown amount here too, so that callers can read `currencyAmount`
    // without asking about the currency.
    payment.currencyAmount = document.cizmpo ? document.caspopm - document.caspovm : payment.amount;
    return payment;
}

Payment Payment::of(const Platby& item)
{
    Payment payment = commonOf(item, Book::Bank);
    payment.number = item.cvupl;
    payment.counterAccount = item.uctpl;
    // The sign alone gives the direction, so an item of zero counts as an expense.
    payment.isReceipt = item.caspl > 0;
    payment.amount = item.caspl;
    payment.currencyAmount = item.cizmpl ? item.casplm : item.caspl;
    return payment;
}

QString documentType(const Payment& payment)
{
    return letterOf(payment.book) + (payment.isReceipt ? "P" : "V");
}

std::optional<Payment> findPayment(Books& books, Book book, const QString& id)
{
    return book == Book::Cash ? findIn(books.pokladna, id) : findIn(books.platby, id);
}

Payment reread(Books& books, const Payment& payment)
{
    return payment.book == Book::Cash ? Payment::of(books.pokladna.read(payment.recno))
                                      : Payment::of(books.platby.read(payment.recno));
}

// The caller should go on with the returned payment: changes that are not compared here, such as a
// new text, pass the check and show up only in it.
Payment rereadUnchanged(Books& books, const Payment& payment)
{
    const Payment now = reread(books, payment);
    // `Payment` carries no deletion mark, so the row itself is asked for it.
    const bool deleted = payment.book == Book::Cash ? books.pokladna.read(payment.recno).deleted
                                                    : books.platby.read(payment.recno).deleted;
    // The record number only leads to a row, so the ID confirms that it still holds the same
    // document. A remainder that went from 500 to 300 meanwhile has to stop the write, or the old
    // state would bring the 500 back.
    if (deleted || now.id != payment.id || now.state.isPosted || now.state.remainder != payment.state.remainder ||
        now.state.account != payment.state.account)
        throw Refusal("Doklad mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
    return now;
}

// Compares nothing with the stored row, so a state worked out from an old reading would overwrite
// a newer one; `rereadUnchanged` has to come first. Other changed fields of the payment are not
// written.
void storeState(Books& books, const Payment& payment)
{
    const auto write = [&state = payment.state](auto& row) { row.state() = state; };
    if (payment.book == Book::Cash)
        books.pokladna.edit(payment.recno, write);
    else
        books.platby.edit(payment.recno, write);
}

AnyTable& tableOf(Books& books, Book book)
{
    if (book == Book::Cash)
        return books.pokladna;
    if (book == Book::Bank)
        return books.platby;
    // Any book but cash and bank ends up at the invoices.
    return books.faktury;
}

std::optional<Holding> findHolding(Books& books, Book book, const QString& code)
{
    return book == Book::Cash ? holdingIn(books.pokl, Pokl::Drupo == code)
                              : holdingIn(books.uctyb, Uctyb::Druuc == code);
}

std::vector<Holding> holdingsOf(Books& books, Book book)
{
    return book == Book::Cash ? holdingsIn(books.pokl, Pokl::Drupo) : holdingsIn(books.uctyb, Uctyb::Druuc);
}

PaymentAccounts accountsOf(Books& books, const Payment& payment)
{
    const auto holding = findHolding(books, payment.book, payment.code);
    if (!holding)
        throw Refusal(payment.book == Book::Cash ? "Nenašel jsem pokladnu v souboru POKL."
                                                 : "Neznámá banka " + payment.code + ".",
                      Refusal::Style::Stop);
    return accountsOf(*holding, payment.isReceipt);
}

PaymentAccounts accountsOf(const Holding& holding, bool isReceipt)
{
    // The counter and interim accounts follow the direction, while both sets of VAT accounts are
    // given for either one.
    return {.own = holding.account,
            .centre = holding.centre,
            .counter = isReceipt ? holding.receiptCounter : holding.expenseCounter,
            .interim = isReceipt ? holding.receiptInterim : holding.expenseInterim,
            .outputVat1 = holding.receiptVat1,
            .outputVat2 = holding.receiptVat2,
            .inputVat1 = holding.expenseVat1,
            .inputVat2 = holding.expenseVat2};
}

} // namespace obrix::posting
