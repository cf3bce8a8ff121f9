/*
 * Builds two lists from open invoices: a cash forecast with running totals, and what is left to
 * order of suppliers' invoices. The forecast first gathers its rows, balances before invoices, and
 * then totals them in that order. Both walk the invoices by due date.
 */
#include "invoices/rules/payment_balance.h"

#include "posting/rules/partial_orders.h"

#include <map>

namespace obrix::invoices {

std::vector<BalanceRow> paymentBalance(Books& books, const QDate& balancesAt, const QDate& from, const QDate& to)
{
    std::vector<BalanceRow> rows;
    if (books.pokl.all().exists())
        rows.push_back({.popis = "Zůstatek v pokladně k",
                        .druh = "P",
                        .dat = balancesAt,
                        .pocatek = books.pokl.all().sum(Pokl::Zustpo)});
    if (books.uctyb.all().exists())
        rows.push_back({.popis = "Zůstatek v bance k",
                        .druh = "B",
                        .dat = balancesAt,
                        .pocatek = books.uctyb.all().sum(Uctyb::Zustuc)});

    // Holds the index of each date's row. An index stays valid while the vector grows, where a
    // reference might not.
    std::map<QDate, std::size_t> places;
    books.faktury.where(!Faktury::Zrufa && between(Faktury::Datfa, from, to))
        .orderBy(Faktury::Datfa)
        .forEach([&](const Faktury& invoice) {
            const bool due = invoice.datfa <= balancesAt;
            // An invoice due on balancesAt itself still joins the shared row.
            const QDate date = due ? balancesAt : invoice.datfa;
            const auto [place, added] = places.try_emplace(date, rows.size());
            if (added)
                rows.push_back({.popis = due ? "Splatné faktury do" : "Splatné faktury", .druh = "F", .dat = date});
            (invoice.smefa == "D" ? rows[place->second].vydej : rows[place->second].prijem) += invoice.zbyfa;
        });

    Decimal total;
    // With 100 in cash and 400 in the bank the total reaches 500; a row with 300 coming in and 50
    // going out then opens at 500 and closes at 750.
    for (BalanceRow& row : rows) {
        if (row.druh == "F") {
            row.pocatek = total;
            total += row.prijem - row.vydej;
        } else {
            total += row.pocatek;
        }
        row.konec = total;
    }
    return rows;
}

UnpaidList invoicesForPaymentOrders(Books& books)
{
    UnpaidList list{.layout = "r1faktw", .nadpis = "Dodavatelské faktury pro příkazy k úhradě"};
    int number = 0;
    books.faktury.where(Faktury::Smefa == "D" && !Faktury::Plcfa && Faktury::Zbyfa != Decimal())
        .orderBy(Faktury::Datfa)
        .forEach([&](Faktury invoice) {
            const Decimal rest =
                posting::restToOrder(invoice.casfa, invoice.zbyfa, invoice.cplfa, invoice.splfa, invoice.zplfa);
            if (!posting::leftToOrder(rest, invoice.zbyfa))
                return;
            // Replaced only after the test above, which needs the unpaid amount as stored. The
            // invoice is a copy, so the change reaches the list alone.
            invoice.zbyfa = rest;
            list.rows.push_back({invoice, ++number});
        });
    return list;
}

} // namespace obrix::invoices
