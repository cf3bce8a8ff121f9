/*
 * Puts invoices, cash documents and bank items straight into their tables, and fills what the
 * caller left blank from the company record and from the desk or account named. `useUsualSetting`
 * normally comes first, since it sets the open periods and creates the desk P1 and the account B1
 * that the others fall back on. Cash and bank rows move the balance of their desk or account in
 * the transaction that stores them. The readers at the end turn journal and ledger lines into
 * plain values to compare.
 */
#include "support/books/documents.h"

#include "framework/data/company_settings.h"
#include "framework/values/text.h"
#include "framework/values/unique_names.h"

namespace obrix::test {
namespace {

// Blank means equal to a default-constructed value, so a zero or an empty text given on purpose is
// replaced too: a rate of 0 becomes 1. `type_identity_t` keeps `usual` out of deduction, so a
// literal converts to the field's type.
template <class T>
void preset(T& field, const std::type_identity_t<T>& usual)
{
    if (field == T{})
        field = usual;
}

} // namespace

void useUsualSetting(Books& books, Period period)
{
    books.transaction([&] {
        books.dod.edit([&](Dod& company) {
            company.dobd = company.dobdp = company.dobdb = company.dobdd = company.dobdo = period;
            company.dsd1 = 14;
            company.dsd2 = 20;
            company.dcaza = company.dcazr = 1;
            company.ducz = 54800;
            company.ucetkr_v = 66300;
            company.ucetkr_n = 56300;
        });
        // Emptying the table first means that a second call leaves one desk again, with its
        // balances and counters back at their defaults.
        books.pokl.zap();
        books.pokl.append({.drupo = "P1",
                           .nazpo = "Pokladna",
                           .uctpo = 21100,
                           .ud1pop = 34310,
                           .ud2pop = 34320,
                           .ud1pov = 34310,
                           .ud2pov = 34320,
                           .prepop = 60200,
                           .prepov = 50100,
                           .stapop = 39510,
                           .stapov = 39520,
                           .menapo = "Kč",
                           .obdjp = period});
        books.uctyb.zap();
        books.uctyb.append({.druuc = "B1",
                            .nazuc = "Běžný účet",
                            .uctuc = 22100,
                            .ud1plp = 34310,
                            .ud2plp = 34320,
                            .ud1plv = 34310,
                            .ud2plv = 34320,
                            .preplp = 64800,
                            .preplv = 51800,
                            .staucm = 39530,
                            .staucd = 39540,
                            .menauc = "Kč",
                            .obdjb = period});
    });
    loadCompanySettings(books);
}

Faktury addInvoice(Books& books, Faktury invoice)
{
    // The side is settled first because the id, period, series, account and register number all
    // depend on it. Any side but "D" is handled as issued.
    preset(invoice.smefa, "O");
    const bool received = invoice.smefa == "D";
    const Dod company = books.dod.row();
    preset(invoice.id, invoice.smefa + uniqueName());
    preset(invoice.obdfa, received ? company.dobdd : company.dobdo);
    preset(invoice.drufa, received ? "DF" : "OF");
    // Numbers run separately for each side, across its series: after issued invoices 1 and 2 comes
    // 3, while the first received one gets 1.
    if (invoice.sbofa == 0)
        invoice.sbofa = books.faktury.where(Faktury::Smefa == invoice.smefa).max(Faktury::Sbofa).value_or(0) + 1;
    preset(invoice.anufa, received ? 32100 : 31100);
    // These dates build on each other: for 2012/03 the first is 1 March and the second 15 March.
    preset(invoice.prifa, invoice.obdfa.firstDay());
    preset(invoice.datfa, invoice.prifa.addDays(14));
    preset(invoice.zbyfa, invoice.casfa);
    preset(invoice.zbyfam, invoice.casmfa);
    preset(invoice.zbykfa, invoice.kursfa);
    return books.faktury.append(invoice);
}

Pokladna addCashDocument(Books& books, const Decimal& amount, Pokladna document)
{
    preset(document.oznpo, "P1");
    preset(document.id, "P" + uniqueName());
    preset(document.obdpo, books.dod.row().dobdp);
    preset(document.datpo, document.obdpo.firstDay());
    preset(document.typpo, "U");
    preset(document.kurspo, 1);
    (amount > 0 ? document.caspop : document.caspov) = amount.abs();
    preset(amount > 0 ? document.caspopm : document.caspovm, amount.abs());
    document.zbypo = amount;
    // Taken after the preset, so an amount in the desk's currency given by the caller also decides
    // this remainder.
    document.zbypom = document.caspopm - document.caspovm;

    // One transaction, as the row writer's, so that a snapshot never finds the desk moved without its document.
    return books.transaction([&] {
        books.pokl.edit(books.pokl.find(Pokl::Drupo == document.oznpo).value(), [&](Pokl& desk) {
            // With `cispo` set, both directions count in `cispop`; without it, payments have
            // `cispov` to themselves. A counter at 0 gives number 1 and moves on to 2.
            int& counter = desk.cispo || amount > 0 ? desk.cispop : desk.cispov;
            document.cvupo = std::max(counter, 1);
            counter = static_cast<int>(document.cvupo) + 1;
            document.anupo = desk.uctpo;
            document.cizmpo = desk.cizmpo;
            document.menapo = desk.menapo;
            // The document keeps the balance from before it: at 1000, a payment of 300 stores 1000
            // here and leaves the desk at 700.
            document.caspoz = std::exchange(desk.zustpo, desk.zustpo + amount);
            document.caspozm = std::exchange(desk.zustmpo, desk.zustmpo + document.zbypom);
        });
        // Appended after the edit, which fills in the number, account, currency and earlier
        // balances.
        return books.pokladna.append(document);
    });
}

Platby addBankItem(Books& books, const Decimal& amount, Platby item)
{
    preset(item.banpl, "B1");
    preset(item.id, "B" + uniqueName());
    preset(item.obdpl, books.dod.row().dobdb);
    preset(item.datpl, item.obdpl.firstDay());
    // One series serves all bank accounts, and starts at 1001 in an empty table.
    if (item.cvupl == 0)
        item.cvupl = books.platby.all().max(Platby::Cvupl).value_or(1000) + 1;
    preset(item.kurspl, 1);
    preset(item.casplm, amount);
    // `amount` replaces any `caspl` the caller gave, while a given `casplm` is kept, so the two
    // can differ for a foreign currency.
    item.caspl = item.zbypl = amount;
    item.zbyplm = item.casplm;

    return books.transaction([&] {
        books.uctyb.edit(books.uctyb.find(Uctyb::Druuc == item.banpl).value(), [&](Uctyb& bank) {
            item.anupl = bank.uctuc;
            item.cizmpl = bank.cizmuc;
            item.menapl = bank.menauc;
            bank.zustuc += amount;
            bank.zustmuc += item.casplm;
        });
        return books.platby.append(item);
    });
}

void addCashSaleLines(Books& books, int count)
{
    books.transaction([&] {
        // Two lines in a row share a document: 4 and 5 both belong to "P2" with number 3. An odd
        // `count` leaves the last document with its debit line alone.
        for (int line = 0; line < count; ++line)
            books.hlaknif.append({.obdobi = {2012, line % 12 + 1},
                                  .ucet = line % 2 ? 60200 : 21100,
                                  .md = line % 2 ? Decimal() : Decimal(100),
                                  .dal = line % 2 ? Decimal(100) : Decimal(),
                                  .pozn = "Tržba",
                                  .dtyp = "PP",
                                  .ddruh = "P1",
                                  .dintcis = line / 2 + 1,
                                  .did = "P" + QString::number(line / 2)});
    });
}

QStringList journalOf(Books& books, const Where<Hlaknif>& which)
{
    QStringList lines;
    books.hlaknif.where(which).forEach([&](const Hlaknif& line) {
        // Leading zeros bring the account to `cfpau` + 3 digits: with `cfpau` at 2, 2200 reads
        // 02200.
        QString text = line.obdobi.toString() + u' ' + zeroFilled(line.ucet, books.station.cfpau + 3);
        if (!line.md.isZero())
            text += " MD " + line.md.toString(2);
        if (!line.dal.isZero())
            text += " DAL " + line.dal.toString(2);
        lines.push_back(text);
    });
    return lines;
}

std::map<int, Decimal> balancesOf(Books& books)
{
    std::map<int, Decimal> balances;
    const auto add = [&](const auto& line) { balances[line.ucet] += line.md - line.dal; };
    books.hlaknif.all().forEach(add);
    books.kniha.all().forEach(add);
    // Done after both tables are added up, because an account can return to zero: 36000 debited
    // and later credited on 31100 leaves no entry.
    std::erase_if(balances, [](const auto& balance) { return balance.second.isZero(); });
    return balances;
}

} // namespace obrix::test
