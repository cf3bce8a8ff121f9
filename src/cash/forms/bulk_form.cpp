/*
 * Runs a grid directly over the caller's vector, so each edit, insertion and removal lands in it
 * at once and there is no result to hand back.
 */
#include "cash/forms/bulk_form.h"

#include "cash/forms/line_list.h"
#include "cash/rules/bulk_payment.h"

namespace obrix::cash {

using namespace ui;

void avpoklh(Books& books, std::vector<Doklph>& lines, QString& driver)
{
    // An empty vector gets one blank line, so that the grid opens with something to type in.
    if (lines.empty())
        lines.emplace_back();
    Form form(books, "POKLADNA - zadání hromadné úhrady");
    const Grid grid(lines);
    grid.appendable().lines(12);
    const auto symbol = grid.column("Č.faktury", Doklph::Cisfa).blankZero().editable().onLeave([&](Doklph& line) {
        linkInvoice(books, line, lines, grid.place());
    });
    grid.column("Splatná", Doklph::Datfa);
    grid.column("DR", Doklph::Drufa);
    grid.column("Int.cis.", Doklph::Sbofa).blankZero();
    grid.column("Partner", Doklph::Ad1fa).editable().onLeave([&](Doklph& line) { resolvePartner(books, line); });
    grid.column("K úhradě", Doklph::Zbyfa).chars(13).blankZero();
    grid.column("Uhrazeno", Doklph::Uhrada).chars(13).blankZero().editable();

    const auto insert = [&] {
        grid.insertBefore();
        symbol.focus();
    };
    // Removing the only line would leave the grid empty, so a fresh one takes its place, as on
    // opening.
    const auto remove = [&] {
        grid.remove();
        if (lines.empty())
            grid.append();
    };
    form.row(grid);
    // The total is given as a function, so it is worked out from the current lines rather than
    // fixed when the form is built.
    form.row("Řidič:", text(driver).like(Pokladna::Naz2po).live(), gap(),
             "Kč:", shown([&] { return totalOf(lines); }).chars(14));
    form.buttons(insertLineButton(insert).tabStop(false), deleteLineButton(remove).tabStop(false), gap(),
                 closeButton().tip("Ukončit"));
    form.run();
}

} // namespace obrix::cash
