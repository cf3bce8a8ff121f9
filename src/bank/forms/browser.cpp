/*
 * Puts the stored bank items into a full-screen grid and hangs the work on one item, or on the
 * filtered list, onto the buttons below it. showItems builds the grid, the filter and the buttons,
 * and the hooks read the grid's current row when pressed, so they act on the row under the cursor
 * at that moment. The print takes its rows from the filter object and not from the grid. The hooks
 * hold references to the locals of showItems, which therefore have to live until form.run()
 * returns.
 */
#include "bank/forms/browser.h"

#include "bank/forms/repair_form.h"
#include "bank/rules/deferred_items.h"
#include "bank/rules/statement_book.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "posting/forms/cards.h"
#include "posting/forms/correction_form.h"
#include "posting/forms/repair_mode.h"
#include "posting/forms/tax_document_form.h"
#include "posting/forms/vat_dialogs.h"
#include "posting/rules/numbering.h"

namespace obrix::bank {

using namespace ui;
using namespace posting;

namespace {

// One test decides the cyan marks of statement number, date, type and amount, the state of the two
// tax-document buttons and the refusal in issueDocumentFor, so a change here moves them together.
bool isTaxDocument(const Platby& item)
{
    return item.typpl == "D";
}

void addColumns(Books& books, const Grid<Platby>& grid)
{
    const QString amount = "999 999 999.99";
    // Two levels: a ddpriz of 1 marks the cell but yields an invalid QColor, while 2 marks it and
    // turns the text red.
    grid.column("Období", Platby::Obdpl).markIf(Platby::Ddpriz > 0).textColour([](const Platby& item) {
        return item.ddpriz == 2 ? marks::red : QColor();
    });
    grid.column("BA", Platby::Banpl);
    grid.column("Č.výpisu", [](const Platby& item) { return statementLineText(item.cvupl); })
        .chars(7)
        .markIf(isTaxDocument, marks::cyan);
    grid.column("Datum", Platby::Datpl).markIf(isTaxDocument, marks::cyan);
    // The hook replaces the whole row with what retype returns, so fields that change along with
    // the type reach the grid too.
    grid.column("Typ", Platby::Typpl, "!")
        .editable()
        .markIf(isTaxDocument, marks::cyan)
        .onChange([&books](Platby& item) { item = retype(books, item, item.typpl); });
    grid.column("Částka v Kč", Platby::Caspl, amount).markIf(isTaxDocument, marks::cyan);
    grid.columns({{"Popis platby", Platby::Adrpl},
                  {"Var.symbol", Platby::Cispl},
                  {"Bankovní účet", Platby::Uctpl},
                  {"K.S.", Platby::Konpl}});
    grid.column("K zaúčtování", Platby::Zbypl, amount).markIf(!Platby::Zrupl);
    grid.columns({{"FA", Platby::Drfpl},
                  {"Sb.č.", Platby::Fakpl},
                  {"Částka v CM", Platby::Casplm, amount},
                  {"Měna", Platby::Menapl}});
    grid.column("Číslo DD", Platby::Cddpl).markIf(Platby::Cddpl != 0, marks::cyan);
}

Filter<Platby> itemFilter(const Station& station, Period open)
{
    // The empty third value of the date keeps today in fourth place, where the period has the open
    // period.
    return {{"Období", Platby::Obdpl, "9999/99", open},
            {"Částka", Platby::Caspl, "999999999.99"},
            {"Var.s.", Platby::Cispl},
            {"Datum", Platby::Datpl, {}, station.clock.today()},
            {"Bank.účet", Platby::Uctpl},
            {"Ozn.účtu", Platby::Banpl, "!!"},
            {"Popis", Platby::Adrpl, "!!!!!!!!!!!!"},
            {"Zaúčtovaná", Platby::Zrupl}};
}

void printItems(Books& books, const Filter<Platby>& filter)
{
    // With no matching rows nothing is printed and no message appears. The condition is handed
    // over as text beside the rows.
    if (auto items = filter.rows(books.platby.all().orderBy(Platby::Banpl)); !items.empty())
        tiskw(books, "r0bankw", statementRows(books, std::move(items)), {{"podminka", filter.podmp()}});
}

void issueDocumentFor(Books& books, const Platby& item)
{
    if (!isTaxDocument(item))
        throw Refusal("Není daňový doklad !", Refusal::Style::Passing);
    issueTaxDocument(books, item);
}

} // namespace

void showItems(Books& books)
{
    // Read once on opening, so the filter and the starting position of the grid use the same
    // period.
    const Period open = books.dod.row().dobdb;
    const Grid grid(books.platby);
    const Filter<Platby> filter = itemFilter(books.station, open);
    const RepairMode repairs(books, 'B', "bance", "HLEDPL");

    const auto action = [](const QString& text, const QString& tip, Hook hook) {
        return button(text, std::move(hook)).tip(tip).returnsFocus();
    };
    // Wraps work on an item as a button hook that does nothing when the grid has no current row.
    // `work` is copied because the hook outlives this call.
    const auto onItem = [&](std::function<void(const Platby&)> work) {
        return [&grid, work] {
            if (const auto item = grid.current())
                work(*item);
        };
    };
    // Without a current row the test runs on a default Platby, so an empty optional is not
    // dereferenced.
    const auto isOnTaxDocument = [&] { return isTaxDocument(grid.current().value_or(Platby{})); };
    // The list shows every item again, but the print keeps to the condition last built until another is built.
    const auto clearFilter = [&] { grid.filter({}); };
    const Button card = action("info", "Zobrazit podrobné informace o aktuálním dokladu", [&] { infopl(books, grid); });

    addColumns(books, grid);
    // Choosing a row presses the card button itself, so both ways open the card through the same
    // hook.
    grid.remembersLayout(books, "hledpl").onChoose([&] { card.press(); });
    // This moves the cursor and sets no filter: items of other periods stay in the list.
    grid.seek(Platby::Obdpl == open);

    Form form(books, "Hledání plateb v bance");
    form.fillScreen();
    form.row(grid);
    form.buttons(card, action("filtr", "Zadat podmínku pro zobrazení", [&] { grid.askFilter(books, filter); }),
                 iconButton("x-circle", "Zrušit filtr", clearFilter).returnsFocus(),
                 action("tisk", "Opsat aktuální výběr pohybů na účtu", [&] { printItems(books, filter); }),
                 action("konta", "Zobrazit zaúčtování dokladu",
                        onItem([&](const Platby& item) { opruct(books, CorrectedDocument::of(books, item)); })),
                 action("oprava", "Opravit náležitosti daňového dokladu",
                        onItem([&](const Platby& item) { correctVat(books, item); }))
                     .enabledIf(isOnTaxDocument),
                 action("tisk DD", "Tisk daňového dokladu k záloze",
                        onItem([&](const Platby& item) { issueDocumentFor(books, item); }))
                     .enabledIf(isOnTaxDocument),
                 gap(), repairs.repairButton(onItem([&](const Platby& item) { repairItem(books, item); })),
                 repairs.closeButton().tip("Návrat do základní nabídky"));
    form.run();
}

} // namespace obrix::bank
