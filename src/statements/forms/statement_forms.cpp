/*
 * Builds the form with the conditions of a statement and leads from it to the output. A single
 * StatementRequest, owned by showStatement, ties the parts together: the controls write into it,
 * and the print buttons hand it to tiskni or printAssignment. Because tiskni gets it by reference
 * and may change it, such a change stays in force for later prints from the same form.
 */
#include "statements/forms/statement_forms.h"

#include "framework/ui/forms.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/periods.h"
#include "posting/forms/report_conditions.h"
#include "statements/forms/statement_output.h"

namespace obrix::statements {

using namespace ui;
using enum StatementLayout;

namespace {

Box amountModes(StatementRequest& request)
{
    // The choices are matched to the amount mode by position, so their order must follow the
    // values of AmountMode, with the rounded thousands last.
    return options(request._ptk, {"V korunách", "V tisících", "Tis. - zaokr."}).across(false);
}

Box previousYears(const Dod& company, StatementRequest& request)
{
    const bool income = request.statement == Statement::Income;
    // The third choice means a different thing for each statement: the same period for the income
    // statement, the end of the month for the balance sheet.
    Choices choices{"Žádné", "Ke konci roku", income ? "Za stejné období" : "Ke konci měsíce"};
    // Both choices that need last year's books depend on dcknihas being filled in; the first,
    // without previous data, stays available. The result is captured by value, so the predicate
    // does not hold on to the company row.
    choices[1].enabledIf = choices[2].enabledIf = [known = !company.dcknihas.isEmpty()] { return known; };
    return options(request._pmrv, choices).across(false).enabledIf(income || !company.drozpoc);
}

/// The conditions of the income statement and of the balance sheet.
void addAnnualConditions(Books& books, Form& form, StatementRequest& request, bool& english)
{
    const Station& station = books.station;
    const Dod company = books.dod.row();
    const bool income = request.statement == Statement::Income;
    // Runs when the user leaves the period, and so replaces a date typed into ke_dni before that.
    // A date of one's own has to be entered after the period.
    const auto dateFollows = [&request] { request.ke_dni = masterdata::posl_den(request.qqodo); };
    Choices layouts{"V plném rozsahu", "Ve zkrác. rozsahu", "A-nastavená", "B-nastavená"};
    // With drozpoc set, only the full layout is offered, and the group below is disabled too.
    if (company.drozpoc)
        layouts = {layouts.front()};

    // The income statement covers a range of periods. The balance sheet shows the state at one
    // moment, so only the closing period is asked for.
    if (income)
        form.row("Období:",
                 periodRange(request.qqood, request.qqodo, posting::fiscalMonths(station)).onLeave(dateFollows));
    else
        form.row("Období:", period(request.qqodo, posting::fiscalMonths(station)).onLeave(dateFollows));
    form.beside([&] {
        form.group("Tvar:",
                   [&] { form.row(options(request.predv, layouts).across(false).enabledIf(!company.drozpoc)); });
        form.group("Údaje z min.roku:", [&] { form.row(previousYears(company, request)); });
        form.group("Částky:", [&] { form.row(amountModes(request)); });
    });
    const Box centre = masterdata::centreBox(books, request._pstr).enabledIf(station.cfstr);
    if (income)
        form.row("Středisko:", centre, "Zakázka:", masterdata::jobBox(books, request.qzak).enabledIf(station.cfzak));
    else
        form.row("Středisko:", centre);
    form.row("Ke dni:", date(request.ke_dni), "Sestaveno dne:", date(request.d_sestaveno));
    form.row("", check(english, "Anglicky"));
}

void addCashFlowConditions(Books& books, Form& form, StatementRequest& request)
{
    const auto dateFollows = [&request] { request.ke_dni = request.qqodo.lastDay(); };
    // These choices carry explicit values because the cash flow has no abridged layout. Matched by
    // position, the second choice would no longer stand for CompanyA.
    const Choices layouts{{"Standardní", Full}, {"A-nastavená", CompanyA}, {"B-nastavená", CompanyB}};
    form.row("Období (RRRR/MM):",
             periodRange(request.qqood, request.qqodo, posting::fiscalMonths(books.station)).onLeave(dateFollows));
    form.beside([&] {
        form.group("Částky:", [&] { form.row(amountModes(request)); });
        form.group("Typ sestavy:", [&] { form.row(options(request.predv, layouts).across(false)); });
    });
}

} // namespace

void showStatement(Books& books, Statement statement)
{
    // Indexed by the value of Statement, like the captions of the other forms, so the order must
    // match the enumeration.
    constexpr const char* captions[] = {"Tisk výsledku hospodaření", "Tisk rozvahy", "Tisk výkazu CASH FLOW"};
    StatementRequest request(books, statement);
    // Shared by the check box and the report bar, which gets its address. The cash flow form has
    // no such box.
    bool english = false;

    Form form(books, posting::withFiscalYear(books.station, captions[static_cast<int>(statement)]));
    form.translated();
    if (statement == Statement::CashFlow)
        addCashFlowConditions(books, form, request);
    else
        addAnnualConditions(books, form, request, english);
    // Out of the way of Enter, which leads through the conditions to the print of the statement itself.
    const Button tisk_nast = iconButton("question-circle", "Vytisknou nastavení účtů", [&] {
                                 printAssignment(books, request);
                             }).tabStop(false);
    // The condition looks at the request each time it is evaluated, so the button follows the
    // layout currently selected and is off for the company's own layouts.
    form.buttons(tisk_nast.enabledIf([&] { return isStatutory(request.predv); }), gap(),
                 posting::reportBar(
                     books, [&](const QString& file) { return tiskni(books, request, file); }, &english));
    form.run();
}

} // namespace obrix::statements
