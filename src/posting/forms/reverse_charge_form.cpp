/*
 * Splits the base of a reverse-charge document into lines by kind of supply. The boxes edit a
 * single entry, which is loaded from the current row or from a proposal for a new one; "Ok" puts
 * it into a working copy of the lines, and saving copies that back to the caller. Leaving the form
 * in another way keeps the caller's lines as they were.
 */
#include "posting/forms/reverse_charge_form.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "posting/forms/vat_boxes.h"

namespace obrix::posting {

using namespace ui;

void fmpdp1(Books& books, ReverseChargeLines& lines, const Decimal& totalBase)
{
    const auto supplies = books.pdp_cis.all().orderBy(PdpCis::IdPln).rows();
    Choices choices;
    for (const PdpCis& supply : supplies)
        choices.emplace_back(supplyText(supply), supply.id_pln);
    // A line may name a supply that is not in the list; its text is then empty and its unit that
    // of a default PdpCis.
    const auto supplyOf = [&](const ReverseChargeLine& line) {
        const auto found = std::ranges::find(supplies, line.id_pln, &PdpCis::id_pln);
        return found == supplies.end() ? std::nullopt : std::optional(*found);
    };
    const auto subject = [&](const ReverseChargeLine& line) {
        return supplyOf(line) ? supplyText(*supplyOf(line)) : "";
    };
    const auto unit = [&](const ReverseChargeLine& line) { return supplyOf(line).value_or(PdpCis()).jednotka; };

    ReverseChargeLines edited = lines;
    ReverseChargeLine entry;
    const Grid grid(edited);
    grid.column("Předmět", subject).chars(30);
    grid.column("Základ", &ReverseChargeLine::base, "999 999 999.99");
    grid.column("Množství", &ReverseChargeLine::quantity, "999 999 999.99");
    grid.column("Jednotka", unit).chars(12);

    // The proposal takes the first supply and the base not yet divided: a total of 1000 with lines
    // of 600 and 150 proposes 250. It is used only when no row is current.
    const auto load = [&] {
        ReverseChargeLine proposal{supplies.empty() ? 0 : supplies.front().id_pln, totalBase};
        for (const ReverseChargeLine& line : edited)
            proposal.base -= line.base;
        entry = grid.current().value_or(proposal);
    };
    const Box supplyBox = list(entry.id_pln, choices);
    const auto take = [&] {
        if (grid.current())
            grid.edit([&](ReverseChargeLine& line) { line = entry; });
        else
            grid.append(entry);
        // After a change the next row is loaded; after the last row the place past the end is,
        // where the boxes offer the remainder as a new line.
        grid.place() + 1 < grid.count() ? grid.next() : grid.pastEnd();
        load();
        supplyBox.focus();
    };
    const auto remove = [&] {
        // Has to be found out before the removal, which changes the count.
        const bool wasLast = grid.place() + 1 == grid.count();
        if (grid.current())
            grid.remove();
        if (wasLast)
            grid.pastEnd();
        load();
    };
    const auto save = [&] {
        lines = edited;
        // Lines with a zero base are dropped from the result only, so they stay in the grid while
        // the form is open.
        std::erase_if(lines, [](const ReverseChargeLine& line) { return line.base.isZero(); });
    };

    Form form(books, "Zázn.povinnost PDP");
    // Out of the way of Enter, which goes through the boxes of one record; Alt+Z reaches the records to choose another.
    form.row(caption("Záznamy:").accessKey(Qt::Key_Z), grid.lines(5).tabStop(false).onRowChange(load));
    form.row("Předmět plnění:", supplyBox);
    form.row("Základ daně:", baseBox(entry.base));
    form.row("Rozsah (množství):", baseBox(entry.quantity),
             shown([&] { return unit(entry); }).chars(12).named("Jednotka"));
    form.buttons(button("Ok", take), button("smazat", remove), gap(), okButton("Uložit", save));
    // Fills the boxes before the form is first shown; later the row changes and the buttons do it.
    load();
    form.run();
}

} // namespace obrix::posting
