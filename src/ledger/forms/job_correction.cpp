/*
 * Shows the general ledger in a grid where only the job column is made editable, with two boxes
 * above it that jump to a line. The boxes and the grid share `qobdobi` and `qdoklad`: moving to a
 * row fills them from that row, and leaving a box searches the ledger for its value and moves the
 * grid there.
 */
#include "ledger/forms/job_correction.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/jobs.h"

namespace obrix::ledger {

using namespace ui;

namespace {

Grid<Kniha> ledgerGrid(Books& books)
{
    const QString& account = books.station.cfpic;
    const Grid grid(books.kniha);
    grid.column("Obd.", Kniha::Obdobi).finds("Zadejte období:", "9999/99");
    grid.column("Doklad", Kniha::Doklad, "999999").finds("Zadejte č. dokladu:", "999999");
    grid.column("Účet", Kniha::Ucet, account).zeroFilled().finds("Zadejte účet:", account);
    grid.column("Stř.", Kniha::Str).blankZero().finds("Zadejte středisko:", "999");
    // Room for the largest a line keeps, 9 999 999 999 999,99.
    constexpr int amountChars = 20;
    grid.column("Má dáti", Kniha::Md).chars(amountChars).blankZero().finds("Zadejte částku MD:", "9999999999.99");
    grid.column("Dal", Kniha::Dal).chars(amountChars).blankZero().finds("Zadejte částku DAL:", "9999999999.99");
    grid.column("Zakázka", Kniha::Zak, "!!!!!!!!!!")
        .editable()
        .finds("Zadejte zakázku:", "XXXXXXXXXXXX")
        .onChange([&books](Kniha& line) {
            // An emptied job is accepted without a lookup; one that `findJob` does not know keeps
            // the user in the cell.
            if (!line.zak.isEmpty() && !masterdata::findJob(books, line.zak))
                stay();
        })
        .onDoubleClick([&books](Kniha& line) {
            if (const auto job = masterdata::hledzak(books))
                line.zak = job->zcis;
        });
    grid.column("Poznámka k předpisu", Kniha::Pozn).finds("Zadejte poznámku:", "XXXXXXXXXXXX");
    return grid;
}

} // namespace

void correctJobs(Books& books)
{
    Period qobdobi;
    qint64 qdoklad = 0;
    const Grid grid = ledgerGrid(books);
    grid.onRowChange([&] {
        // Without a current row the boxes keep their values, so a search that ends past the last
        // line does not wipe out what was typed.
        if (const auto line = grid.current()) {
            qobdobi = line->obdobi;
            qdoklad = line->doklad;
        }
    });
    // Going back from the grid passes the number box by, or the keys would never reach the period.
    const auto goToFirst = [&](const Where<Kniha>& wanted, Key key) {
        if (key == Key::BackTab)
            return;
        if (const auto line = books.kniha.find(wanted))
            grid.goTo(line->recno);
        else
            grid.pastEnd();
        grid.focus();
    };

    Form form(books, "Oprava zakázek v deníku hlavní knihy");
    // Each box searches by its own value alone: a document number is not narrowed to the period
    // that stands beside it.
    form.row("Období:", period(qobdobi, {0, 13}).onLeave([&](Key key) { goToFirst(Kniha::Obdobi == qobdobi, key); }),
             "Doklad:", number(qdoklad, 6).onLeave([&](Key key) { goToFirst(Kniha::Doklad == qdoklad, key); }));
    form.row(grid.lines(20));
    form.buttons(closeButton({}));
    // The form starts in the grid, so the boxes are reached by going back from it.
    grid.focus();
    form.run();
}

} // namespace obrix::ledger
