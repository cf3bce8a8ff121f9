/*
 * Shows the rows of books.plafa in a read-only grid that fills the window and opens on its last
 * row. A filter object shared by two buttons ties the window together: one button asks for its
 * values and applies them to the grid, the other sends the rows that meet it to print. Printing is
 * held back until a condition has been confirmed once while the window is open.
 */
#include "saldo/forms/pairing_log.h"

#include "framework/ui/filter.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"

namespace obrix::saldo {

using namespace ui;

namespace {

// Each column pairs its heading with the prompt and input mask used when searching in it, so a
// changed field width has to be carried into the mask too.
void addColumns(const Grid<Plafa>& grid)
{
    const QString amount = "999 999 999.99";
    grid.column("Dne", Plafa::Zdatum).readOnly().finds("Zadejte datum zaúčtování:");
    grid.column("Obd.", Plafa::Zobd).readOnly().finds("Období zaúčtování:", "9999/99");
    grid.column("P", Plafa::Zplatba).readOnly().finds("Zadejte P/B:", "!");
    grid.column("OZ", Plafa::Zoznpl).readOnly().finds("Zadejte označení Po/Ba:", "!!");
    grid.column("Číslo", Plafa::Zcvupl).readOnly().finds("Zadejte č.řádku Po/Ba:", "999999");
    grid.column("PL_vars", Plafa::Zcispl).readOnly().finds("Zadejte VAR.S. platby:", "9999999999");
    grid.column("PL_částka", Plafa::Zcaspl, amount).readOnly().finds("Zadejte částku platby:", "999999999.99");
    grid.column("FA", Plafa::Zdrufa).readOnly().finds("Zadejte typ fakt.:", "!!");
    grid.column("Sb.č.", Plafa::Zsbofa).readOnly().finds("Zadejte sb.č. faktury:", "999999");
    grid.column("FA_vars", Plafa::Zcisfa).readOnly().finds("Zadejte VAR.S. faktury:", "9999999999");
    grid.column("FA_částka", Plafa::Zcasfa, amount).readOnly().finds("Zadejte částku fakt.:", "999999999.99");
    grid.column("FA_název", Plafa::Zad1fa).readOnly().finds("Zadejte adresu z FA:", "!!!!!!!!!!!!");
    grid.column("Č.partnera", Plafa::Zcfmfa).readOnly().finds("Zadejte číslo partnera:", "9999999999");
    grid.column("PL_název", Plafa::Zadrpl).readOnly().finds("Zadejte název platby:", "!!!!!!!!!!!!");
    grid.column("PL_účet", Plafa::Zuctpl).readOnly().finds("Zadejte účet PL:", "!!!!!!!!!!!!!!!!!!!!");
}

// The period and the posting date carry a value from the start, taken from the company row and the
// station clock; the other conditions name only a field and a mask.
Filter<Plafa> logFilter(Books& books)
{
    const QString upper = "!!!!!!!!!!!!";
    return {{"Období", Plafa::Zobd, "9999/99", books.dod.row().dobd},
            {"Dat.zaúčt.", Plafa::Zdatum, {}, books.station.clock.today()},
            {"Faktura O/D", Plafa::Zsmefa, "!"},
            {"Typ faktury", Plafa::Zdrufa, "!!"},
            {"Sb.č.faktury", Plafa::Zsbofa, "999999"},
            {"Var.s. fakt.", Plafa::Zcisfa, "9999999999"},
            {"Částka FA", Plafa::Zcasfa, "99999999.99"},
            {"Adresa FA", Plafa::Zad1fa, upper},
            {"Č.partnera", Plafa::Zcfmfa, "9999999999"},
            {"Označení Po/Ba", Plafa::Zoznpl, "!!"},
            {"Č.řádku PL", Plafa::Zcvupl, "999999"},
            {"Var.s. PL", Plafa::Zcispl, "9999999999"},
            {"Částka PL", Plafa::Zcaspl, "99999999.99"},
            {"Adresa PL", Plafa::Zadrpl, upper},
            {"Účet PL", Plafa::Zuctpl, upper}};
}

} // namespace

void showPairingLog(Books& books)
{
    const Grid grid(books.plafa);
    const Filter<Plafa> filter = logFilter(books);
    // Both button handlers hold this by reference. Cancelling the filter dialog leaves it as it
    // was, so a condition accepted earlier still allows printing.
    bool conditionSet = false;
    addColumns(grid);
    grid.last();

    const auto print = [&] {
        if (!conditionSet)
            return notice(books, "Nejprve zadejte podmínku");
        // The rows are read from the whole table through the filter and not taken from the grid,
        // so the position in the grid has no effect on the print. When no row meets the condition,
        // nothing is printed.
        if (auto rows = filter.rows(books.plafa.all()); !rows.empty())
            tiskw(books, "r0sparw", Dataset::of(std::move(rows)));
    };

    Form form(books, "Přehled zaúčtování saldokonta");
    form.fillScreen();
    form.row(grid);
    form.buttons(button("filtr",
                        [&] {
                            if (grid.askFilter(books, filter))
                                conditionSet = true;
                        })
                     .tip("Zadat podmínku pro zobrazení")
                     .returnsFocus(),
                 button("tisk", print).tip("Opsat aktuální výběr z pokladní knihy").returnsFocus(),
                 closeButton("konec"));
    form.run();
}

} // namespace obrix::saldo
