#include "posting/rules/periods.h"

namespace obrix::posting {

namespace {

Period entryPeriod(Period accounting, bool entryAhead, Period entry)
{
    return entryAhead ? std::max(accounting, entry) : accounting;
}

} // namespace

Period obd_pokl(Books& books, const QString& desk)
{
    const Dod company = books.dod.row();
    const auto row = company.dobdjp ? books.pokl.find(Pokl::Drupo == desk) : std::nullopt;
    return row && !row->obdjp.isEmpty() ? row->obdjp : company.dobdp;
}

Period obdobi_po_por(Books& books, const QString& desk)
{
    const Dod company = books.dod.row();
    const auto row = company.dobdjp ? books.pokl.find(Pokl::Drupo == desk) : std::nullopt;
    return entryPeriod(obd_pokl(books, desk), company.dpokl_por, row ? row->obdjp_por : company.dobdp_por);
}

Period obd_bank(Books& books, const QString& account)
{
    const Dod company = books.dod.row();
    const auto row = company.dobdjb ? books.uctyb.find(Uctyb::Druuc == account) : std::nullopt;
    return row && !row->obdjb.isEmpty() ? row->obdjb : company.dobdb;
}

Period obdobi_pl_por(Books& books, const QString& account)
{
    const Dod company = books.dod.row();
    const auto row = company.dobdjb ? books.uctyb.find(Uctyb::Druuc == account) : std::nullopt;
    return entryPeriod(obd_bank(books, account), company.dbank_por, row ? row->obdjb_por : company.dobdb_por);
}

Period accountingPeriod(Books& books, const Payment& payment)
{
    return payment.book == Book::Cash ? obd_pokl(books, payment.code) : obd_bank(books, payment.code);
}

Period deferredPeriod(Books& books, const Payment& payment)
{
    return std::max(accountingPeriod(books, payment), payment.period);
}

Period openPeriod(Books& books, const QString& side, const QString& type)
{
    const Dod company = books.dod.row();
    const Book book = bookOfSide(side);
    const bool perType = book == Book::Suppliers ? company.dobdjd : company.dobdjo;
    const auto row = perType ? books.drufakt.find(Drufakt::Drufa == type) : std::nullopt;
    return row && !row->obdjf.isEmpty() ? row->obdjf : openPeriodOf(book)(company);
}

bool periodsForbidPairing(const Dod& company, Book paymentBook, const Faktury& invoice)
{
    return company.dneparovat && openPeriodOf(paymentBook)(company) != openPeriodOf(bookOfSide(invoice.smefa))(company);
}

bool periodsForbidPairingByHand(const Dod& company, Book paymentBook, const Faktury& invoice)
{
    const bool isExempt = paymentBook == Book::Cash ? company.po_obd : company.pl_obd;
    return !isExempt && periodsForbidPairing(company, paymentBook, invoice);
}

} // namespace obrix::posting
