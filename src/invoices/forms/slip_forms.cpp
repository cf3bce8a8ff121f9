/*
 * Prints transmittal slips for buffered invoices and for stored ones. Both ways let the user
 * choose, collect the slips with `slipsOf`, refuse an empty result and end in `printSlips`. The
 * choice for the buffer is asked once, while the form for stored invoices prints from its button
 * and keeps the selection for another print.
 */
#include "invoices/forms/slip_forms.h"

#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "invoices/forms/type_list.h"
#include "invoices/rules/text_slips.h"

namespace obrix::invoices {

using namespace ui;

namespace {

void printSlips(Books& books, const std::vector<Slip>& slips)
{
    // With graphic slips, the layout `PRUVODKY` takes precedence when it exists, and `r0faktk`
    // serves otherwise. Without them the slips are composed as text and sent to `cftdk`.
    if (hasGraphicSlips(books.station))
        tiskw(books, layoutExists(books, "PRUVODKY") ? "PRUVODKY" : "r0faktk", Dataset::of(slipRows(slips)),
              {{"dzauct", books.station.uz_jmeno}});
    else
        printText(books, r0faktk(books, slips), books.station.cftdk);
}

/// The choice of buffered invoices.
std::optional<SlipChoice> vstfa1(Books& books)
{
    SlipChoice choice = SlipChoice::Numbered;
    Form form(books, "Výběr faktur");
    form.row(label("Přejete si vytisknout průvodky pro faktury:"));
    form.section([&] {
        // The texts pair with the values of `SlipChoice` by position, so their order has to follow
        // the enumeration.
        form.row(options(choice, {"Všechny očíslované", "Označené a očíslované", "Všechy označené"}).across(false));
    });
    form.buttons(okButton("Tisk"), cancelButton("Konec"));
    return form.run() ? std::optional(choice) : std::nullopt;
}

} // namespace

void pruvfa(Books& books, const Buffer& buffer)
{
    const auto choice = vstfa1(books);
    if (!choice)
        return;
    const auto slips = slipsOf(books, buffer, *choice);
    if (slips.empty())
        throw Refusal("Nenašel jsem žádné průvodky pro tisk.");
    printSlips(books, slips);
}

void printStoredSlips(Books& books, const QString& side)
{
    SlipSelection selection;
    // A function rather than a value, so that switching between list and interval enables one
    // group of number boxes and disables the other while the form is open.
    const auto isInterval = [&] { return selection.isInterval; };
    const auto listed = [&](int& sbofa) { return number(sbofa, 6).enabledIf(std::not_fn(isInterval)); };
    const auto print = [&] {
        const auto slips = slipsOf(books, side, selection);
        if (slips.empty())
            throw Refusal("Žádná faktura nevyhovuje zadání.");
        printSlips(books, slips);
    };

    Form form(books, "Tisk průvodek k fakturám");
    // Leaving the picker without a choice keeps the type entered before.
    const auto pickType = [&] {
        if (const auto type = hleddf(books, side))
            selection.druh = type->drufa;
    };
    form.row("Druh faktur:", text(selection.druh, 2).upper().onDoubleClick(pickType));
    form.row("", options(selection.isInterval, {"Seznam", "Interval"}).named("Výběr"));
    form.row("Sborníková čísla:", listed(selection.csb1), listed(selection.csb2), listed(selection.csb3));
    form.row(
        "",
        orderedPair(number(selection.sb1, 6).named("od"), number(selection.sb2, 6).named("do")).enabledIf(isInterval));
    form.buttons(button("tisk", print).icon("printer").tip("Tisk sestavy podle zadaných podmínek:"),
                 cancelButton().tip("Netisknout sestavu"));
    // The result is not needed, because the printing is done by the button while the form is open.
    form.run();
}

} // namespace obrix::invoices
