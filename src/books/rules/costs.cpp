/*
 * Compares costs and revenues of a chosen range of periods with those of a second range. It reads
 * the turnovers once for a span covering both, adds last year's books when the span reaches back
 * before this fiscal year, and then sorts each turnover into rows. Amounts of the comparison range
 * are moved onto the months of the main one so that both land in the same row. One form of the
 * report skips all this and returns single ledger lines.
 */
#include "books/rules/costs.h"

#include "books/rules/account_movements.h"
#include "books/rules/item_order.h"

#include "masterdata/rules/periods.h"
#include "posting/rules/other_year.h"
#include "posting/rules/turnover.h"

#include <map>

namespace obrix::books {

using namespace posting;
using masterdata::addobd;
using masterdata::o_betw;

namespace {

/// The accounts of the classes chosen: both, revenues or costs.
NumberRange classesOf(const Station& station, int volzz)
{
    // With a `cfktr` of 100000, 2 gives 600000 to 699999, 3 gives 500000 to 599999, and other
    // values give 500000 to 699999.
    const int first = volzz == 2 ? 6 : 5, last = volzz == 3 ? 5 : 6;
    return {first * station.cfktr, (last + 1) * station.cfktr - 1};
}

struct Turnovers {
    int str = 0;
    Period obdobi;
    int ucet = 0;
    Decimal pohyb;
};

} // namespace

CostConditions::CostConditions(Books& books) : qqood(books.dod.row().dobdu), qqodo(qqood), qqmdo(qqood)
{
    qqmod = yearFirstMonthOf(books.station, qqood);
}

int monthsOf(Period from, Period to)
{
    // Counts both ends: 2023/11 to 2024/02 is 12 + 2 - 11 + 1 = 4. A range ending one month before
    // its start gives 0.
    return 12 * (to.year() - from.year()) + to.month() - from.month() + 1;
}

// Blank text gives an empty list, meaning no restriction, while a bad entry gives no list at all.
// "1, 20" yields both centres; "1,,20" fails because the blank item is no number.
std::optional<QList<int>> centreList(const QString& text)
{
    QList<int> centres;
    if (text.trimmed().isEmpty())
        return centres;
    for (const QString& item : text.split(',')) {
        bool number = false;
        const int centre = item.trimmed().toInt(&number);
        if (!number || centre < 0)
            return std::nullopt;
        centres << centre;
    }
    return centres;
}

Costs costsAndRevenues(Books& books, CostConditions& c)
{
    const Station& station = books.station;
    // Distance between the starts of the two ranges, year and month apart; the month part can be
    // negative. From 2023/11 to 2024/03 it is 1 and -8.
    const int dy = c.qqood.year() - c.qqmod.year(), dm = c.qqood.month() - c.qqmod.month();
    // Changes the caller's conditions, so the caller sees the comparison end that was really used.
    if (c.sameLength())
        c.qqmdo = addobd(c.qqodo, -dy, -dm);
    // Also covers any gap between the two ranges; turnovers that fall into it are left out when
    // the rows are built.
    const Period qqvod = std::min(c.qqood, c.qqmod), qqvdo = std::max(c.qqodo, c.qqmdo);
    const QList<int> centres = c.byCentres ? centreList(c._pstr).value_or(QList<int>{}) : QList<int>{};
    const auto passes = [&](int centre) { return centres.isEmpty() || centres.contains(centre); };
    Costs result;

    // Lists the lines of the main range only. `klic` is the centre or 0 and leads the sort, so
    // lines are grouped by centre only when that is asked for.
    if (c.volxx == 4) {
        const LedgerSelection range{
            .from = c.qqood, .to = c.qqodo, .closingDocument = false, .accounts = classesOf(station, c.volzz)};
        forEachLedgerItem(books, range, [&](const LedgerItem& item) {
            if (!passes(item.str))
                return;
            const bool ledger = item.neexp != 0;
            result.lines.push_back({.dtyp = ledger ? (c.perCentre() || !c.byCentres ? "OD" : "ID") : item.dtyp,
                                    .ddruh = item.ddruh,
                                    .dintcis = item.dintcis,
                                    .klic = c.perCentre() ? item.str : 0,
                                    .str = item.str,
                                    .ucet = item.ucet,
                                    .obdobi = item.obdobi,
                                    .doklad = ledger ? item.doklad : 0,
                                    .pozn = item.pozn,
                                    .md = item.md,
                                    .dal = item.dal});
        });
        sortByDocument(
            result.lines, [](const CostLine& line) { return std::tuple(line.klic, line.obdobi, line.ucet); },
            [](const CostLine& line) { return line.dintcis; });
        return result;
    }

    // The span of both ranges, summed once; the previous year's books only for what lies before this year.
    std::vector<Turnovers> turnovers;
    LedgerSelection span{.from = qqvod,
                         .to = qqvdo,
                         .legacyPeriods = true,
                         .closingDocument = false,
                         .accounts = classesOf(station, c.volzz)};
    const Split split = c.byCentres ? Split::ByCentre : Split::None;
    const auto take = [&](Books& year, const LedgerSelection& selection) {
        // Credit less debit, so revenues come out positive and costs negative: 300 debit and 50
        // credit give -250.
        for (const Turnover& sum : hk_obraty(year, selection, split))
            if (passes(sum.str))
                turnovers.push_back({sum.str, sum.obdobi, sum.ucet, sum.dal - sum.md});
    };
    take(books, span);
    if (qqvod < station.urok1 && !books.dod.row().dcknihas.trimmed().isEmpty()) {
        LedgerSelection earlier = span;
        // Ends just before this fiscal year, so that last year's books add nothing to its periods.
        earlier.to = std::min(qqvdo, station.urok1.previous());
        try {
            // The opened ledger is a temporary that lives until take() returns. If opening or
            // reading fails, the message joins the problems and the report goes on with this
            // year's sums.
            take(*openLedgerOfLastYear(books), earlier);
        } catch (const Refusal& refusal) {
            result.problems << refusal.text();
        } catch (const Error& error) {
            result.problems << error.text();
        }
    }

    // Each turnover in the range, and re-dated from the comparison range onto it.
    const bool averaged =
        c.averaged() && monthsOf(c.qqmod, c.qqmdo) != 0 && monthsOf(c.qqood, c.qqodo) != monthsOf(c.qqmod, c.qqmdo);
    // Costs shown on their own in the first form are turned positive, so -250 becomes 250.
    const Decimal sign = c.volxx == 1 && c.volzz == 3 ? Decimal(-1) : Decimal(1);
    using Key = std::tuple<int, Period, int, int, int>;
    std::map<Key, CostRow> rows;
    const auto add = [&](const Turnovers& sum, Period period, const Decimal& pohyb, const Decimal& spohyb) {
        const int str = c.perCentre() ? sum.str : 0;
        const int syn = sum.ucet / station.cfksu;
        // Parts of the key that a form does not use stay constant, which makes its turnovers
        // collapse into one row: by centre or period, by synthetic account, or by analytic
        // account.
        Key key = c.volxx == 1   ? (c.perCentre() ? Key{str, {}, 0, 0, 0} : Key{0, period, 0, 0, 0})
                  : c.volxx == 2 ? Key{str, {}, syn, 0, 0}
                                 : Key{str, {}, syn, sum.ucet, 0};
        // Returns the existing row when the key is known, so the amounts below accumulate.
        CostRow& row = rows.try_emplace(key, CostRow{}).first->second;
        row.str = str;
        row.klic = str;
        if (c.volxx == 1 && !c.perCentre()) {
            row.obdobi = period;
            row.sobdobi = addobd(period, -dy, -dm);
        }
        if (c.volxx >= 2) {
            row.tr = sum.ucet / station.cfktr;
            row.syn = syn;
            row.ucet = c.volxx == 3 ? sum.ucet : 0;
        }
        row.pohyb += pohyb * sign;
        row.spohyb += spohyb * sign;
    };
    // The two tests are independent: where the ranges overlap, one turnover counts in both
    // columns, under its own period and under the shifted one.
    for (const Turnovers& sum : turnovers) {
        if (o_betw(sum.obdobi, c.qqood, c.qqodo))
            add(sum, sum.obdobi, sum.pohyb, {});
        if (o_betw(sum.obdobi, c.qqmod, c.qqmdo)) {
            Decimal compared = sum.pohyb;
            // For 3 months against 12, a turnover of 1200 becomes 1200 * 3 / 12 = 300. Each
            // turnover is scaled by itself, before it is added.
            if (averaged)
                compared =
                    divide(compared * Decimal(monthsOf(c.qqood, c.qqodo)), Decimal(monthsOf(c.qqmod, c.qqmdo)), 2);
            add(sum, addobd(sum.obdobi, dy, dm), {}, compared);
        }
    }
    // The map's order becomes the order of the result: centre first, then period, then accounts.
    for (auto& [key, row] : rows)
        result.rows.push_back(std::move(row));
    return result;
}

} // namespace obrix::books
