/*
 * Shows orphaned journal lines or orphaned VAT records in a grid and asks whether to clean them.
 * The two overloads differ in title and columns and share askToClean for the buttons and the
 * answer. Nothing is deleted here: the caller acts on the result.
 */
#include "admin/forms/journal_cleaning_form.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::admin {

using namespace ui;

namespace {

// The form belongs to the caller, which sets its title; this adds the grid and the buttons, then
// waits. Leaving by the cancel button gives false, and the caller must then change nothing.
bool askToClean(Form& form, const Item& grid)
{
    form.row(grid);
    form.buttons(okButton("Vyčistit"), cancelButton("Zpět beze změn"));
    return form.run();
}

} // namespace

bool fmcistit(Books& books, std::vector<OrphanLine>& lines)
{
    const QString amount = "999 999 999.99";
    Form form(books, "Vyčištění hlavní knihy");
    const Grid grid(lines);
    grid.columns({{"Období", OrphanLine::Obdobi, "9999/99"}, {"Doklad", OrphanLine::Doklad}});
    grid.column("Účet", OrphanLine::Ucet, books.station.cfpic).zeroFilled();
    grid.column("Stř.", OrphanLine::Str, "999").zeroFilled();
    grid.columns({{"Má dáti Kč", OrphanLine::Md, amount}, {"Dal Kč", OrphanLine::Dal, amount}});
    return askToClean(form, grid);
}

bool fmcistit(Books& books, std::vector<OrphanVat>& records)
{
    const QString amount = "9 9999 999.99";
    // The headings carry the two rates held by the station, so a cfsd1 of 12 gives "Základ 12%"
    // and "Daň 12%".
    const QString reduced = QString::number(books.station.cfsd1) + "%",
                  standard = QString::number(books.station.cfsd2) + "%";
    Form form(books, "DPH zrušených ostatních dokladů");
    const Grid grid(records, {{"Období", OrphanVat::Obdobi, "9999/99"},
                              {"Č.dokladu", OrphanVat::Cisdd, "9999999999"},
                              {"Popis dokladu", OrphanVat::Popisdd},
                              {"Základ " + reduced, OrphanVat::Casdd1, amount},
                              {"Daň " + reduced, OrphanVat::Dandd1, amount},
                              {"Základ " + standard, OrphanVat::Casdd2, amount},
                              {"Daň " + standard, OrphanVat::Dandd2, amount}});
    return askToClean(form, grid);
}

} // namespace obrix::admin
