/*
 * Builds the condition forms for three prints: the unpaid invoices of a side, their recapitulation
 * by partner, and the paid invoices of natural persons. Each function keeps its conditions in
 * local variables that the boxes edit in place. The callbacks given to the print buttons read
 * those variables when they are pressed, fetch the rows anew and pass them on to the print or the
 * export. A second print from the same form therefore follows the conditions as they stand then.
 */
#include "invoices/forms/unpaid_invoices.h"

#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"
#include "invoices/rules/unpaid_invoices.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/condition_rows.h"

namespace obrix::invoices {

using namespace ui;

namespace {

// The switches and value boxes write straight into `chosen`, which must therefore outlive the
// form. Side D words the partner rows for suppliers, any other side for customers.
void conditionRows(Books& books, Form& form, UnpaidConditions& chosen)
{
    const bool received = chosen.side == "D";
    const posting::ConditionRows condition(form);
    condition.range("Datum splatnosti:", chosen.dueDates, [](QDate& bound) { return date(bound); });
    condition.row("Výčet druhů faktur:", chosen.types.on,
                  text(chosen.types.text, posting::listBoxWidth).upper().named("Výčet druhů faktur"));
    condition.row("Variabilní symbol:", chosen.symbols.on, symbolRange(chosen.symbols.from, chosen.symbols.to));
    condition.row("Období:", chosen.periods.on, periodRange(chosen.periods.from, chosen.periods.to));
    condition.row("Výčet anal. účtů:", chosen.accounts.on, text(chosen.accounts.text, 40).named("Výčet anal. účtů"));
    condition.row(received ? "Číslo dodavatele:" : "Číslo odběratele:", chosen.byPartner,
                  masterdata::partnerBox(books, chosen.partner).named("Číslo partnera"));
    condition.row(received ? "IČO dodavatele:" : "IČO odběratele:", chosen.byIco,
                  masterdata::icoBox(books, chosen.ico).named("IČO partnera"));
    condition.row("Název, popis:", chosen.text.on, text(chosen.text.text, 20).upper().named("Název, popis"));
    condition.range("Priorita:", chosen.priorities, [](int& bound) { return spinner(bound, 0, 9); });
    condition.row("Stav na konci období:", chosen.atPeriodEnd, period(chosen.periodEnd).named("Konec období"));
}

// The attachment under §44 is offered for every side but D. It goes last, so the five orders
// before it keep the same places on both sides.
Choices sortChoices(const QString& side)
{
    Choices choices{"Data splatnosti", "Čísel partnerů", "Adres partnerů", "Čísel faktur",
                    "Data splatnosti - sestava na šířku"};
    if (side != "D")
        choices.emplace_back("Příloha k DD podle §44");
    return choices;
}

} // namespace

void printUnpaidInvoices(Books& books, const QString& side)
{
    UnpaidConditions chosen = UnpaidConditions::initial(books, side);
    // The layout and both headings come with the list, so this one call serves every sort order.
    // Without a list nothing is printed. The overdue date goes in twice, once for working out the
    // rows and once for the report itself, and both must be the same value.
    const auto tiskni = [&] {
        const auto list = unpaidInvoices(books, chosen);
        if (!list)
            return;
        tiskw(books, list->layout, unpaidRows(*list, chosen.overdueBefore),
              {{"nadpis", list->nadpis},
               {"nadpis2", list->nadpis2},
               {"qpdnu", chosen.daysSinceIssue},
               {"datum_po", chosen.overdueBefore}});
    };
    // False when there is no list, and then the export is not started and no file is written by
    // it; otherwise the result of the export.
    const auto write = [&](const QString& file) {
        const auto list = unpaidInvoices(books, chosen);
        return list && exportToXls(books, unpaidExport(*list), file);
    };

    Form form(books, "Podmínky pro tisk neuhrazených faktur");
    form.translated();
    form.row(label("Výběr faktur:", TextStyle::Bold));
    form.table([&] { conditionRows(books, form, chosen); });
    // The order stands beside the switches, so that the form fits a small screen at a larger scale.
    form.beside([&] {
        form.section([&] {
            form.row(check(chosen.domestic, "Tuzemské").tabStop(), check(chosen.foreign, "Zahraniční").tabStop(),
                     check(chosen.advances, "Zálohové").tabStop());
            // Only the customers' side shows this switch; on side D the row is hidden and the
            // condition keeps its initial value.
            form.row(check(chosen.atCourt, "Včetně soudně vymáhaných").tabStop().visibleIf(side != "D"));
            form.row(check(chosen.buffers, "Včetně faktur v ručním pořízení").tabStop());
            form.row(check(chosen.daysSinceIssue, "Uvést počet dnů od vystavení").tabStop());
            form.row("Po splatnosti - před datem:", date(chosen.overdueBefore));
        });
        form.group("Třídit podle:", [&] { form.row(options(chosen.sort, sortChoices(side))); });
    });
    form.row(cnt_tisk(tiskni, write));
    form.run();
}

void printOverdueRecapitulation(Books& books, const QString& side)
{
    // Looks at the whole invoice table, not at the chosen side: a side without invoices still gets
    // its form as long as the other has some.
    if (!books.faktury.all().exists())
        return oznam(books, "Soubor faktur neobsahuje data");
    OverdueConditions chosen{.side = side, .date = books.station.datum, .periodEnd = books.dod.row().dobdd};
    // Shared by the print and the export, so both work from the same conditions.
    const auto sums = [&] { return overdueSums(books, chosen); };
    const bool received = side == "D";
    // Worked out at each print, because the checks may have changed since the form opened. With
    // both checks on, customers get "Odběratelé - bez zálohových faktur - bez soudně vymáhaných",
    // while suppliers get just "Dodavatelé - bez zálohových faktur", as the court check is
    // disabled for them.
    const auto heading = [&] {
        QString text = received ? "Dodavatelé" : "Odběratelé";
        if (chosen.withoutAdvances)
            text += " - bez zálohových faktur";
        if (chosen.withoutCourt && !received)
            text += " - bez soudně vymáhaných";
        return text;
    };
    const auto tiskni = [&] {
        if (const auto rows = sums())
            tiskw(books, "r1neplw1", overdueRows(*rows), {{"qnadpis", heading()}, {"datum1", chosen.date}});
    };
    const auto write = [&](const QString& file) {
        const auto rows = sums();
        return rows && copytoxls(books, overdueRows(*rows), file);
    };
    // Keeps the date at the end of the chosen period: April 2024 gives 30 April 2024. It has to
    // run both when the check changes and when the period box is left, since either can put the
    // date out of step; the date box is closed meanwhile. Unticking leaves the last date in place
    // as the start for typing another.
    const auto followPeriod = [&] {
        if (chosen.atPeriodEnd)
            chosen.date = chosen.periodEnd.lastDay();
    };

    Form form(books, "Podmínky pro tisk neuhrazených faktur");
    form.translated();
    form.row("Tisk ke dni:", date(chosen.date).enabledIf([&] { return !chosen.atPeriodEnd; }));
    form.row("Partneři:", orderedPair(number(chosen.partners.from, 10).named("Partneři od"),
                                      number(chosen.partners.to, 10).named("Partneři do")));
    form.row(check(chosen.atPeriodEnd, "Stav na konci období:").tabStop().onChange(followPeriod),
             period(chosen.periodEnd).enabledIf([&] { return chosen.atPeriodEnd; }).onLeave(followPeriod));
    form.row(check(chosen.withoutAdvances, "Bez zálohových faktur").tabStop());
    form.row(check(chosen.withoutCourt, "Bez soudně vymáhaných").tabStop().enabledIf(!received));
    form.group("Třídit podle:", [&] {
        form.row(options(chosen.sort, {"Názvů odbětatelů / dodavatelů", "Čísel odbětatelů / dodavatelů"}));
    });
    form.row(cnt_tisk(tiskni, write));
    form.run();
}

void printPaidToPersons(Books& books)
{
    // The range starts as the year so far: a station date of 15 May 2024 gives 1 January to 15 May
    // 2024. `datum2` has to come first, because `datum1` takes its year from it.
    QDate datum2 = books.station.datum;
    QDate datum1(datum2.year(), 1, 1);
    Form form(books, "Podmínky pro tisk uhrazených faktur fyzických osob");
    form.translated();
    form.row("Datum:", dateRange(datum1, datum2));
    // Both dates go to the selection and to the report, so the printed range is the one the rows
    // were chosen by. This form passes no export callback, only the print.
    form.row(cnt_tisk([&] {
        tiskw(books, "r1fyzicw", paidToPersons(books, datum1, datum2), {{"datum1", datum1}, {"datum2", datum2}});
    }));
    form.run();
}

} // namespace obrix::invoices
