/*
 * Opens the table that holds one of the company's statement layouts.
 */
#include "masterdata/rules/company_layouts.h"

namespace obrix::masterdata {

Table<Vykazy> openCompanyLayout(Books& books, Statement statement, StatementLayout layout, Access access)
{
    // The rows must follow the order of Statement, whose value is the index: CashFlow with
    // CompanyB gives CFLOW2.
    constexpr const char* names[][2] = {{"VYSL1", "VYSL2"}, {"ROZV1", "ROZV2"}, {"CFLOW1", "CFLOW2"}};
    const auto table =
        books.zq.use<Vykazy>(names[static_cast<int>(statement)][layout == StatementLayout::CompanyB], access);
    table.open();
    return table;
}

} // namespace obrix::masterdata
