#include "invoices/rules/posting_check.h"

#include "posting/rules/open_invoices.h"
#include <set>
#include <unordered_map>

namespace obrix::invoices {

namespace {

QString keyOf(Period period, const QString& type, const QString& kind, qint64 number)
{
    return QString("%1|%2|%3|%4").arg(period.number()).arg(type.trimmed(), kind.trimmed()).arg(number);
}

/// The accounts under test: the one typed, or those of the side's invoices followed by those of its types.
std::set<int> checkedAccounts(Books& books, const QString& side, int account)
{
    if (account != 0)
        return {account};
    std::set<int> accounts;
    books.faktury.where(posting::sideOf(side)).forEach([&](const Faktury& invoice) { accounts.insert(invoice.anufa); });
    const auto types = side == "D" ? Drufakt::Smefa == "D" : Drufakt::Smefa != "D";
    books.drufakt.where(types).forEach([&](const Drufakt& type) { accounts.insert(type.uctfa); });
    return accounts;
}

/// What the saldo account of an invoice should hold. An invoice carried over from last year was posted then, and an
/// advance invoice or one not yet posted has no line of its own; each of them expects only this year's payments.
SaldoMismatch expectedOf(const Faktury& invoice, const QString& type)
{
    const bool hasOwnLine = invoice.zbyfar.isZero() && invoice.zucfa && !invoice.zalohova;
    const Decimal own = hasOwnLine ? invoice.casfa : Decimal();
    const Decimal paid = (invoice.zbyfar.isZero() ? invoice.casfa : invoice.zbyfar) - invoice.zbyfa;
    const bool received = type == "FD";
    return {.obdobi = invoice.obdfa,
            .typ = type,
            .druh = invoice.drufa,
            .intcis = invoice.sbofa,
            .ucet = invoice.anufa,
            .md = received ? paid : own,
            .dal = received ? own : paid};
}

/// The document that a line counts for, with nothing expected of it: a payment's line counts for the invoice that it
/// settles. Each part of the key falls back to the line's own document where the counter document leaves it blank.
SaldoMismatch documentOf(const Hlaknif& line, const QString& type)
{
    const bool own = line.dtyp == type;
    return {.obdobi = own || line.sobdobi.isEmpty() ? line.dobdobi : line.sobdobi,
            .typ = own || line.styp.isEmpty() ? line.dtyp : line.styp,
            .druh = own || line.sdruh.isEmpty() ? line.ddruh : line.sdruh,
            .intcis = own || line.sintcis == 0 ? line.dintcis : line.sintcis,
            .ucet = line.ucet};
}

QString keyOf(const SaldoMismatch& row)
{
    return keyOf(row.obdobi, row.typ, row.druh, row.intcis);
}

} // namespace

std::vector<SaldoMismatch> saldoMismatches(Books& books, const QString& side, int account, const Progress& progress)
{
    const QString type = side == "D" ? "FD" : "FO";
    std::vector<SaldoMismatch> rows;
    std::unordered_map<QString, std::size_t> places;
    books.station.store.reading(books.folder, [&] {
        const std::set<int> accounts = checkedAccounts(books, side, account);
        auto invoices = posting::sideOf(side);
        if (account != 0)
            invoices = invoices && Faktury::Anufa == account;
        books.faktury.where(invoices)
            .orderBy(Faktury::Drufa, Faktury::Obdfa, Faktury::Sbofa)
            .forEach([&](const Faktury& invoice) {
                rows.push_back(expectedOf(invoice, type));
                places.try_emplace(keyOf(rows.back()), rows.size() - 1);
            });

        const auto lines =
            books.hlaknif.where(oneOf(Hlaknif::Ucet, {accounts.begin(), accounts.end()}) && !Hlaknif::Export);
        const qint64 total = lines.count();
        qint64 done = 0;
        lines.forEach([&](const Hlaknif& line) {
            const SaldoMismatch document = documentOf(line, type);
            auto [place, added] = places.try_emplace(keyOf(document), rows.size());
            if (added)
                rows.push_back(document);
            rows[place->second].umd += line.md;
            rows[place->second].udal += line.dal;
            progress(++done, total);
        });
    });
    std::erase_if(rows, [](const SaldoMismatch& row) { return row.md == row.umd && row.dal == row.udal; });
    std::ranges::stable_sort(rows, {}, &SaldoMismatch::ucet);
    return rows;
}

} // namespace obrix::invoices
