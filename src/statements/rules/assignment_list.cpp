/*
 * Turns the placement rules round: every account of the chart is asked which rows of a statutory
 * layout it feeds, and the answers are gathered by row number. linesOf picks the rule by
 * statement, and the helpers below it fill in only the row, the sign and the mark. assignmentList
 * then adds the account and the texts of the row.
 */
#include "statements/rules/assignment_list.h"

#include "masterdata/rules/chart.h"
#include "statements/rules/statements.h"

namespace obrix::statements {

using namespace masterdata;

namespace {

AssignmentRow lineOf(const Placement& placement, const QString& mark = {})
{
    return {.radek = placement.row, .znam = letterOf(placement.sign), .korekce = mark};
}

// Asks for the placement as a debit and as a credit balance. A correction row wins and gives a
// single line; otherwise equal placements give one line, and differing ones, say row 10 for debit
// and row 20 for credit, give both.
std::vector<AssignmentRow> balanceLines(const Anucty& account, int cfksu, StatementLayout layout)
{
    const BalancePlacement debit = balancePlacement(account, cfksu, layout, false);
    const BalancePlacement credit = balancePlacement(account, cfksu, layout, true);
    if (debit.correction.row != 0)
        return {lineOf(debit.correction, "KOR")};
    if (debit == credit)
        return {lineOf(debit.gross)};
    return {lineOf(debit.gross), lineOf(credit.gross)};
}

std::vector<AssignmentRow> cashFlowLines(const Anucty& account, int cfksu)
{
    using enum CashFlowPlacement::State;
    std::vector<AssignmentRow> lines;
    for (const auto& [row, sign, state, minus] : cashFlowPlacements(account, cfksu, StatementLayout::Full))
        lines.push_back(lineOf({row, sign}, QString(state == Opening   ? "P"
                                                    : state == Closing ? "K"
                                                                       : "R") +
                                                (minus ? " -" : " +")));
    return lines;
}

std::vector<AssignmentRow> linesOf(const Anucty& account, int cfksu, Statement statement, StatementLayout layout)
{
    if (statement == Statement::Income)
        return {lineOf(incomePlacement(account, cfksu, layout))};
    return statement == Statement::BalanceSheet ? balanceLines(account, cfksu, layout) : cashFlowLines(account, cfksu);
}

} // namespace

std::vector<AssignmentRow> assignmentList(Books& books, Statement statement, StatementLayout layout)
{
    std::map<int, std::vector<AssignmentRow>> byRow;
    // Names the ranges of countsIntoProfit, whose accounts cashFlow adds to profitRow, so the two
    // have to change together. Pushed first, it stands above the accounts of that row.
    if (statement == Statement::CashFlow)
        byRow[profitRow].push_back({.anazev = "Účty 500-579 a 600-679", .znam = "D", .korekce = "R +"});
    const Chart chart(books);
    for (const auto& [number, account] : chart.analytics) {
        for (AssignmentRow& line : linesOf(account, books.station.cfksu, statement, layout)) {
            line.ucet = number;
            line.anazev = account.anazev;
            byRow[line.radek].push_back(line);
        }
    }
    // Accounts without a row have gathered under 0 and must not be listed.
    byRow.erase(0);

    Layout rows = readLayout(books, statement, layout);
    // A row that no account feeds gets one blank line; a row already present keeps its lines.
    for (const auto& [number, row] : rows)
        byRow.try_emplace(number, 1);
    std::vector<AssignmentRow> list;
    for (auto& [number, lines] : byRow) {
        for (AssignmentRow& line : lines) {
            line.radek = number;
            // For a number the layout lacks, rows[number] adds an empty row, so the texts stay
            // blank.
            line.ozn = rows[number].ozn;
            line.nazev = rows[number].nazev;
            list.push_back(line);
        }
    }
    return list;
}

} // namespace obrix::statements
