/*
 * Gives the other rules one way to read a layout, whether it is statutory or kept in a company's
 * table, and provides the titles that go with it. Callers get the rows as a map in ascending order
 * of number, which the sums in row order rely on.
 */
#include "statements/rules/layouts.h"

#include "masterdata/rules/account_names.h"

namespace obrix::statements {

using enum StatementLayout;

namespace {

const std::vector<Vykazy>& statutoryRows(Statement statement, StatementLayout layout)
{
    if (statement == Statement::Income)
        return masterdata::statutoryIncomeStatement(layout);
    return statement == Statement::BalanceSheet ? masterdata::statutoryBalanceSheet(layout)
                                                : masterdata::statutoryCashFlow();
}

} // namespace

Layout readLayout(Books& books, Statement statement, StatementLayout layout)
{
    Layout rows;
    // Of several rows with the same number the first one read is kept, because try_emplace does
    // not overwrite.
    for (const Vykazy& row : isStatutory(layout) ? statutoryRows(statement, layout)
                                                 : openCompanyLayout(books, statement, layout, Access::ReadOnly).rows())
        if (row.radek > 0)
            rows.try_emplace(row.radek, row);
    return rows;
}

QString Dodn::*titleField(Statement statement, StatementLayout layout)
{
    // Indexed by the value of Statement, so the pairs must stand in the order of its enumerators;
    // the second index is 1 for layout B.
    constexpr QString Dodn::*fields[][2] = {
        {&Dodn::dnapva, &Dodn::dnapvb}, {&Dodn::dnapra, &Dodn::dnaprb}, {&Dodn::dnapca, &Dodn::dnapcb}};
    return fields[static_cast<int>(statement)][layout == CompanyB];
}

QString subtitleOf(Books& books, Statement statement, StatementLayout layout)
{
    if (layout == Full)
        return masterdata::inReportLanguage(books.station, "v plném rozsahu", {}, "In Full Form");
    if (layout == Abridged)
        return masterdata::inReportLanguage(books.station, "ve zkráceném rozsahu", {}, "In Short Form");
    // A title of spaces alone counts as none and gives way to the fixed text.
    const QString title = (books.dodn.row().*titleField(statement, layout)).trimmed();
    if (title.isEmpty())
        return layout == CompanyA ? "uživatelský - typ A" : "uživatelský - typ B";
    return "* " + title + " *";
}

} // namespace obrix::statements
