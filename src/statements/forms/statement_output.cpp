/*
 * Turns a StatementRequest into a printed statement, a spreadsheet or a list of the assigned
 * accounts. A table indexed by the statement supplies the computing function, the print layouts
 * and the columns to export. From these tiskni computes the result, reports what was missing, and
 * then exports or prints it. Rounded income statements and balance sheets pass through ed_vykaz
 * first, where the user can correct the values before each print.
 */
#include "statements/forms/statement_output.h"

#include "framework/data/translation.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "framework/values/projection.h"
#include "framework/values/text.h"
#include "masterdata/rules/account_names.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/periods.h"
#include "statements/rules/assignment_list.h"

namespace obrix::statements {

using namespace ui;

namespace {

struct Output {
    const char* name;
    StatementResult (*compute)(Books&, const StatementConditions&);
    const char* layout;
    // Used when the result carries a text for the previous period. It is null for the cash flow,
    // whose form offers no previous year, so that computation has to leave textobd empty.
    const char* layoutWithPreviousYear;
    const char* columns;
};

const Output& outputOf(Statement statement)
{
    // The order must follow the values of Statement. The columns are separated by single spaces,
    // since tiskni splits the text at each space.
    static constexpr Output outputs[] = {
        {"Výkaz zisků a ztrát", incomeStatement, "vysledw", "vysledmw", "ozn nazev poradi sledovane"},
        {"Rozvaha", balanceSheet, "rozvahaw", "rozvahmw", "ozn nazev poradi brutto korekce netto"},
        {"Cash Flow", cashFlow, "cfloww", nullptr, "ozn nazev radek sledovane"},
    };
    return outputs[static_cast<int>(statement)];
}

/// Lets the user adjust the rounded values; nothing is summed again. True to print them.
bool ed_vykaz(Books& books, Statement statement, StatementResult& result)
{
    const QString picture = "9999999999";
    // The grid works on the rows of the result that are printed afterwards, so a second round of
    // editing starts from the values left by the first.
    const Grid grid(result.rows);
    grid.column("Ozn.", StatementRow::Ozn);
    grid.column("Popis řádku", StatementRow::Nazev).chars(60);
    grid.column("Č.ř.", StatementRow::Poradi);
    if (statement == Statement::Income) {
        grid.column("Sledované", StatementRow::Sledovane, picture).editable();
    } else {
        // Only the balance sheet gets here, because tiskni prints the cash flow without this form.
        grid.column("Brutto", StatementRow::Brutto, picture).editable();
        grid.column("Korekce", StatementRow::Korekce, picture).editable();
        grid.column("Netto", StatementRow::Netto, picture).editable();
    }
    grid.column("V min.období", StatementRow::Stary, picture).editable().visibleIf(!result.textobd.isEmpty());

    Form form(books, "Úprava hodnot výkazu");
    form.row(grid.lines(20));
    form.row(label("Při úpravě zaokrouhleného výkazu je nutné opravit i hodnoty na všech součtových řádcích",
                   TextStyle::Hint));
    form.buttons(okButton("tisk").icon("printer").tip("Tisk výkazu"), cancelButton().tip("Konec"));
    return form.run();
}

QString subtitleOf(Books& books, const StatementRequest& request)
{
    // The statutory cash flow has a single form, so there is nothing for a subtitle to tell apart.
    // The company's own cash flow layouts do get one.
    const bool oneFormOnly = request.statement == Statement::CashFlow && isStatutory(request.predv);
    return oneFormOnly ? QString() : statements::subtitleOf(books, request.statement, request.predv);
}

report::Values headingOf(Books& books, const StatementRequest& request, const StatementResult& result)
{
    const Dod company = books.dod.row();
    const Dodn texts = books.dodn.row();
    // Padded to five digits and then split: 1234 becomes 01234 and prints as 012 34. A code of 0
    // counts as not filled in, and the trimming below then removes the space left before the town.
    const QString postCode = company.dpsc == 0 ? QString() : zeroFilled(company.dpsc, 5).insert(3, ' ');
    // Two flags describe the amounts: tisice is set for both modes in thousands, cele only for the
    // rounded one. Plain thousands thus give true and false, crowns false for both.
    return {
        {"napis", subtitleOf(books, request)},
        {"textobd", result.textobd},
        // Heads of the balance sheet that the common translation lacks, in the language of the rows below them.
        {"nadpis_aktiva", masterdata::inReportLanguage(books.station, "AKTIVA", "AKTIVA", "ASSETS")},
        {"nadpis_pasiva", masterdata::inReportLanguage(books.station, "PASIVA", "PASSIVA", "EQUITY AND LIABILITIES")},
        {"nadpis_netto", masterdata::inReportLanguage(books.station, "Netto", "Netto", "Net")},
        {"podminky", result.limits},
        {"qqood", request.qqood},
        {"qqodo", request.qqodo},
        {"ke_dni", request.ke_dni},
        {"d_sestaveno", request.d_sestaveno},
        {"tisice", request._ptk != AmountMode::Crowns},
        {"cele", request._ptk == AmountMode::WholeThousands},
        {"statutarni", isStatutory(request.predv)},
        {"dico", company.dico},
        {"duli", company.duli},
        {"obec", (postCode + ' ' + company.dobe).trimmed()},
        {"vyk_forma", texts.vyk_forma},
        {"vyk_predmet", (texts.vyk_predm1 + ' ' + texts.vyk_predm2).trimmed()}};
}

} // namespace

// The base class is constructed first, so the closing period is already known when ke_dni is
// derived from it.
StatementRequest::StatementRequest(Books& books, Statement statement)
    : StatementConditions(books), statement(statement), ke_dni(masterdata::posl_den(qqodo)),
      d_sestaveno(books.station.datum)
{}

bool tiskni(Books& books, StatementRequest& request, const QString& file)
{
    const Station& station = books.station;
    const Output& output = outputOf(request.statement);
    StatementResult result = output.compute(books, request);
    books.zq.clearWait();
    // In a box, since the print dialog would take a passing notice away before anyone has read it.
    if (result.previousYearUnreadable) {
        // The output goes on without the previous year. As the request belongs to the open form,
        // clearing the choice here also keeps the next print from asking for the same data again.
        warn(books, "Nenašel jsem data minulého roku");
        request._pmrv = PreviousYear::None;
    }
    // One message for each account missing from the chart; none of them stops the output.
    for (const int account : result.unknownAccounts)
        oznam(books, tx(station, "V osnově není zařazen účet") + ' ' + masterdata::accountText(station, account));

    // Decided by the computed result and not by the request. It selects the print layout and, in
    // an export, adds the stary column after the others.
    const bool withPreviousYear = !result.textobd.isEmpty();
    // A file name means an export, which skips the editing form even for rounded amounts and
    // returns the outcome of copytoxls.
    if (!file.isEmpty()) {
        const QString columns = QString(output.columns) + (withPreviousYear ? " stary" : "");
        return copytoxls(books, projection(Dataset::of(result.rows), columns.split(' ')), file);
    }
    const auto print = [&] {
        tiskw(books, withPreviousYear ? output.layoutWithPreviousYear : output.layout, Dataset::of(result.rows),
              headingOf(books, request, result));
    };
    // Rounded amounts may no longer add up, so the user can adjust them. After each print the
    // editor opens again, until it is cancelled; cancelling at once prints nothing, yet the
    // function still returns true.
    if (request._ptk != AmountMode::WholeThousands || request.statement == Statement::CashFlow)
        print();
    else
        while (ed_vykaz(books, request.statement, result))
            print();
    return true;
}

void printAssignment(Books& books, const StatementRequest& request)
{
    // Works from the statement and its layout alone, without computing any values, so the periods
    // and the amount mode in the request play no part.
    tiskw(books, "r0nast_vyk", Dataset::of(assignmentList(books, request.statement, request.predv)),
          {{"vykaz", tx(books.station, outputOf(request.statement).name)}, {"napis", subtitleOf(books, request)}});
}

} // namespace obrix::statements
