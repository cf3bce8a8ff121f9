/*
 * Computes the three statements from ledger turnovers. Each public function reads the turnovers
 * into a Computation, which totals them by account and pairing mark, then has forEachAccount put
 * the totals on rows, and finally runs the row steps and describes the result. Reading has to be
 * finished before the accounts are placed, and placing before the rows are summed. Problems that
 * need not stop the run, such as accounts missing from the chart, are noted in the result.
 */
#include "statements/rules/statements.h"

#include "framework/data/translation.h"
#include "framework/values/errors.h"
#include "masterdata/rules/chart.h"
#include "posting/rules/other_year.h"

namespace obrix::statements {

using namespace posting;
using namespace masterdata;

namespace {

struct Sides {
    Decimal md, dal;

    void add(const Turnover& line)
    {
        md += line.md;
        dal += line.dal;
    }
    Decimal by(Sign sign) const { return amountBy(sign, md, dal); }
};

/// The lines of one account, or of one of its pairing marks. `earlier` is the previous year, or in the cash flow what
/// came before the first period.
struct Totals {
    Sides current, earlier;
};

/// One run of a statement: collects the totals of the accounts, and what the user has to be told.
class Computation {
public:
    // Keeps references to both arguments, so they must outlive the run. The layout is declared
    // before the private members and is therefore read through the parameters.
    Computation(Books& books, Statement statement, const StatementConditions& conditions)
        : layout(readLayout(books, statement, conditions.predv)), books_(books), conditions_(conditions)
    {}

    // Creates zero totals at the first line of an account and mark; later lines add to the same
    // entry.
    Totals& totalsOf(const Turnover& line) { return totals_[line.ucet][line.sparzn]; }

    void readThisYear(const LedgerSelection& selection, Split split)
    {
        for (const Turnover& line : hk_obraty(books_, selection, split))
            totalsOf(line).current.add(line);
        result.limits = conditionsText(books_.station, selection);
    }

    // Takes the selection by value, so the changes below do not reach the caller.
    void readPreviousYear(LedgerSelection selection, Split split, const QString& caption)
    {
        selection.legacyPeriods = true;
        selection.closingDocument = false;
        try {
            const auto previous = openLedgerOfLastYear(books_);
            // A ledger without the ZAK column cannot be narrowed by job.
            if (!previous->kniha.hasField(u"ZAK"))
                selection.job = "*";
            for (const Turnover& line : hk_obraty(*previous, selection, split))
                totalsOf(line).earlier.add(line);
            // Set only once the lines have been read, so a failed attempt leaves no caption for
            // the column.
            result.textobd = caption;
        } catch (const Error& error) {
            // The error is shown and noted, and the statement goes on with this year's totals.
            books_.zq.chyba(error.text());
            result.previousYearUnreadable = true;
        }
    }

    void forEachAccount(const std::function<void(const Anucty&, const Totals&)>& place)
    {
        const Chart chart(books_);
        for (const auto& [number, marks] : totals_) {
            // A company's layout relies on rows stored on the account, so a number missing from
            // the chart is reported and left out. In a statutory layout such an account is still
            // placed.
            if (!isStatutory(conditions_.predv) && !chart.analytics.contains(number)) {
                result.unknownAccounts.push_back(number);
                continue;
            }
            const Anucty account = chart.analytic(number);
            // An account is handed over once for each of its marks, so the callback must add to
            // the rows, not set them.
            for (const auto& [mark, totals] : marks)
                place(account, totals);
        }
    }

    /// The row stage of the income statement and the balance sheet. A row that only a sum link made comes last.
    void finishRows()
    {
        // Negatives move before the sums, so that the sums contain them in their new rows. Scaling
        // also comes first: the sums then add up the amounts as they are shown.
        moveNegatives(rows, layout);
        completeRows(rows, layout);
        scale(rows, conditions_._ptk);
        // Taken after completeRows, so it knows every row of the layout; what is missing from it
        // can only come from a sum link. The partition is stable, and both groups stay in order of
        // number.
        const RowAmounts beforeSums = rows;
        sumInRowOrder(rows, layout);
        std::vector<std::pair<int, Amounts>> ordered(rows.begin(), rows.end());
        std::ranges::stable_partition(ordered, [&](const auto& row) { return beforeSums.contains(row.first); });
        result.rows = describeRows(ordered, layout, isStatutory(conditions_.predv) ? &books_.station : nullptr);
    }

    const Layout layout;
    RowAmounts rows;
    StatementResult result;

private:
    Books& books_;
    const StatementConditions& conditions_;
    std::map<int, std::map<QString, Totals>> totals_;
};

/// The first and the last month of the previous fiscal year; a year before this one's where the settings have none.
std::pair<Period, Period> previousFiscalYear(Books& books)
{
    // For instance, without stored periods a year from 1/2024 to 12/2024 gives 1/2023 to 12/2023.
    const Dod company = books.dod.row();
    if (company.dobds2.isEmpty())
        return {books.station.urok1.plusYears(-1), books.station.urok2.plusYears(-1)};
    return {company.dobds1, company.dobds2};
}

// Called by the income statement and the balance sheet before they read anything.
void refuseBudgetOrganisation(Books& books, const QString& text)
{
    if (books.dod.row().drozpoc)
        throw Refusal(text);
}

void placeBalance(RowAmounts& rows, const BalancePlacement& placement, const Totals& totals)
{
    // Current and previous amounts choose their row separately. With a negative row set, a current
    // -40 goes there as 40, while a previous 25 stays in the gross row.
    const auto placeGross = [&](Decimal Amounts::*column, const Sides& sides) {
        const Decimal amount = sides.by(placement.gross.sign);
        const bool turned = amount < 0 && placement.negativeRow != 0;
        rows[turned ? placement.negativeRow : placement.gross.row].*column += turned ? -amount : amount;
    };
    // Without this test a negative amount of an account that has no gross row could still land in
    // the negative row.
    if (placement.gross.row != 0) {
        placeGross(&Amounts::value, totals.current);
        placeGross(&Amounts::previous, totals.earlier);
    }
    const Placement& correction = placement.correction;
    // The previous column holds net amounts and has no correction of its own, so the earlier
    // correction is subtracted there: 100 gross and 20 correction give 80. Row 0 takes corrections
    // without a row, and completeRows drops it.
    rows[correction.row] +=
        {.correction = totals.current.by(correction.sign), .previous = -totals.earlier.by(correction.sign)};
}

Decimal cashFlowAmount(const CashFlowPlacement& placement, const Totals& totals)
{
    using enum CashFlowPlacement::State;
    // With 100 before the first period and 30 within the periods, Opening gives 100, Closing 130,
    // and the movement 30.
    const Decimal before = totals.earlier.by(placement.sign), within = totals.current.by(placement.sign);
    const Decimal amount = placement.state == Opening ? before : placement.state == Closing ? before + within : within;
    return placement.minus ? -amount : amount;
}

// Accounts 580 to 599 and those from 680 up are left out.
bool countsIntoProfit(int synthetic)
{
    return (synthetic >= 500 && synthetic <= 579) || (synthetic >= 600 && synthetic <= 679);
}

} // namespace

// qqodo is computed from qqood, which must therefore be declared first. Taking the later of the
// two keeps the end from preceding the start.
StatementConditions::StatementConditions(Books& books)
    : qqood(books.station.urok1), qqodo(std::max(books.dod.row().dobdu, qqood))
{}

// Places each account by its turnover in the chosen months, with one sign for both years, and can
// set the whole previous fiscal year or the same months a year earlier beside it.
StatementResult incomeStatement(Books& books, const StatementConditions& conditions)
{
    const Station& station = books.station;
    refuseBudgetOrganisation(books, "Výsledovka není bohužel nastavena.");
    Computation run(books, Statement::Income, conditions);
    LedgerSelection selection{.from = conditions.qqood,
                              .to = conditions.qqodo,
                              .legacyPeriods = true,
                              .centres = centresInUse(station, conditions._pstr),
                              .job = jobsInUse(station, conditions.qzak)};
    run.readThisYear(selection, Split::None);
    if (conditions._pmrv == PreviousYear::WholeYear) {
        // The selection is reused for the previous year, so this year has to be read before this
        // point; centres and job stay as they were.
        std::tie(selection.from, selection.to) = previousFiscalYear(books);
        run.readPreviousYear(selection, Split::None, tx(station, "V min.období"));
    } else if (conditions._pmrv == PreviousYear::SameMonths) {
        selection.from = selection.from.plusYears(-1);
        selection.to = selection.to.plusYears(-1);
        run.readPreviousYear(selection, Split::None, selection.from.toString() + " - " + selection.to.toString());
    }

    run.forEachAccount([&](const Anucty& account, const Totals& totals) {
        const auto [row, sign] = incomePlacement(account, station.cfksu, conditions.predv);
        run.rows[row] += {.value = totals.current.by(sign), .previous = totals.earlier.by(sign)};
    });
    run.finishRows();
    for (StatementRow& row : run.result.rows)
        row.radek += 1000 * row.ts;
    return run.result;
}

// Works on balances up to the end period, and places each pairing mark of an account by its own
// balance. An account with 100 debit under one mark and 40 credit under another can thus feed two
// rows instead of netting to 60.
StatementResult balanceSheet(Books& books, const StatementConditions& conditions)
{
    const Station& station = books.station;
    refuseBudgetOrganisation(books, "Rozvaha není bohužel nastavena.");
    Computation run(books, Statement::BalanceSheet, conditions);
    LedgerSelection selection = yearUpTo(station, conditions.qqodo);
    selection.journalOpening = false;
    selection.centres = centresInUse(station, conditions._pstr);
    run.readThisYear(selection, Split::ByPairingMark);
    if (conditions._pmrv != PreviousYear::None) {
        std::tie(selection.from, selection.to) = previousFiscalYear(books);
        // Month 0 of the year in which the previous fiscal year starts, where its opening balances
        // are looked for.
        selection.opening = Period(selection.from.year(), 0);
        QString caption = tx(station, "V min.období");
        if (conditions._pmrv == PreviousYear::SameMonths) {
            // Only the end moves back to the matching month; the start remains that of the
            // previous fiscal year.
            selection.to = conditions.qqodo.plusYears(-1);
            caption = tx(station, "Ke konci obd.") + ' ' + selection.to.toString();
        }
        run.readPreviousYear(selection, Split::ByPairingMark, caption);
    }

    run.forEachAccount([&](const Anucty& account, const Totals& totals) {
        // This year's balance alone decides, and the previous amounts follow it. Equal sides, as
        // with an account that has only earlier lines, count as a debit balance.
        const bool creditBalance = totals.current.md < totals.current.dal;
        placeBalance(run.rows, balancePlacement(account, station.cfksu, conditions.predv, creditBalance), totals);
    });
    run.finishRows();
    // finishRows puts rows made by a sum link last; here they return to their place by number,
    // among the assets or the liabilities.
    std::ranges::sort(run.result.rows, {}, &StatementRow::radek);
    for (StatementRow& row : run.result.rows)
        row.pasiva = isStatutory(conditions.predv) && row.radek >= firstLiabilityRow(conditions.predv);
    return run.result;
}

// Needs one reading of this year's ledger, which it divides at the first chosen period: earlier
// lines give the opening state, later ones the movement. The standard form and a company's layout
// then take the row steps in different orders.
StatementResult cashFlow(Books& books, const StatementConditions& conditions)
{
    const int cfksu = books.station.cfksu;
    const bool standard = isStatutory(conditions.predv);
    Computation run(books, Statement::CashFlow, conditions);
    for (const Turnover& line : hk_obraty(books, yearUpTo(books.station, conditions.qqodo))) {
        Totals& totals = run.totalsOf(line);
        (line.obdobi < conditions.qqood ? totals.earlier : totals.current).add(line);
    }

    run.forEachAccount([&](const Anucty& account, const Totals& totals) {
        // Adds to profitRow besides whatever rows the account feeds through its own placements
        // below.
        if (standard && countsIntoProfit(account.aucet / cfksu))
            run.rows[profitRow].value += totals.current.by(Sign::Credit);
        for (const CashFlowPlacement& placement : cashFlowPlacements(account, cfksu, conditions.predv))
            run.rows[placement.row].value += cashFlowAmount(placement, totals);
    });
    // The standard form sums exact amounts and scales the results. A company's layout scales
    // first, so its sums add scaled amounts, and moves negatives before the chains carry them on.
    if (standard) {
        sumLevelByLevel(run.rows, run.layout);
        scale(run.rows, conditions._ptk);
    } else {
        scale(run.rows, conditions._ptk);
        moveNegatives(run.rows, run.layout);
        sumAlongChains(run.rows, run.layout);
    }
    // Comes last here: row 0 is not in the layout, so what gathered there was never passed on by
    // the sums and can be dropped now.
    completeRows(run.rows, run.layout);
    run.result.rows = describeRows({run.rows.begin(), run.rows.end()}, run.layout, nullptr);
    for (StatementRow& row : run.result.rows)
        row.ozn.truncate(4);
    return run.result;
}

} // namespace obrix::statements
