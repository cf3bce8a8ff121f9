#include "books/rules/job_costs.h"

#include "books/rules/account_movements.h"

#include "books/rules/costs.h"
#include "books/rules/known_years.h"
#include "framework/values/text.h"
#include "masterdata/rules/periods.h"
#include "posting/rules/other_year.h"
#include "posting/rules/turnover.h"

#include <map>

namespace obrix::books {

using namespace posting;

namespace {

constexpr int mostPairs = 1000;

bool within(Period period, Period from, Period to)
{
    return from <= period && period <= to;
}

struct JobTurnover {
    QString zak;
    Period obdobi;
    int ucet = 0;
    Decimal md, dal;
};

/// What one press reads from the years: sums by job, or single lines.
struct Collected {
    std::vector<JobTurnover> sums;
    std::vector<LedgerItem> items;
};

void readYear(Books& year, const LedgerSelection& selection, bool lines, bool byKind, Collected& collected)
{
    if (lines) {
        std::vector<LedgerItem> ledger, journal;
        forEachLedgerItem(year, selection,
                          [&](LedgerItem item) { (item.neexp ? ledger : journal).push_back(std::move(item)); });
        for (auto* part : {&ledger, &journal}) {
            std::ranges::stable_sort(*part, [&](const LedgerItem& a, const LedgerItem& b) {
                if (std::pair(a.obdobi, a.ucet) != std::pair(b.obdobi, b.ucet))
                    return std::pair(a.obdobi, a.ucet) < std::pair(b.obdobi, b.ucet);
                if (const int kinds = byKind ? czechCompare(a.ddruh, b.ddruh) : 0; kinds != 0)
                    return kinds < 0;
                if (const int types = byKind ? czechCompare(a.dtyp, b.dtyp) : 0; types != 0)
                    return types < 0;
                return a.dintcis < b.dintcis;
            });
            std::ranges::move(*part, std::back_inserter(collected.items));
        }
        return;
    }
    for (const Turnover& sum : hk_obraty(year, selection, Split::ByJob))
        collected.sums.push_back({sum.zak, sum.obdobi, sum.ucet, sum.md, sum.dal});
}

/// Jobs, and the codes of documents, in Czech order: "CHATA" after "DOMY", "ŠKODA" before "TATRA".
bool isLineBefore(const JobCostLine& a, const JobCostLine& b)
{
    if (const int jobs = czechCompare(a.klic, b.klic); jobs != 0)
        return jobs < 0;
    if (std::tuple(a.obdobi, a.ucet) != std::tuple(b.obdobi, b.ucet))
        return std::tuple(a.obdobi, a.ucet) < std::tuple(b.obdobi, b.ucet);
    if (const int types = czechCompare(a.dtyp, b.dtyp); types != 0)
        return types < 0;
    if (const int kinds = czechCompare(a.ddruh, b.ddruh); kinds != 0)
        return kinds < 0;
    return a.dintcis < b.dintcis;
}

/// A row of the result: the job, the period, the synthetic and the analytic account.
using RowKey = std::tuple<QString, Period, int, int>;

} // namespace

JobCostConditions::JobCostConditions(Books& books) : qqood(books.dod.row().dobdu), qqodo(qqood), qqmdo(qqood)
{
    qqmod = yearFirstMonthOf(books.station, qqood);
}

JobCosts jobCosts(Books& books, const JobCostConditions& c)
{
    const Station& station = books.station;
    const int first = c.volzz == 2 ? 6 : 5, last = c.volzz == 3 ? 5 : 6;
    const bool lines = c.volxx >= 4, compared = c.compared();
    JobCosts result;

    // Each known year, for the hull of the ranges that overlap it.
    KnownYears known = knownYears(books);
    result.problems = known.problems;
    Collected collected;
    for (const KnownYear& year : known.years) {
        const bool current = c.qqood <= year.last && c.qqodo >= year.first;
        const bool comparison = compared && c.qqmod <= year.last && c.qqmdo >= year.first;
        if (!current && !comparison)
            continue;
        const Period from = current && comparison ? std::min(c.qqood, c.qqmod) : current ? c.qqood : c.qqmod;
        const Period to = current && comparison ? std::max(c.qqodo, c.qqmdo) : current ? c.qqodo : c.qqmdo;
        const LedgerSelection selection{.from = std::max(from, year.first),
                                        .to = std::min(to, year.last),
                                        .closingDocument = false,
                                        .accounts = {first * station.cfktr, (last + 1) * station.cfktr - 1},
                                        .job = c.qzak.trimmed()};
        books.station.interaction.notice("Prohledávám rok " + QString::number(year.year) + " období " +
                                         selection.from.toString() + "-" + selection.to.toString());
        if (year.current) {
            readYear(books, selection, lines, c.perJob(), collected);
            continue;
        }
        try {
            readYear(*openLedgerOfYear(books, year.folder), selection, lines, c.perJob(), collected);
        } catch (const Refusal& refusal) {
            result.problems << refusal.text();
        } catch (const Error& error) {
            result.problems << error.text();
        }
    }

    if (c.volxx == 5) {
        for (const LedgerItem& item : collected.items) {
            if (!within(item.obdobi, c.qqood, c.qqodo) && !(compared && within(item.obdobi, c.qqmod, c.qqmdo)))
                continue;
            JobExportLine line{.zakazka = item.zak,
                               .ucet = item.ucet,
                               .str = item.str,
                               .obdobi = item.obdobi,
                               .dokl = item.neexp ? "OD" : item.dtyp,
                               .rada = item.ddruh,
                               .cislo = item.dintcis,
                               .popis1 = item.pozn,
                               .md = item.md,
                               .dal = item.dal};
            if (!item.neexp && !item.did.isEmpty()) {
                if (line.dokl.startsWith('P')) {
                    if (const auto cash = books.pokladna.find(Pokladna::Id == item.did))
                        std::tie(line.popis1, line.popis2, line.vs) =
                            std::tuple(cash->nazpo, cash->naz2po, cash->cispo);
                } else if (line.dokl.startsWith('B')) {
                    if (const auto bank = books.platby.find(Platby::Id == item.did))
                        std::tie(line.popis1, line.vs) = std::tuple(bank->adrpl, bank->cispl);
                } else if (line.dokl.startsWith('F')) {
                    if (const auto invoice = books.faktury.find(Faktury::Id == item.did))
                        std::tie(line.popis1, line.popis2, line.vs) =
                            std::tuple(invoice->ad1fa, invoice->ad2fa, invoice->cisfa);
                }
            }
            result.exported.push_back(line);
        }
        return result;
    }
    if (c.volxx == 4) {
        for (const LedgerItem& item : collected.items)
            if (within(item.obdobi, c.qqood, c.qqodo))
                result.lines.push_back({.dtyp = item.neexp ? "OD" : item.dtyp,
                                        .ddruh = item.ddruh,
                                        .dintcis = item.dintcis,
                                        .klic = c.perJob() ? item.zak : QString(),
                                        .zak = item.zak,
                                        .obdobi = item.obdobi,
                                        .ucet = item.ucet,
                                        .str = item.str,
                                        .doklad = item.neexp ? item.doklad : 0,
                                        .pozn = item.pozn,
                                        .md = item.md,
                                        .dal = item.dal,
                                        .did = item.did,
                                        .sid = item.sid});
        std::ranges::stable_sort(result.lines, isLineBefore);
        return result;
    }

    // The pairs of periods, month by month from both starts.
    std::map<Period, Period> currentOf, comparisonOf;
    if (compared) {
        Period now = c.qqood, then = c.qqmod;
        for (int pairs = 0; now <= c.qqodo || then <= c.qqmdo; ++pairs, now = now.next(), then = then.next()) {
            if (pairs == mostPairs) {
                result.problems << "Více než 1000 období !";
                break;
            }
            currentOf[then] = now;
            comparisonOf[now] = then;
        }
    }
    const bool averaged = compared && c.qqprum && !(c.volxx == 1 && !c.perJob()) && monthsOf(c.qqmod, c.qqmdo) != 0 &&
                          monthsOf(c.qqood, c.qqodo) != monthsOf(c.qqmod, c.qqmdo);
    const Decimal sign = c.volxx == 1 && c.volzz == 3 ? Decimal(-1) : Decimal(1);

    using Key = RowKey;
    std::map<Key, JobCostRow, CzechTupleLess> rows;
    const auto add = [&](const JobTurnover& sum, Period period, const Decimal& pohyb, const Decimal& spohyb,
                         const Decimal& vynos, const Decimal& naklad) {
        const QString zak = !c.perJob() ? QString() : c.volyy == 3 ? sum.zak.left(c.qpocmist) : sum.zak;
        const int syn = sum.ucet / station.cfksu;
        const Key key = c.volxx == 1   ? (c.perJob() ? Key{zak, {}, 0, 0} : Key{{}, period, 0, 0})
                        : c.volxx == 2 ? Key{zak, {}, syn, 0}
                                       : Key{zak, {}, syn, sum.ucet};
        JobCostRow& row = rows.try_emplace(key, JobCostRow{}).first->second;
        row.zak = row.klic = zak;
        if (c.volxx == 1 && !c.perJob()) {
            row.obdobi = period;
            row.sobdobi = compared ? comparisonOf[period] : period;
        }
        if (c.volxx >= 2) {
            row.tr = sum.ucet / station.cfktr;
            row.syn = syn;
            row.ucet = c.volxx == 3 ? sum.ucet : 0;
        }
        row.pohyb += pohyb * sign;
        row.spohyb += spohyb * sign;
        row.vynos += vynos;
        row.naklad += naklad;
    };
    // The comparison is averaged per job, period and account, the jobs already cut to their leading characters, so
    // that jobs summed as one are rounded as one.
    std::map<std::tuple<QString, Period, int>, Decimal> comparisonSums;
    for (const JobTurnover& sum : collected.sums) {
        const Decimal net = sum.dal - sum.md;
        const bool revenue = sum.ucet / station.cfktr == 6;
        if (within(sum.obdobi, c.qqood, c.qqodo))
            add(sum, sum.obdobi, net, {}, compared || !revenue ? Decimal() : net,
                compared || revenue ? Decimal() : -net);
        if (compared && within(sum.obdobi, c.qqmod, c.qqmdo))
            comparisonSums[{c.volyy == 3 ? sum.zak.left(c.qpocmist) : sum.zak, sum.obdobi, sum.ucet}] += net;
    }
    for (const auto& [key, net] : comparisonSums) {
        const auto& [zak, obdobi, ucet] = key;
        const auto paired = currentOf.find(obdobi);
        const Decimal scaled =
            averaged ? divide(net * Decimal(monthsOf(c.qqood, c.qqodo)), Decimal(monthsOf(c.qqmod, c.qqmdo)), 2) : net;
        add({.zak = zak, .obdobi = obdobi, .ucet = ucet}, paired == currentOf.end() ? Period() : paired->second, {},
            scaled, {}, {});
    }
    for (auto& [key, row] : rows)
        result.rows.push_back(std::move(row));
    return result;
}

} // namespace obrix::books
