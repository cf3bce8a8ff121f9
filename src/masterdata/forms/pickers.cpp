/*
 * Lets the user choose a row of a register and gives back that row, or no value. Accounts, centres
 * and jobs go through a CodePicker, whose entry box runs a local find that moves the list or
 * offers to insert or restore the typed code. Currencies, tax-document kinds and statement rows
 * come from plain grids without such a box. The bool functions at the end wrap the first three for
 * callers that hold just a code.
 */
#include "masterdata/forms/pickers.h"

#include "framework/ui/pick_list.h"
#include "masterdata/forms/chosen_row.h"
#include "masterdata/forms/code_picker.h"
#include "masterdata/forms/rename_forms.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/jobs.h"

namespace obrix::masterdata {

using namespace ui;

std::optional<Anucty> hledau(Books& books, int from)
{
    const Station& station = books.station;
    CodePicker picker(books, "Analytické účty", books.anucty.all().orderBy(Anucty::Aucet));
    picker.column("Účet", Anucty::Aucet, station.cfpic).zeroFilled();
    picker.column("Název analyt.účtu", Anucty::Anazev);
    picker.jumpButtons(Anucty::Aucet, 7, station.cfktr);
    picker.seek(Anucty::Aucet >= from);

    // Unlike the account box, the picker takes 999 for an analytic account.
    constexpr int firstAnalytic = 999;
    int typed = 0;
    const auto find = [&] {
        // A number below 999 is taken for a synthetic account and scaled by cfksu to where its
        // analytic accounts begin: with a cfksu of 1000, typing 221 moves the list to 221000.
        // Nothing is inserted on this path. From 999 up, the number must match an account exactly
        // or is offered for insertion.
        if (typed < firstAnalytic)
            picker.seek(Anucty::Aucet >= typed * station.cfksu);
        else
            picker.findOrInsert(Anucty::Aucet == typed, {.aucet = typed},
                                "Vložit účet číslo " + accountText(station, typed), "Účet je zrušený. Obnovit ?");
    };
    return picker.run(number(typed, accountDigits(station)).zeroFilled(), find, fm_nazev);
}

std::optional<Str> hledstr(Books& books, int from)
{
    CodePicker picker(books, "Číselník středisek", centres(books));
    picker.columns({{"Stř.", Str::Scis}, {"Název střediska", Str::Snaz}});
    picker.jumpButtons(Str::Scis, 9, 100);
    picker.seek(Str::Scis >= from);

    int typed = 0;
    const auto find = [&] {
        // Zero is what an untouched box holds, so it leads back to the top of the list, as a
        // negative number does, and is not offered as a new centre.
        if (typed <= 0)
            picker.first();
        else
            picker.findOrInsert(Str::Scis == typed, {.scis = typed}, QString("Vložit středisko %1 ?").arg(typed, 3),
                                "Středisko je zrušené. Obnovit ?");
    };
    return picker.run(number(typed).like(Str::Scis), find, fm_nazev, "Vybrat zvolené středisko");
}

std::optional<Uzakaz> hledzak(Books& books, const QString& from)
{
    CodePicker picker(books, "Seznam zakázek", jobs(books).where(!Uzakaz::Zuzav));
    picker.columns({{"Zakázka", Uzakaz::Zcis}, {"Název zakázky", Uzakaz::Znaz}, {"IČO", Uzakaz::Ico}});
    picker.seek(Uzakaz::Zcis >= from.trimmed());

    QString typed;
    const auto find = [&] {
        // The list holds open jobs only, so a typed code may belong to a closed one. The last
        // argument clears zuzav on restoring, without which the job would still fall outside the
        // list. A blank code does nothing.
        if (const QString code = typed.trimmed(); !code.isEmpty())
            picker.findOrInsert(Uzakaz::Zcis == code, {.zcis = code},
                                QString("Vložit zakázku označenou %1 ?").arg(code, -10),
                                "Zakázka je zrušena nebo uzavřena. Obnovit ?", [](Uzakaz& job) { job.zuzav = false; });
    };
    return picker.run(text(typed).like(Uzakaz::Zcis).upper(), find, fm_nazev_zak);
}

std::optional<Meny> hledmeny(Books& books)
{
    const Grid grid(books.meny.all().orderBy(Meny::Mena));
    Form form(books, "Cizí měny");
    ChosenRow<Meny> chosen(grid, form);
    form.row(grid.columns({{"Měna", Meny::Mena}, {"Název země", Meny::Zeme}}));
    form.buttons(okButton("vyber", [&] { chosen.take(); }).tip("Vybrat zvolenou položku."), cancelButton("konec"));
    // Both tests are needed before the row is used: the form may be cancelled, and the chosen row
    // may be empty.
    if (!form.run() || !chosen.row())
        return std::nullopt;
    // Read again: another station may have deleted the currency since the list was shown.
    return books.meny.where(Where<Meny>(Condition::recordNumber(Condition::Test::Equal, chosen.row()->recno))).first();
}

std::optional<Dandok> hleddd(Books& books)
{
    const Grid grid(books.dandok.all().orderBy(Dandok::Drudd));
    grid.columns({{"DD", Dandok::Drudd}, {"Název daň.dokl.", Dandok::Nazdd}});
    return pick(books, "Druhy daňových dokladů", grid);
}

std::optional<Vykazy> hl_vykaz(Books& books, std::vector<Vykazy> layout, int from)
{
    const Grid grid(layout);
    grid.columns({{"Řádek", Vykazy::Radek}, {"Ozn.", Vykazy::Ozn}, {"Popis řádku", Vykazy::Nazev}});
    grid.seek(Vykazy::Radek >= from);
    return pick(books, "Výběr řádku výkazu", grid.lines(22));
}

bool pickAccount(Books& books, int& account)
{
    const auto chosen = hledau(books, account);
    account = chosen ? chosen->aucet : account;
    return chosen.has_value();
}

bool pickCentre(Books& books, int& centre)
{
    const auto chosen = hledstr(books, centre);
    centre = chosen ? chosen->scis : centre;
    return chosen.has_value();
}

bool pickJob(Books& books, QString& job)
{
    const auto chosen = hledzak(books, job);
    job = chosen ? chosen->zcis : job;
    return chosen.has_value();
}

} // namespace obrix::masterdata
