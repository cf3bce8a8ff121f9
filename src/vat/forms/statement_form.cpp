/*
 * Shows the lines of a reverse-charge statement in an editable grid, one direction at a time, and
 * prints or exports them. The statement is taken by value: the grid, boxes and buttons work on
 * this copy, which is gone when the form closes. The chosen direction drives the filter, the lines
 * added and the heading of the print.
 */
#include "vat/forms/statement_form.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "posting/rules/reverse_charge.h"
#include "vat/forms/save_filing.h"

namespace obrix::vat {

using namespace ui;

namespace {

void chooseSupply(Books& books, PdpRes0& line)
{
    Menu menu;
    // Each entry keeps its own copy of the supply, as the loop variable is gone when the user
    // picks. The line is held by reference, so the choice changes the row in the grid.
    for (const PdpCis& supply : books.pdp_cis.all().orderBy(PdpCis::IdPln).rows())
        menu.push_back({posting::supplyText(supply), [&line, supply] {
                            line.kod_pln = supply.kod_pln;
                            // The unit is set together with the code. Its column is not editable,
                            // so this choice is how the user changes it.
                            line.jednotka = supply.jednotka;
                        }});
    popup(books, menu);
}

void addColumns(Books& books, const Grid<PdpRes0>& grid)
{
    grid.columns({{"T", PdpRes0::Typ}, {"DR", PdpRes0::Druh}, {"Int.č.", PdpRes0::Intcis}});
    grid.column("DIČ", PdpRes0::Dic).editable();
    grid.column("Předmět", PdpRes0::KodPln)
        .editable()
        .onEnter([&books](PdpRes0& line, Key key) {
            if (key == Key::Mouse)
                chooseSupply(books, line);
        })
        .onDoubleClick([&books](PdpRes0& line) { chooseSupply(books, line); });
    grid.column("Dat.UZP", PdpRes0::Duzp).editable();
    grid.column("Základ", PdpRes0::Zaklad, "999 999 999.99").editable();
    grid.column("Množství", PdpRes0::Mnozst, "999 999 999.99").editable();
    grid.column("Jednotka", PdpRes0::Jednotka);
}

void print(Books& books, const ReverseChargeStatement& statement)
{
    // Direction "P" is headed DODAVATEL and any other value ODBĚRATEL, which matches the two
    // values, "P" and "N", that the filter offers.
    const QString heading = QString(statement.direction == "P" ? "DODAVATEL" : "ODBĚRATEL") + " - " +
                            statement.range.from.toString() + '-' + statement.range.to.toString();
    tiskw(books, "r0pdp_res", Dataset::of(statement.chosenLines()), {{"lcText", heading}});
}

} // namespace

void fmpdp_res(Books& books, ReverseChargeStatement statement)
{
    const Grid grid(statement.lines);
    addColumns(books, grid);
    const auto showDirection = [&] {
        grid.filter(PdpRes0::Smer == statement.direction);
        grid.first();
        grid.focus();
    };
    const auto add = [&] {
        // The new line takes the direction on show; with another one the filter would hide it as
        // soon as it was added.
        grid.append({.smer = statement.direction});
        grid.focus();
    };
    const auto remove = [&] {
        // The question is asked only if there is a line to delete.
        if (grid.current() && jistota(books, "Smazat aktuální řádek ?"))
            grid.remove();
    };

    Form form(books, "Režim přenesené daňové povinnosti");
    form.section([&] {
        form.row("Filtr:", list(statement.direction, {{"Dodavatel", "P"}, {"Odběratel", "N"}}).onChange(showDirection));
    });
    form.row(
        label("Údaje je možné zde zadat nebo opravit, ale neukládají se k jednotlivým dokladům.", TextStyle::Hint));
    form.row(label("Po zavření tohoto formuláře se případné změny ztratí!", TextStyle::Alert));
    form.row(grid);
    form.row("Dat.vyhotovení:", date(statement.filed), "Telefon:", text(statement.compiler.telephone, 30).chars(20));
    form.row("Pro XML:Sestavil - příjm.:", text(statement.compiler.surname, 36).chars(24),
             "Jméno:", text(statement.compiler.firstName, 20));
    form.buttons(
        button("nový řádek", add).icon("plus-lg"), button("smazat řádek", remove).icon("trash").returnsFocus(), gap(),
        button("Tisk sestavy",
               [&] {
                   print(books, statement);
                   grid.first();
               })
            .icon("printer"),
        button("Export XML", [&] { saveFiling(books, "DPHEVD", generuj_xml(books, statement)); }).icon("filetype-xml"),
        closeButton());
    // onChange answers to later changes, so the filter for the starting direction is applied here
    // before the form opens.
    showDirection();
    form.run();
}

} // namespace obrix::vat
