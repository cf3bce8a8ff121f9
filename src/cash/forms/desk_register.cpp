/*
 * Maintains the list of desks and the card of each one. The periods of the desks are aligned
 * before the list opens, which also yields the upper limit handed to each card, and they are
 * adopted once the list has closed. A card writes its changes through to the register as it is
 * edited, whereas the opening balance has its own button, which recounts the cash book under a
 * lock.
 */
#include "cash/forms/desk_register.h"

#include "cash/rules/desk_balances.h"
#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/register_card.h"
#include "posting/rules/register_periods.h"

namespace obrix::cash {

using namespace ui;
using posting::Book;

namespace {

void askOpeningBalance(Books& books, Pokl& desk)
{
    // With a last year to draw on, the opening figures come from that year's record of the same
    // desk; otherwise they come from the desk as it now stands in the card.
    const auto lastYear =
        posting::askOpeningBalanceSource(books, "Ne - použije se stav zadaný jako 'Zůstatek v pokladně'",
                                         "Storno - stav v pokladně se nebude přepočítávat.");
    const Pokl opening = lastYear ? lastYearsDesk(books, *lastYear, desk.drupo) : desk;
    const int overdrawn = setOpeningBalance(books, desk, opening, posting::lockForRecount(books, Book::Cash));
    // The card goes on editing this copy, so it is read again after the recount. Otherwise the
    // boxes could show, and write back, figures from before it.
    desk = books.pokl.read(desk.recno);
    if (overdrawn > 0)
        oznam(books,
              QString("Počet řádků, kdy se zůstatek pokladny \ndostal v průběhu roku do mínusu: %1").arg(overdrawn));
}

void balanceRows(Books& books, Form& form, Pokl& desk)
{
    const auto isForeign = [&] { return desk.cizmpo; };
    // The currency box is greyed once the desk is no longer foreign, so the currency has to be put
    // back to "Kč" here. Ticking the box leaves the currency for the user to choose.
    const auto kindChanged = [&] {
        if (!desk.cizmpo)
            desk.menapo = "Kč";
    };
    // A changed crown balance is passed on to showCrownsAsCurrency, the same step that the card
    // runs on opening.
    form.row("Zůstatek v pokladně:", number(desk.zustpo).onChange([&] { showCrownsAsCurrency(desk); }), "Kč");
    form.row("", check(desk.cizmpo, "Valutová").onChange(kindChanged));
    form.row("Valuta:",
             posting::currencyBox(books, Book::Cash, desk.menapo, "Změnit měnu u pokladny ?").enabledIf(isForeign));
    form.row("v cizí měně:", number(desk.zustmpo).enabledIf(isForeign), label([&] { return desk.menapo; }));
    form.row("", button("Nastavit počáteční stav", [&] { askOpeningBalance(books, desk); })
                     .tip("Konec minulého roku nebo zadané hodnoty se nastaví jako stav na počátku roku a celá "
                          "pokladní kniha se přepočítá")
                     .tabStop(false));
}

/// The card of a desk. `xmax` is the latest period that any desk had when the register opened.
void ppoklp(Books& books, Pokl& desk, Period xmax)
{
    const Dod company = books.dod.row();
    // A desk without a period takes both the period and its order from the company. They are
    // filled together, so that the order belongs to the period beside it, and before the form
    // shows them.
    desk = books.pokl.edit(desk, [&](Pokl& row) {
        if (row.obdjp.isEmpty()) {
            row.obdjp = company.dobdp;
            row.obdjp_por = company.dobdp_por;
        }
        showCrownsAsCurrency(row);
    });

    Form form(books, "Oprava údajů o pokladně");
    // The check receives the stored record beside the changed one, so it can judge the change
    // itself and not just the new values.
    form.writeThrough(books.pokl, desk,
                      [&](const Pokl& stored, const Pokl& changed) { checkDeskChange(books, stored, changed); });
    form.row("Pokladna:", text(desk.drupo).readOnly(), text(desk.nazpo));
    form.row("Účet:", masterdata::aucet(books, desk.uctpo),
             "Středisko:", masterdata::str(books, desk.strpo, [&] { return desk.uctpo; }));
    form.group("Číslování:", [&] {
        form.row(check(desk.cispo, "Číslovat příjmové i výdajové doklady jednou řadou"));
        // With a single series for both directions the first number serves all documents, so the
        // box for expense documents is greyed.
        form.row("Číslo násl. řádku (příjm.dokladu):", number(desk.cispop),
                 "( výdaj.doklady:", number(desk.cispov).enabledIf([&] { return !desk.cispo; }), ")");
    });
    form.beside([&] {
        form.group("Stav:", [&] { balanceRows(books, form, desk); });
        form.group("Účtování:", [&] {
            posting::postingAccountRows(books, form, {desk.ud1pop, desk.ud1pov}, {desk.ud2pop, desk.ud2pov},
                                        {desk.prepop, desk.prepov}, {desk.stapop, desk.stapov});
        });
    });
    posting::periodRows(books, form, Book::Cash, desk.obdjp, desk.obdjp_por, xmax);
    form.row(check(desk.imp_ano, "Povolit import pokladny z jiné instalace účetnictví"));
    form.buttons(closeButton());
    form.run();
}

} // namespace

void showDeskRegister(Books& books)
{
    // Must run before the list is shown, because the cards need the limit. The value stays the
    // same while the register is open, even if a card moves a desk to another period.
    const Period xmax = posting::alignUnitPeriods(books, Book::Cash);
    const Dod company = books.dod.row();

    CodeList list(books, "Oprava seznamu pokladen", books.pokl);
    list.columns({{"PO", Pokl::Drupo, "!!"}, {"Název pokladny", Pokl::Nazpo}, {"Účet", Pokl::Uctpo}});
    list.column("Akt.obd.", Pokl::Obdjp).visibleIf(company.dobdjp);
    list.column("Obd.poř.", Pokl::ObdjpPor).visibleIf(company.dobdjp && company.dpokl_por);
    list.onEdit([&](Pokl& desk) { ppoklp(books, desk, xmax); });
    list.onPrint([&] { tiskw(books, "r0cpoklw", Dataset::of(list.rows())); });
    list.run();

    // Runs after the list has closed, so that it sees the periods as the cards left them.
    posting::adoptUnitPeriods(books, Book::Cash);
}

} // namespace obrix::cash
