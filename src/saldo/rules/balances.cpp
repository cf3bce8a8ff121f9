/*
 * Builds the rows, layout name and heading of the saldo reports from the invoice register and
 * writes nothing back. saldoBalances takes its source rows, drops those that the conditions leave
 * out, then either sums them into groups or lists them one by one, as the kind asks.
 * foreignOpenItems filters the register by itself and adds a currency rate to its rows; the two
 * share only the konto text, by which both order their items.
 */
#include "saldo/rules/balances.h"

#include "framework/values/text.h"
#include "posting/rules/invoice_lists.h"
#include "posting/rules/open_invoices.h"
#include "saldo/rules/balances.table.h"

#include <map>

namespace obrix::saldo {

namespace {

/// The source rows: the remainders carried into the fiscal year, or those open now or at the end of a period.
std::optional<std::vector<Faktury>> sourceRows(Books& books, const BalanceConditions& chosen)
{
    // Without atPeriodEnd an empty period is passed, so that a period left in the conditions has
    // no effect.
    if (!chosen.yearStart)
        return posting::openInvoices(books, "", chosen.atPeriodEnd ? chosen.period : Period());
    std::vector<Faktury> rows;
    books.faktury.all().forEach([&](Faktury invoice) {
        if (invoice.zbyfar == 0 && (invoice.zbyfarm == 0 || !invoice.cizmfa))
            return;
        // The carried remainders take the place of the present ones and the settled flag is
        // cleared. Otherwise selected() would drop an invoice that was open at the start of the
        // year and has been paid since. Only the copy changes.
        invoice.zrufa = false;
        invoice.zbyfa = invoice.zbyfar;
        invoice.zbyfam = invoice.zbyfarm;
        rows.push_back(std::move(invoice));
    });
    return rows;
}

bool selected(const BalanceConditions& chosen, const Faktury& invoice)
{
    if (invoice.zrufa || invoice.zbyfa == 0)
        return false;
    if ((chosen.sides == 2 && invoice.smefa != "D") || (chosen.sides == 3 && invoice.smefa == "D"))
        return false;
    return chosen.advances || !invoice.zalohova;
}

QString headingOf(Books& books, const BalanceConditions& chosen)
{
    // The start of the year wins over the end of a period, in the same order as in sourceRows, so
    // the heading matches the rows.
    if (chosen.yearStart)
        return "Stav k počátku období " + books.station.urok1.toString();
    if (!chosen.atPeriodEnd || chosen.period.isEmpty())
        return "Aktuální stav";
    return "Stav ke konci období: " + chosen.period.toString();
}

QString typeName(Books& books, const QString& type)
{
    // A type that is not in the list gives an empty name and its row stays in the report.
    return books.drufakt.find(Drufakt::Drufa == type).value_or(Drufakt{}).nazfa;
}

QString accountName(Books& books, qint64 account)
{
    return books.anucty.find(Anucty::Aucet == account).value_or(Anucty{}).anazev;
}

/// Sums by advance flag, side and type, and with `byAccount` by the saldo account too.
template <class Row>
std::vector<Row> sums(Books& books, const std::vector<Faktury>& invoices, bool byAccount)
{
    using Key = std::tuple<bool, QString, QString, qint64>;
    // The types in Czech order: a type ČF comes between CF and DF.
    std::map<Key, Row, CzechTupleLess> groups;
    for (const Faktury& invoice : invoices) {
        // Without byAccount the account in the key is 0, so invoices of one type fall into one
        // group whatever their accounts.
        const Key key{invoice.zalohova, invoice.smefa, invoice.drufa, byAccount ? invoice.anufa : 0};
        Row& row = groups[key];
        row.zalohova = invoice.zalohova;
        row.smefa = invoice.smefa;
        row.drufa = invoice.drufa;
        // Each invoice overwrites the date, so a group ends with that of its last invoice in
        // source order.
        row.datum = invoice.prifa;
        row.zbyfa += invoice.zbyfa;
        ++row.pocet;
    }
    std::vector<Row> rows;
    for (auto& [key, row] : groups) {
        row.dru_naz = typeName(books, row.drufa);
        // Compiled only for a row type with an anufa field, which lets one template serve both
        // kinds of sums.
        if constexpr (requires { row.anufa; }) {
            row.anufa = std::get<3>(key);
            row.uct_naz = accountName(books, row.anufa);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QString kontoOf(const Station& station, const Faktury& invoice, bool withCentre)
{
    const int width = static_cast<int>(station.cfpic.size());
    // The zeros make the text sort as the numbers do. With a cfpic of six characters, account
    // 32110 and centre 5 give " 032110/  5", or "N032110/  5" while zucfa is not set. A space
    // sorts before "N", so within a side the invoices with zucfa come first.
    QString konto = (invoice.zucfa ? " " : "N") + QString::number(invoice.anufa).rightJustified(width, '0');
    if (withCentre)
        konto += "/" + QString::number(invoice.strfa).rightJustified(3, ' ');
    return konto;
}

std::vector<SaldoItem> items(Books& books, const std::vector<std::pair<Faktury, int>>& invoices, bool withCentre)
{
    std::vector<SaldoItem> rows;
    for (const auto& [invoice, place] : invoices) {
        SaldoItem row;
        copyFields(invoice, row);
        row.konto = kontoOf(books.station, invoice, withCentre);
        row.recn = place;
        rows.push_back(std::move(row));
    }
    // The place is different for each row, so it settles the order among items with the same
    // konto.
    std::ranges::sort(rows, [](const SaldoItem& a, const SaldoItem& b) {
        return std::tie(a.zalohova, a.smefa, a.konto, a.recn) < std::tie(b.zalohova, b.smefa, b.konto, b.recn);
    });
    return rows;
}

} // namespace

std::optional<Balances> saldoBalances(Books& books, const BalanceConditions& chosen)
{
    const auto source = sourceRows(books, chosen);
    if (!source)
        return std::nullopt;
    std::vector<Faktury> invoices;
    std::vector<std::pair<Faktury, int>> placed;
    // The place counts from 1 over all source rows, those passed over too, so the numbers in the
    // report can have gaps.
    for (int place = 0; place < static_cast<int>(source->size()); ++place)
        if (const Faktury& invoice = (*source)[place]; selected(chosen, invoice)) {
            invoices.push_back(invoice);
            placed.emplace_back(invoice, place + 1);
        }

    Balances balances{.nadpis = headingOf(books, chosen)};
    // Any kind other than 2, 3 and 4 is summed by type. Kinds 3 and 4 share a layout and differ
    // only in whether the konto carries the centre.
    switch (chosen.kind) {
    case 2:
        balances.rows = Dataset::of(sums<SaldoByAccount>(books, invoices, true));
        balances.layout = "r0faktsu";
        break;
    case 3:
    case 4:
        balances.rows = Dataset::of(items(books, placed, chosen.kind == 4));
        balances.layout = "r0faks2w";
        break;
    default:
        balances.rows = Dataset::of(sums<SaldoByType>(books, invoices, false));
        balances.layout = "r0faktsw";
    }
    return balances;
}

} // namespace obrix::saldo

namespace obrix::saldo {

Dataset foreignOpenItems(Books& books, const ForeignConditions& chosen)
{
    const posting::Wanted types{true, chosen.types};
    std::vector<ForeignOpenItem> rows;
    books.faktury.where(Faktury::Cizmfa && !Faktury::Zrufa && Faktury::Zbyfa != 0).forEach([&](const Faktury& invoice) {
        if (!chosen.periods.admits(invoice.obdfa) || (chosen.sides == 2 && invoice.smefa != "D") ||
            (chosen.sides == 3 && invoice.smefa == "D"))
            return;
        if (!types.listsType(invoice.drufa))
            return;
        ForeignOpenItem row;
        copyFields(invoice, row);
        row.konto = kontoOf(books.station, invoice, true);
        // Here recn is the record number in the register, not a place in the list as in items().
        row.recn = static_cast<int>(invoice.recno);
        const Meny currency = books.meny.find(Meny::Mena == invoice.menafa).value_or(Meny{});
        row.kurs = currency.kurs;
        row.mnozst = currency.mnozst;
        rows.push_back(std::move(row));
    });
    std::ranges::sort(rows, [](const ForeignOpenItem& a, const ForeignOpenItem& b) {
        return std::tie(a.smefa, a.konto, a.recn) < std::tie(b.smefa, b.konto, b.recn);
    });
    return Dataset::of(std::move(rows));
}

} // namespace obrix::saldo
