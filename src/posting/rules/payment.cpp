#include "posting/rules/payment.h"

#include "framework/values/errors.h"

namespace obrix::posting {

namespace {

auto stateFields(Pokladna& row)
{
    return std::tie(row.zbypo, row.zbypom, row.zrupo, row.anupo, row.stapo, row.fakpo, row.drfpo, row.fobdpo);
}

auto stateFields(Platby& row)
{
    return std::tie(row.zbypl, row.zbyplm, row.zrupl, row.anupl, row.stapl, row.fakpl, row.drfpl, row.fobdpl);
}

template <class Row>
Payment::State stateOf(Row row)
{
    return std::apply([](const auto&... fields) { return Payment::State{fields...}; }, stateFields(row));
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
    const Decimal amount = document.caspop - document.caspov;
    return {
        .book = Book::Cash,
        .recno = document.recno,
        .id = document.id,
        .code = document.oznpo,
        .period = document.obdpo,
        .number = document.cvupo,
        .item = document.dpor,
        .symbol = document.cispo,
        .date = document.datpo,
        .text = document.nazpo,
        .description = document.naz2po,
        .counterAccount = "Hotově",
        .isReceipt = !document.caspop.isZero(),
        .amount = amount,
        .isForeign = document.cizmpo,
        .currency = document.menapo,
        .currencyAmount = document.cizmpo ? document.caspopm - document.caspovm : amount,
        .rate = document.kurspo,
        .centre = document.strpo,
        .vat = document.typpo == "D" ? std::optional(vatSplitOf(document)) : std::nullopt,
        .state = stateOf(document),
    };
}

Payment Payment::of(const Platby& item)
{
    return {
        .book = Book::Bank,
        .recno = item.recno,
        .id = item.id,
        .code = item.banpl,
        .period = item.obdpl,
        .number = item.cvupl,
        .symbol = item.cispl,
        .date = item.datpl,
        .text = item.adrpl,
        .counterAccount = item.uctpl,
        .isReceipt = item.caspl > 0,
        .amount = item.caspl,
        .isForeign = item.cizmpl,
        .currency = item.menapl,
        .currencyAmount = item.cizmpl ? item.casplm : item.caspl,
        .rate = item.kurspl,
        .centre = item.strpl,
        .vat = item.typpl == "D" ? std::optional(vatSplitOf(item)) : std::nullopt,
        .state = stateOf(item),
    };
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

Payment rereadUnchanged(Books& books, const Payment& payment)
{
    const Payment now = reread(books, payment);
    const bool deleted = payment.book == Book::Cash ? books.pokladna.read(payment.recno).deleted
                                                    : books.platby.read(payment.recno).deleted;
    if (deleted || now.id != payment.id || now.state.isPosted || now.state.remainder != payment.state.remainder ||
        now.state.account != payment.state.account)
        throw Refusal("Doklad mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
    return now;
}

void storeState(Books& books, const Payment& payment)
{
    const auto write = [&state = payment.state](auto& row) {
        stateFields(row) = std::tie(state.remainder, state.currencyRemainder, state.isPosted, state.account,
                                    state.passedClosing, state.invoiceNumber, state.invoiceType, state.invoicePeriod);
    };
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
    return books.faktury;
}

PaymentAccounts accountsOf(Books& books, const Payment& payment)
{
    const bool in = payment.isReceipt;
    if (payment.book == Book::Cash) {
        const auto desk = books.pokl.find(Pokl::Drupo == payment.code);
        if (!desk)
            throw Refusal("Nenašel jsem pokladnu v souboru POKL.", Refusal::Style::Stop);
        return {desk->uctpo,
                desk->strpo,
                in ? desk->prepop : desk->prepov,
                in ? desk->stapop : desk->stapov,
                desk->ud1pop,
                desk->ud2pop,
                desk->ud1pov,
                desk->ud2pov};
    }
    const auto bank = books.uctyb.find(Uctyb::Druuc == payment.code);
    if (!bank)
        throw Refusal("Neznámá banka " + payment.code + ".", Refusal::Style::Stop);
    return {bank->uctuc,
            bank->struc,
            in ? bank->preplp : bank->preplv,
            in ? bank->staucm : bank->staucd,
            bank->ud1plp,
            bank->ud2plp,
            bank->ud1plv,
            bank->ud2plv};
}

} // namespace obrix::posting
