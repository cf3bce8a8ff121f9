/*
 * Asks for the conditions of a packaging deposit list, then prints the matching rows or saves them
 * to a spreadsheet. The form edits one set of conditions in place, the query takes that set, and
 * the button pressed decides which output is made from the rows. Cancelling ends the run before
 * the query.
 */
#include "debtors/forms/packaging_deposits.h"

#include "debtors/rules/packaging_deposits.h"
#include "framework/data/translation.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"

namespace obrix::debtors {

using namespace ui;

namespace {

// None stands for a form that was left without accepting it.
enum class Output { None, Print, Export };

/// The form; what it chose to make.
Output askConditions(Books& books, DepositConditions& chosen)
{
    const qint64 ksu = books.station.cfksu;
    int kind = chosen.analytic ? 2 : 1;
    // Switching the kind rescales the number already typed: with a `ksu` of 1000, 324 becomes
    // 324000 and goes back to 324. The size tests keep a number such as 324000 from being
    // multiplied again.
    const auto convert = [&, ksu] {
        const bool analytic = kind == 2;
        if (analytic && !chosen.analytic && chosen.qqucet < 999)
            chosen.qqucet *= ksu;
        else if (!analytic && chosen.analytic && chosen.qqucet > 999)
            chosen.qqucet /= ksu;
        // Set last, as the tests above compare the new kind with the old one held here. A repeated
        // call with the same kind changes nothing.
        chosen.analytic = analytic;
    };
    // Printing is preset, so only the export button needs a handler.
    Output output = Output::Print;
    Form form(books, "Podmínky pro tisk neplatičů");
    form.translated();
    form.row("Data splatnosti:", dateRange(chosen.datum1, chosen.datum2));
    form.row(label("Na sestavě jsou vyčísleny částky zaúčtovaných záloh na vratné obaly."));
    form.row(label("t.j. částky zaúčtované např. na účtu 324."));
    // Both fields edit the same number at different widths, and only the one for the current kind
    // is visible.
    form.row(
        "Zadejte číslo účtu:", number(chosen.qqucet, 3).zeroFilled().named("Účet").visibleIf([&] { return kind == 1; }),
        number(chosen.qqucet, int(books.station.cfpic.size())).zeroFilled().named("Analytický účet").visibleIf([&] {
            return kind == 2;
        }));
    form.row(options(kind, {"Syntetický účet", "Analytický účet"}).named("Druh účtu").onChange(convert));
    form.row(check(chosen.qobd, "Stav na konci období:").tabStop(),
             period(chosen.qobd1, PeriodBounds(0, 14)).named("Konec období").enabledIf([&] { return chosen.qobd; }));
    form.buttons(okButton("tisk").icon("printer"),
                 okButton("export", [&] { output = Output::Export; }).icon("file-earmark-spreadsheet"),
                 cancelButton("konec"));
    return form.run() ? output : Output::None;
}

} // namespace

void showPackagingDeposits(Books& books)
{
    DepositConditions chosen = DepositConditions::initial(books);
    const Output output = askConditions(books, chosen);
    if (output == Output::None)
        return;
    // The message does not end the run: the query and the output still follow.
    if (!books.faktury.all().exists())
        oznam(books, "Soubor faktur neobsahuje data");
    const auto rows = packagingDeposits(books, chosen);
    if (output == Output::Print) {
        // A list of what was open at a period's end says so, lest it pass for what is open now.
        const QString state = chosen.qobd ? ", stav na konci období " + chosen.qobd1.toString() : QString();
        tiskw(
            books, "r0neplz", depositRows(rows),
            {{"qqucet", qint64(chosen.qqucet)}, {"datum1", chosen.datum1}, {"datum2", chosen.datum2}, {"stav", state}});
        return;
    }
    // An empty file name writes nothing, and the message appears only when the export reports
    // success.
    if (const QString file = ulozxls(books, "Název souboru:"); !file.isEmpty())
        if (copytoxls(books, depositExport(rows), file))
            oznam(books, tx(books.station, "Uloženo do souboru") + " " + file);
}

} // namespace obrix::debtors
