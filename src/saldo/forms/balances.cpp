/*
 * Asks for the conditions of the saldo balances and prints the result or exports it. The fields
 * write straight into one set of conditions, from which the balances are computed anew for each
 * print or export.
 */
#include "saldo/forms/balances.h"

#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "masterdata/rules/accounts.h"
#include "saldo/rules/balances.h"

namespace obrix::saldo {

using namespace ui;

void printBalances(Books& books)
{
    BalanceConditions chosen{.period = books.dod.row().dobdd};
    // An empty file name prints, any other name exports the rows with the account texts added. It
    // gives false without printing or exporting when no balances come back.
    const auto tiskni = [&](const QString& file) {
        const auto balances = saldoBalances(books, chosen);
        if (!balances)
            return false;
        if (!file.isEmpty())
            return copytoxls(books, masterdata::withAccountTexts(books.station, balances->rows), file);
        tiskw(books, balances->layout, balances->rows, {{"lcNADPIS", balances->nadpis}});
        return true;
    };

    Form form(books, "Tisk zůstatků saldokont");
    form.translated();
    form.group("Zadejte způsob tisku zůstatků:", [&] {
        form.row(options(chosen.kind, {"Souhrny podle druhů", "Souhrny podle druhů a účtů", "Položkově podle účtů",
                                       "Položkově podle účtů a středisek"}));
    });
    // The state at a period's end and the state at the start of the year exclude each other, so
    // ticking one clears the other. Both may stay unticked.
    form.row(
        check(chosen.atPeriodEnd, "Stav na konci období:").tabStop().onChange([&] {
            if (chosen.atPeriodEnd)
                chosen.yearStart = false;
        }),
        period(chosen.period, PeriodBounds(1, 14)).named("Konec období").enabledIf([&] { return chosen.atPeriodEnd; }));
    form.group("Výběr faktur:", [&] {
        form.row(options(chosen.sides, {"Všechny faktury", "Jen dodavatelské", "Jen odběratelské"}));
    });
    form.row(check(chosen.advances, "Včetně zálohových").tabStop());
    form.row(check(chosen.yearStart, "Počátek roku").tabStop().onChange([&] {
        if (chosen.yearStart)
            chosen.atPeriodEnd = false;
    }));
    form.row(cnt_tisk([&] { tiskni({}); }, tiskni));
    form.run();
}

} // namespace obrix::saldo
