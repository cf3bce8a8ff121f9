#include "debtors/rules/packaging_deposits.h"

#include "framework/values/projection.h"
#include "masterdata/rules/previous_years.h"
#include "posting/rules/invoice_lists.h"
#include "posting/rules/open_invoices.h"

#include <map>
#include <set>

namespace obrix::debtors {

namespace {

/// Whether a line's account is the one asked, as synthetic or analytic.
bool onAccount(qint64 ucet, qint64 divisor, qint64 wanted)
{
    return ucet / divisor == wanted;
}

/// The lines of the account asked, found by the index on the account.
Where<Hlaknif> onAccountLines(qint64 divisor, qint64 wanted)
{
    return between(Hlaknif::Ucet, int(wanted * divisor), int(wanted * divisor + divisor - 1));
}

QString depositKey(const QString& drufa, qint64 sbofa)
{
    return "FO-" + drufa.trimmed() + "/" + QString::number(sbofa) + "/";
}

/// The year in which the fiscal year holding the period begins, the year by which earlier folders are listed: a year
/// from July to June holds its May in the year before.
int fiscalYearOf(Period period, Period firstMonth)
{
    return period.isCalendarMonth() && period.month() < firstMonth.month() ? period.year() - 1 : period.year();
}

/// The deposits of one earlier year by the places of their invoices, from its journal, which is only read. Throws
/// when it cannot be read.
std::map<std::size_t, Decimal> earlierYear(Books& books, int year, const QString& folder, qint64 divisor, qint64 wanted,
                                           const std::vector<DepositInvoice>& rows, Period firstMonth)
{
    std::map<std::size_t, Decimal> sums;
    std::map<QString, std::vector<std::size_t>> keys;
    for (std::size_t place = 0; place < rows.size(); ++place)
        if (fiscalYearOf(rows[place].invoice.obdfa, firstMonth) == year)
            keys[depositKey(rows[place].invoice.drufa, rows[place].invoice.sbofa)].push_back(place);
    if (keys.empty())
        return sums;
    Books other(books.zq, folder, Access::ReadOnly);
    masterdata::requireSameFirm(books, other);
    other.open(other.hlaknif);
    const bool typed = other.hlaknif.hasField(u"DTYP");
    other.hlaknif.where(onAccountLines(divisor, wanted)).forEach([&](const Hlaknif& line) {
        if (!onAccount(line.ucet, divisor, wanted))
            return;
        const QString key = depositKeyOfLine(typed ? line.dtyp : QString(), line.ddruh, line.dintcis, line.pozn);
        if (!key.startsWith("FO"))
            return;
        if (const auto found = keys.find(key); found != keys.end())
            for (const std::size_t place : found->second)
                sums[place] += line.dal - line.md;
    });
    return sums;
}

} // namespace

DepositConditions DepositConditions::initial(Books& books)
{
    return {.datum1 = QDate(1990, 1, 1), .datum2 = books.station.datum, .qobd1 = books.dod.row().dobdd};
}

QString depositKeyOfLine(const QString& dtyp, const QString& ddruh, qint64 dintcis, const QString& pozn)
{
    if (!dtyp.trimmed().isEmpty())
        return dtyp.trimmed() + "-" + ddruh.trimmed() + "/" + QString::number(dintcis) + "/";
    const qsizetype first = pozn.indexOf('/');
    const qsizetype second = first < 0 ? -1 : pozn.indexOf('/', first + 1);
    return second < 0 ? QString() : pozn.left(second + 1);
}

std::vector<DepositInvoice> packagingDeposits(Books& books, const DepositConditions& chosen)
{
    const auto open = posting::openInvoices(books, "O", chosen.qobd ? chosen.qobd1 : Period());
    if (!open)
        throw Refusal("Žádná faktura neodpovídá podmínce (1.výběr).");
    std::vector<DepositInvoice> rows;
    std::map<std::tuple<int, QString, qint64>, std::size_t> places;
    for (const Faktury& invoice : *open)
        if (invoice.datfa >= chosen.datum1 && invoice.datfa <= chosen.datum2 && !invoice.zrufa &&
            invoice.smefa != "D") {
            places.try_emplace({invoice.obdfa.number(), invoice.drufa.trimmed(), invoice.sbofa}, rows.size());
            rows.push_back({invoice});
        }
    if (rows.empty())
        throw Refusal("Žádná faktura neodpovídá podmínce");

    const qint64 divisor = chosen.analytic ? 1 : books.station.cfksu;
    // Each search is announced for a second, so that the user learns which years were looked at.
    books.station.interaction.hold("Hledám zaúčtování z aktuálního roku ", 1000);
    books.hlaknif.where(onAccountLines(divisor, chosen.qqucet) && Hlaknif::Dtyp == "FO")
        .forEach([&](const Hlaknif& line) {
            if (!onAccount(line.ucet, divisor, chosen.qqucet))
                return;
            const auto place = places.find({line.dobdobi.number(), line.ddruh.trimmed(), line.dintcis});
            if (place != places.end())
                rows[place->second].zaloha += line.dal - line.md;
        });

    const Dod company = books.dod.row();
    std::set<int> years;
    for (const DepositInvoice& row : rows)
        if (const int year = fiscalYearOf(row.invoice.obdfa, company.dobdu1); year < company.dobdu1.year())
            years.insert(year);
    const auto folders = masterdata::previousYears(company.dcroky);
    for (const int year : years) {
        books.station.interaction.hold("Hledám zaúčtování z roku " + QString::number(year).rightJustified(4), 1000);
        const auto folder = std::ranges::find(folders, year, &masterdata::PreviousYear::mrok);
        // This year's journal, listed for an earlier year as well, was read above already.
        if (folder == folders.end() || folder->mcesta.trimmed().isEmpty() ||
            masterdata::isThisYearsFolder(books.station, folder->mcesta))
            continue;
        std::map<std::size_t, Decimal> found;
        try {
            found = earlierYear(books, year, folder->mcesta.trimmed(), divisor, chosen.qqucet, rows, company.dobdu1);
        } catch (const std::runtime_error&) {
            // A year whose journal is missing or does not read, or is another firm's, adds nothing, and the others
            // still count.
            continue;
        }
        for (const auto& [place, amount] : found)
            rows[place].zaloha += amount;
    }
    std::ranges::stable_sort(rows, {}, [](const DepositInvoice& row) { return row.invoice.datfa; });
    return rows;
}

Dataset depositRows(const std::vector<DepositInvoice>& rows)
{
    using Row = DepositInvoice;
    return posting::withInvoice<Row>(rows, {{"zaloha", &Row::zaloha}});
}

Dataset depositExport(const std::vector<DepositInvoice>& rows)
{
    return projection(depositRows(rows),
                      {"druh=drufa", "sbcislo=sbofa", "vars=cisfa", "dat_vydani=prifa", "dat_splat=datfa",
                       "castka=casfa", "kuhrade=zbyfa", "zaloha", "adresa1=ad1fa", "adresa2=ad2fa", "partner=cfmfa"});
}

} // namespace obrix::debtors
