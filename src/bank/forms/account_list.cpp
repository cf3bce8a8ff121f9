/*
 * Shows the register of bank accounts, the card of one account and a list of balances. The
 * register brings the periods into line before it opens, passes the latest one to each card and
 * settles the periods again after it closes. A card works on one account row that its fields and
 * buttons all refer to, and it writes changes through to the table as they are made. Code that
 * gets a new state of the row from the table must therefore assign it back to that same variable.
 */
#include "bank/forms/account_list.h"

#include "bank/rules/accounts.h"
#include "framework/ui/code_list.h"
#include "framework/ui/printing.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/register_card.h"
#include "posting/rules/register_periods.h"

namespace obrix::bank {

using namespace ui;
using namespace posting;

namespace {

// The captions form a table row of their own above the fields. Both rows have seven cells, with
// empty captions over the dashes and the slash, so adding a field means extending both. The branch
// and the bank code are stored as numbers, and zero filling brings back their leading zeros.
void numberRows(Form& form, Uctyb& account)
{
    form.table([&] {
        form.row("Předčíslí:", "", "Účet:", "", "Pob.:", "", "Banka:");
        form.row(number(account.ucetb1).named("Předčíslí"), "-", number(account.ucetb2).named("Číslo účtu"), "-",
                 number(account.ucetb3).zeroFilled().named("Pob."), "/",
                 number(account.kodb).zeroFilled().named("Banka"));
    });
    form.row(label("Pro nahrávání dat z banky rozdělte číslo účtu tak,\n"
                   "aby poslední 3 číslice účtu byly zapsány do pole Pob.",
                   TextStyle::Hint));
}

void setOpeningBalance(Books& books, Uctyb& account)
{
    // Without a last year the takeover is skipped and the opening balance already in the row stays
    // the basis. The recount below follows in both cases.
    if (const auto lastYear =
            askOpeningBalanceSource(books, "Ne - použije se stav zadaný jako 'Zůstatek na počátku roku'",
                                    "Storno - stav na účtě se nebude přepočítávat."))
        account = takeOverOpeningBalance(books, account, *lastYear);
    // The recount must come after the takeover because it starts from the opening balance. Its
    // result goes back into account, which the open card displays.
    account = recountBalance(books, account, lockForRecount(books, Book::Bank));
    oznam(books, "Zůstatek v bance byl přepočítán.");
}

// The handlers built here run later, while the form is running, so they may refer to the account
// but not to locals of this function.
void balanceRows(Books& books, Form& form, Uctyb& account)
{
    const auto isForeign = [&account] { return account.cizmuc; };
    const auto mirror = [&account] { mirrorCrowns(account); };
    const auto balance = [&](const QString& caption, Decimal& crowns, Decimal& inCurrency) {
        // The currency caption is a function, so it follows a change of currency while the card is
        // open. The amount in foreign currency can be edited only on a foreign-currency account;
        // for others it is mirrorCrowns that reacts to a change in crowns.
        form.row(caption, number(crowns).onChange(mirror), "Kč",
                 "v cizí měně:", number(inCurrency).enabledIf(isForeign), label([&account] { return account.menauc; }));
    };
    // Clearing the tick sets the currency back to crowns; setting it leaves the currency for the
    // user to choose.
    const auto followTick = [&account] {
        if (!account.cizmuc)
            account.menauc = "Kč";
    };
    // Return flips the value directly, so the follow-up has to be called here as well. followTick
    // is captured by value because it is a local that no longer exists when the key is pressed.
    const auto toggle = [&account, followTick] {
        account.cizmuc = !account.cizmuc;
        followTick();
    };
    form.row("Devizový účet v cizí měně:", check(account.cizmuc).onChange(followTick).onKey(Qt::Key_Return, toggle),
             currencyBox(books, Book::Bank, account.menauc, "Změnit měnu u účtu ?").enabledIf(isForeign));
    balance("Aktuální zůstatek na účtu:", account.zustuc, account.zustmuc);
    balance("Zůstatek na počátku roku:", account.poc_rok, account.poc_rokm);
    form.row("", button("Nastavit počáteční stav", [&] { setOpeningBalance(books, account); })
                     .tip("Konec minulého roku nebo zadané hodnoty se nastaví jako stav na počátku roku a dopočte se "
                          "aktuální stav."));
}

/// The card of a bank account. `latest` is the latest period that any account had when the register was opened.
void puctbp(Books& books, Uctyb& account, Period latest)
{
    // The row is put in order in the table before the form exists: the crowns are mirrored and an
    // empty period takes the company's dobdb. The card then starts from the stored state, and
    // checkAccountChange compares later changes with that.
    account = books.uctyb.edit(account, [&](Uctyb& row) {
        mirrorCrowns(row);
        if (row.obdjb.isEmpty())
            row.obdjb = books.dod.row().dobdb;
    });

    Form form(books, "Oprava údajů o bankovním účtu");
    form.writeThrough(books.uctyb, account,
                      [&](const Uctyb& stored, const Uctyb& changed) { checkAccountChange(books, stored, changed); });
    form.row("Bank.účet:", text(account.druuc).readOnly(), text(account.nazuc));
    form.beside([&] {
        form.section([&] {
            form.group("Číslo účtu u banky:", [&] { numberRows(form, account); });
            form.row("Účet:", masterdata::aucet(books, account.uctuc).named("Účet banky"),
                     "Středisko:", masterdata::str(books, account.struc));
        });
        form.group("Nast.účtování:", [&] {
            postingAccountRows(books, form, {account.ud1plp, account.ud1plv}, {account.ud2plp, account.ud2plv},
                               {account.preplp, account.preplv}, {account.staucm, account.staucd});
        });
    });
    form.group("Zůstatky:", [&] { balanceRows(books, form, account); });
    form.section([&] { periodRows(books, form, Book::Bank, account.obdjb, account.obdjb_por, latest); });
    // There is no button for saving or discarding, since changes have already been written through
    // when the card closes.
    form.buttons(check(account.imp_ano, "Povolit import banky z jiné instalace účetnictví"), gap(), closeButton());
    form.run();
}

} // namespace

void showAccounts(Books& books)
{
    // Has to run before the list opens, because every card opened from it gets this one value.
    const Period latest = alignUnitPeriods(books, Book::Bank);
    const Dod company = books.dod.row();

    CodeList list(books, "Oprava seznamu bankovních účtů", books.uctyb);
    list.column("OZN", Uctyb::Druuc).upper();
    list.column("Název účtu", Uctyb::Nazuc);
    list.column("Účet", Uctyb::Uctuc, books.station.cfpic).zeroFilled();
    list.column("Akt.obd.", Uctyb::Obdjb).visibleIf(company.dobdjb);
    // Needs both switches: with dobdjb set and dbank_por clear, only the column of the current
    // period appears.
    list.column("Obd.poř.", Uctyb::ObdjbPor).visibleIf(company.dobdjb && company.dbank_por);
    list.onEdit([&](Uctyb& account) { puctbp(books, account, latest); });
    // The accounts are read at the moment of printing, so changes made on the cards are included.
    list.onPrint([&] { tiskw(books, "r0cbankw", Dataset::of(bankAccounts(books).rows())); });
    list.run();

    // Runs only after the list is closed, when the periods can no longer change on a card.
    adoptUnitPeriods(books, Book::Bank);
}

void showBalances(Books& books)
{
    const Grid grid(bankAccounts(books), {{"ÚČET", Uctyb::Druuc}, {"Název účtu", Uctyb::Nazuc}});
    grid.column("SU+AU", Uctyb::Uctuc, books.station.cfpic).zeroFilled();
    grid.columns({{"Zůstatek v Kč", Uctyb::Zustuc}, {"Zůstatek", Uctyb::Zustmuc}, {"Měna", Uctyb::Menauc}});

    Form form(books, "BANKOVNÍ ÚČTY - Zůstatky");
    form.row(grid);
    // Prints the rows of the grid itself, so the paper matches the screen, and gives the focus
    // back afterwards.
    form.buttons(button("opis", [&] { tiskw(books, "r0zuucty", Dataset::of(grid.rows())); }).returnsFocus(),
                 closeButton());
    form.run();
}

} // namespace obrix::bank
