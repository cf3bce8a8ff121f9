/*
 * Asks for a period and a span, then prints the chosen documents, exports their lines to a
 * spreadsheet, or prints a list of their headers. One dialog serves both public functions and
 * fills a DocumentChoice that the rules turn into lines or headers. Its result tells the caller
 * which output was picked, and a cancelled dialog ends the call without any output.
 */
#include "ledger/forms/document_copies.h"

#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "ledger/forms/document_dialogs.h"
#include "ledger/rules/document_prints.h"
#include "masterdata/rules/accounts.h"
#include "posting/forms/report_conditions.h"

namespace obrix::ledger {

using namespace ui;

namespace {

// None means that the dialog was cancelled.
enum class Output { None, Print, Export };

/// The dialog of the choice of documents.
Output opisd(Books& books, const QString& title, DocumentChoice& choice, bool offersExport)
{
    const PeriodBounds months = posting::fiscalMonths(books.station);
    // Keeps the proposal inside the fiscal year. The caller's choice is changed directly, so the
    // period picked in the form reaches it too.
    choice.period = months.clamped(choice.period);
    // Printing is the default. The export button's hook changes the value, and the cancelled form
    // overrides it with None below.
    Output output = Output::Print;
    Form form(books, posting::withFiscalYear(books.station, title));
    form.row("Období (RRRR/MM):", period(choice.period, months));
    form.row("Výber dokladů:", options(choice.span, {"Za vybrané období", "Od začátku po vybrané období"}));
    form.buttons(okButton("opis"),
                 okButton("export do XLS", [&] { output = Output::Export; })
                     .icon("file-earmark-spreadsheet")
                     .tip("Export do souboru MS Excel")
                     .visibleIf(offersExport),
                 cancelButton());
    return form.run() ? output : Output::None;
}

// Adds the account texts before asking for the file. An empty file name ends the export quietly,
// and the message about the saved file appears after a successful export alone.
void exportSheet(Books& books, const Dataset& lines)
{
    const Dataset rows = masterdata::withAccountTexts(books.station, lines);
    const QString file = ulozxls(books, "Export do souboru");
    if (file.isEmpty())
        return;
    if (!exportToXls(books, rows, file))
        return;
    oznam(books, "Export byl uložen do souboru " + file + ".");
}

} // namespace

void copyDocuments(Books& books, Period proposed)
{
    DocumentChoice choice{proposed};
    const Output output = opisd(books, "Hromadný opis dokladů", choice, true);
    if (output == Output::None)
        return;
    notice(books, "Moment prosím...");
    std::vector<Kniha> lines = chosenLines(books, choice);
    // Takes down the wait notice before a print or a file dialog opens.
    books.zq.clearWait();
    if (output == Output::Print)
        printCopies(books, std::move(lines));
    else
        exportSheet(books, exportOf(books, lines));
}

void printOverview(Books& books, Period proposed)
{
    DocumentChoice choice{proposed};
    if (opisd(books, "Přehled dokladů", choice, false) == Output::None)
        return;
    // The heading has to match the span used for the selection: a single period reads "Za období
    // ", and a selection from the start reads "Od začátku po období ", followed by the period in
    // both cases.
    const char* span = choice.span == DocumentChoice::Span::OnePeriod ? "Za období " : "Od začátku po období ";
    tiskw(books, "r0prehlw", Dataset::of(chosenHeaders(books, choice)),
          {{"vyber", QString(span + choice.period.toString())}});
}

} // namespace obrix::ledger
