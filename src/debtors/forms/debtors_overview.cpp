/*
 * Runs a form whose boxes edit one set of conditions, and prints or exports the invoices that meet
 * them. The boxes, the two output actions and the rule for the IČO row all work on that same set
 * by reference. Each output queries the books anew, so it follows the conditions as they stand
 * when it is asked for.
 */
#include "debtors/forms/debtors_overview.h"

#include "debtors/forms/partner_bound.h"
#include "debtors/rules/debtors_overview.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/condition_rows.h"

namespace obrix::debtors {

using namespace ui;

void showDebtorsOverview(Books& books)
{
    OverviewConditions chosen = OverviewConditions::initial(books);
    // An empty result is reported here and becomes nullopt, so neither output has to deal with an
    // empty list.
    const auto selected = [&]() -> std::optional<std::vector<DebtorInvoice>> {
        auto rows = debtorInvoices(books, chosen);
        if (rows.empty()) {
            oznam(books, "Žádná faktura neodpovídá podmínce");
            return std::nullopt;
        }
        return rows;
    };
    const auto tiskni = [&] {
        if (const auto rows = selected())
            tiskw(books, overviewLayout(chosen), overviewRows(books, *rows, chosen),
                  {{"podminka", podminka(chosen)}, {"datum_po", chosen.overdueBefore}});
    };
    // Gives false when nothing was found, without calling copytoxls; otherwise the result is that
    // of the export.
    const auto write = [&](const QString& file) {
        const auto rows = selected();
        return rows && copytoxls(books, overviewExport(books, *rows, chosen), file);
    };
    // Choices count from one: 3 is the last of the three sort orders, IČO, so layout 1 is
    // \"Přehled\". Reordering either list of options below would break this test.
    const auto icoApplies = [&] { return chosen.layout == 1 && chosen.sort == 3; };

    Form form(books, "Podmínky pro tisk neplatičů");
    form.translated();
    form.table([&] {
        const posting::ConditionRows condition(form);
        condition.row("Období:", chosen.periods.on, periodRange(chosen.periods.from, chosen.periods.to));
        condition.range("Datum splatnosti:", chosen.dueDates, [](QDate& bound) { return date(bound); });
        condition.row("Variab. symbol:", chosen.symbols.on,
                      orderedPair(number(chosen.symbols.from, 10).named("Variab. symbol od"),
                                  number(chosen.symbols.to, 10).named("Variab. symbol do")));
        condition.row("Partneři:", chosen.partners.on,
                      orderedPair(partnerBound(books, chosen.partners.from, "Partneři od"),
                                  partnerBound(books, chosen.partners.to, "Partneři do")));
        condition.row("Střediska:", chosen.centres.on,
                      orderedPair(number(chosen.centres.from, 3).named("Střediska od"),
                                  number(chosen.centres.to, 3).named("Střediska do")));
        condition.row("Výčet druhů faktur:", chosen.types.on,
                      text(chosen.types.text, listOfTypesWidth).upper().named("Výčet druhů faktur"));
        condition.row("Výčet anal. účtů:", chosen.accounts.on,
                      text(chosen.accounts.text, listOfTypesWidth).upper().named("Výčet anal. účtů"));
        form.row(check(chosen.withoutCourt, "Bez soudně vymáhaných").tabStop());
        // Uses the same test as the derive step below, so the row and the stored switch follow one
        // rule.
        condition.row("Jen pro IČO odběratele:", chosen.byIco, masterdata::icoBox(books, chosen.ico).named("IČO"),
                      icoApplies);
    });
    form.row("Po splatnosti - před datem:", date(chosen.overdueBefore));
    form.group("Sestava:", [&] {
        form.row(options(chosen.layout, {"Přehled", "Po střediscích", "Seznam", "Sloupec - po splatnosti"}));
    });
    form.group("Třídit podle:", [&] { form.row(options(chosen.sort, {"Názvů", "Čísel", "IČO"})); });
    // Without this, a switch set under layout 1 and sort 3 would stay on in the conditions after a
    // change to another sort. It only ever clears the switch, so going back to sort 3 leaves it
    // off.
    form.derive([&] {
        if (!icoApplies())
            chosen.byIco = false;
    });
    form.row(cnt_tisk(tiskni, write));
    // The form holds references to the locals above, so it has to finish its work before this
    // function returns.
    form.run();
}

} // namespace obrix::debtors
