/*
 * Runs a dialogue in two steps: a loop asks for the periods and an account, loads the matching
 * lines into one vector and hands it to a grid, then asks again once the grid is left. The grid,
 * its prints and the export work on that same vector, so marks and flags set by hand show up in
 * them without another read. Edits in the two editable columns go to the books at once, line by
 * line, and nothing is left to save on closing. Prints of single rows and the export take their
 * order from the grid.
 */
#include "books/forms/pairing_form.h"

#include "books/forms/account_choice.h"
#include "books/rules/pairing.h"
#include "framework/data/translation.h"
#include "framework/ui/buttons.h"
#include "framework/ui/grid.h"
#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "framework/values/projection.h"
#include "masterdata/rules/accounts.h"
#include "posting/forms/report_conditions.h"

namespace obrix::books {

using namespace ui;

namespace {

const QString amountPicture = "999 999 999.99";

/// What the prints of the pairing show besides their rows.
report::Values headingOf(const Station& station, const MovementConditions& conditions, const QString& mark = {})
{
    // `qqucet` is the number picked by `analytic`, the same choice the selection of the lines
    // makes. The mark stays empty except on the print for one mark.
    return {{"qqucet", conditions.analytic ? conditions.analyticAccount : conditions.syntheticAccount},
            {"qpucet", accountChosen(station, conditions)},
            {"qqood", conditions.qqood},
            {"qqodo", conditions.qqodo},
            {"_pstr", conditions._pstr},
            {"qqznak", mark},
            {"cfstr", station.cfstr}};
}

/// The rows with their key, in its order.
Dataset keyed(const std::vector<PairingLine>& lines, PairingOrder order)
{
    // The same order sorts the rows and computes `klic`, so the key a report groups by agrees with
    // the sequence of its rows. It is captured by value, which keeps the lambda valid after this
    // function returns.
    return Dataset::of(inOrder(lines, order),
                       {{"klic", [order](const PairingLine& line) { return klic(line, order); }}});
}

// Starts from all loaded lines and not from the rows on screen, so the result does not depend on
// the check box of the grid.
void exportUnpaired(Books& books, const std::vector<PairingLine>& lines, PairingOrder order)
{
    // The file is asked for first; an empty name ends the export with a message before any line is
    // copied.
    const QString file = ulozxls(books);
    if (file.isEmpty()) {
        oznam(books, "Soubor nebyl vytvořen.", books.station.msgcap);
        return;
    }
    std::vector<PairingLine> open;
    std::ranges::copy_if(lines, std::back_inserter(open), [](const PairingLine& line) { return !line.sparid; });
    // `klic` is no member of the line but is added by keyed(), which therefore has to run before
    // the projection picks the columns.
    const QStringList columns{"obdobi", "ucet", "str", "md", "dal", "sparzn", "pozn", "pozn2", "vars", "vars2", "klic"};
    if (copytoxls(books, masterdata::withAccountTexts(books.station, projection(keyed(open, order), columns)), file))
        oznam(books, "Byl vytvořen soubor:  " + file, books.station.msgcap);
}

/// `t3poh`: the lines of the account, whose marks and flags go into the books as they are set.
void showPairingGrid(Books& books, const MovementConditions& conditions, std::vector<PairingLine>& lines)
{
    const Station& station = books.station;
    // These two locals are bound to the fields and captured by reference in the handlers below, so
    // they must live until form.run() returns.
    bool unpairedOnly = true;
    QString mark;
    // Repeats the condition of the grid's filter. Change both together, or the prints would list
    // other rows than the screen.
    const auto shown = [&] {
        std::vector<PairingLine> rows;
        std::ranges::copy_if(lines, std::back_inserter(rows),
                             [&](const PairingLine& line) { return !unpairedOnly || !line.sparid; });
        return rows;
    };
    // Sets the line in memory first and then writes that value to the books, so the two agree. An
    // empty field writes an empty mark; the paired flag is left as it is.
    const auto stamp = [&](PairingLine& line) {
        line.sparzn = mark;
        posting::writePairingMark(books, sourceOf(line), line.sparzn);
    };

    Form form(books, tx(station, "Párování pohybů na účtu"));
    form.translated();
    form.fillScreen();
    const Grid grid(lines);
    grid.editable();
    grid.filter([&](const PairingLine& line) { return !unpairedOnly || !line.sparid; });
    // Sorting by period goes through `poradi`, not through the displayed value.
    grid.column("Období", &PairingLine::obdobi, "9999/99").readOnly().sortsBy(&PairingLine::poradi);
    grid.column("Doklad", &PairingLine::doklad).chars(12).readOnly();
    grid.column("Účet", &PairingLine::ucet, station.cfpic).zeroFilled().readOnly();
    grid.column("Stř.", &PairingLine::str).readOnly();
    // Both amount columns sort by `castka`, so a click on either heading orders debits and credits
    // together.
    grid.column("Má dáti", &PairingLine::md, amountPicture).readOnly().sortsBy(&PairingLine::castka);
    grid.column("Dal", &PairingLine::dal, amountPicture).readOnly().sortsBy(&PairingLine::castka);
    grid.column("Popis dokladu", &PairingLine::pozn).chars(20).readOnly().sortable();
    grid.column("Popis dokladu", &PairingLine::pozn2).chars(16).readOnly();
    grid.column("Číslo FA", &PairingLine::vars).blankZero().readOnly().sortable();
    grid.column("Var.symb.2", &PairingLine::vars2).chars(10).readOnly().sortable();
    // Typing writes the value already in the line, while the mouse and key shortcuts go through
    // `stamp` and overwrite it with the mark from the field above. Qt has separate codes for the
    // main Enter key and the one on the keypad, hence two bindings.
    grid.column("Spár.znak", &PairingLine::sparzn, "!!!!!!!!!!")
        .upper()
        .sortable()
        .onChange([&](PairingLine& line) { posting::writePairingMark(books, sourceOf(line), line.sparzn); })
        .onDoubleClick(stamp)
        .onShiftClick(stamp)
        .onKey(Qt::CTRL | Qt::Key_Return, stamp)
        .onKey(Qt::CTRL | Qt::Key_Enter, stamp);
    // The filter reads this flag, so a change can take the line out of view: with only unpaired
    // lines shown, a line just ticked no longer belongs there. The reload comes after the write.
    grid.column("SP.", &PairingLine::sparid).onChange([&](PairingLine& line) {
        posting::writePaired(books, sourceOf(line), line.sparid);
        grid.reload();
    });
    grid.remembersLayout(books, "t3poh").alwaysRestoresWidths();

    form.row(check(unpairedOnly, "Jen nespárované").tabStop(),
             "Spár. znak:", text(mark, 10).upper().tip("Spárovací znak"));
    form.row(grid);
    // The print for one mark searches all loaded lines, so it includes paired ones even while the
    // check box hides them; the other two prints use the rows shown. The order is read from the
    // grid at the press of the button.
    form.buttons(
        button("sparování", [&] { pairBalancedMarks(books, lines); }).tip("Spustit automatické spárování"),
        button("opis", [&] { tiskw(books, "r3poh", keyed(shown(), orderOf(grid)), headingOf(station, conditions)); })
            .tip("Opsat seznam zovrazených položek"),
        button("součty",
               [&] { tiskw(books, "r3pohs", Dataset::of(sumsByMark(shown())), headingOf(station, conditions)); })
            .tip("Opsat součty za spárovací znaky"),
        button("znak",
               [&] {
                   tiskw(books, "r3pohz", keyed(linesOfMark(lines, mark), orderOf(grid)),
                         headingOf(station, conditions, mark));
               })
            .tip("Opsat položky za zadaný spárovací znak"),
        iconButton("file-earmark-spreadsheet", "Exportovat nespárované položky do souboru XLS",
                   [&] { exportUnpaired(books, lines, orderOf(grid)); }),
        closeButton("konec").tip("Zpět do hlavní nabídky"));
    form.run();
}

} // namespace

void showPairing(Books& books)
{
    const Station& station = books.station;
    // Kept outside the loop, so each return from the grid offers the previous choice again, while
    // the form itself is built anew.
    MovementConditions conditions(books);
    for (;;) {
        Form form(books, posting::withFiscalYear(station, "Párování pohybů na účtu"));
        form.translated();
        form.row("Období:", periodRange(conditions.qqood, conditions.qqodo, yearWithOpening(station)));
        askAccount(form, books, conditions);
        // This print bypasses the grid and builds its own rows from the conditions. Declining the
        // question returns before anything is read.
        form.buttons(okButton("vyber"), cancelButton("konec"), button(" opis", [&] {
                         if (!jistota(books, "Vytisknout pohyby na účtech podle spárovacích znaků ?", true))
                             return;
                         notice(books, "Moment, prosím...");
                         std::vector<PairingLine> rows = overviewByMarks(books, conditions, completeFromInvoice);
                         books.zq.clearWait();
                         tiskw(books, "r_sparzn", Dataset::of(std::move(rows)), headingOf(station, conditions));
                     }));
        // Leaving the choice is the only way out of the loop.
        if (!form.run())
            return;
        notice(books, "Moment, prosím...");
        // Read again in each round, after the wait notice is up; the notice is cleared before the
        // grid opens.
        std::vector<PairingLine> lines = pairingLines(books, conditions);
        books.zq.clearWait();
        showPairingGrid(books, conditions, lines);
    }
}

} // namespace obrix::books
