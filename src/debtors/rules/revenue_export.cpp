/*
 * Takes the chosen invoices from the register in one pass and adds the journal's revenue to them
 * in a second, so that the journal is not searched once for every invoice. A map from an invoice's
 * key to its index among the rows links the two passes. The export then reduces the finished rows
 * to a fixed list of columns.
 */
#include "debtors/rules/revenue_export.h"

#include "framework/values/projection.h"
#include "posting/rules/invoice_lists.h"

#include <map>

namespace obrix::debtors {

namespace {

using InvoiceKey = std::tuple<QString, qint64, int>;

InvoiceKey keyOf(const Faktury& invoice)
{
    return {invoice.drufa.trimmed(), invoice.sbofa, invoice.obdfa.number()};
}

} // namespace

std::vector<RevenueInvoice> centreRevenue(Books& books, int centre, const QDate& from, const QDate& to)
{
    std::vector<RevenueInvoice> rows;
    std::map<InvoiceKey, std::size_t> places;
    books.faktury
        .where(Faktury::Strfa == centre && Faktury::Smefa == "O" &&
               (between(Faktury::Prifa, from, to) || between(Faktury::Zplfa, from, to) || !Faktury::Zrufa))
        .forEach([&](const Faktury& invoice) {
            // The index is taken before the row is appended. Of two invoices with one key, the
            // first gets the place and all the revenue.
            places.try_emplace(keyOf(invoice), rows.size());
            rows.push_back({invoice});
        });
    if (rows.empty())
        return rows;
    // With a width of 10000, for example, the accounts run from 60000 to 69999.
    const qint64 classWidth = books.station.cfktr;
    books.hlaknif.where(Hlaknif::Dtyp == "FO" && between(Hlaknif::Ucet, 6 * classWidth, 7 * classWidth - 1))
        .forEach([&](const Hlaknif& line) {
            const auto place = places.find({line.ddruh.trimmed(), line.dintcis, line.dobdobi.number()});
            if (place != places.end())
                rows[place->second].vynos += line.dal - line.md;
        });
    return rows;
}

Dataset revenueExport(const std::vector<RevenueInvoice>& rows)
{
    using Row = RevenueInvoice;
    return projection(posting::withInvoice<Row>(rows, {{"vynos", &Row::vynos}}),
                      {"obdfa", "drufa", "sbofa", "prifa", "cisfa", "casfa", "zbyfa", "vynos", "casfa0", "casfa1",
                       "casfa2", "ad1fa", "ad2fa", "zpufa", "ozbfa", "cvufa", "zplfa", "pcafa"});
}

} // namespace obrix::debtors
