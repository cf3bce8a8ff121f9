/*
 * Runs three dialogs that ask for the conditions of a VAT list and print it. Each show function
 * keeps its choices in local variables, which the boxes and the button callbacks share by
 * reference, so a button works on what the boxes hold when it is pressed. The lists of advance
 * documents and credit notes go through printOrExport, where printing and the XLS export draw on
 * one row function. The posting check can only be printed, and ends in a message when it finds
 * nothing.
 */
#include "vat/forms/list_conditions.h"

#include "framework/formats/xls.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "vat/rules/advance_documents.h"
#include "vat/rules/credit_notes.h"
#include "vat/rules/posting_check.h"

namespace obrix::vat {

using namespace ui;

namespace {

/// The bar that prints and exports the same rows.
Part printOrExport(std::function<Dataset()> rows, std::function<void(Dataset)> print)
{
    // The callbacks keep copies of both functions, since the parameters are gone once the bar is
    // returned. Rows are collected anew at each press, so a change of conditions between two
    // presses shows in the second.
    return cnt_tisk([=] { print(rows()); },
                    [=](const QString& file) {
                        refusingFileErrors([&] { formats::writeXls(file, rows()); });
                        return true;
                    });
}

void runPostingCheck(Books& books, PostingCheck check)
{
    // `check` is a copy, so tidying the lists here leaves the boxes of the form as typed. Input
    // made of blanks becomes empty and ends the run without a message.
    check.kinds = check.kinds.trimmed().toUpper();
    check.accounts = check.accounts.trimmed().toUpper();
    if (check.kinds.isEmpty() || check.accounts.isEmpty())
        return;
    const auto unpaired = unpairedTax(books, check);
    if (unpaired.empty())
        return oznam(books, "Kontrolou nebyly nalezeny žádné chyby.");
    // False stands for cfsd1 and true for cfsd2, the order in which showPostingCheck offers the
    // two rates.
    const int rate = check.standardRate ? books.station.cfsd2 : books.station.cfsd1;
    tiskw(books, "r0danekw", Dataset::of(unpaired),
          {{"obdobi", check.range.toString()},
           {"qquct1", QString((check.credit ? "DAL: " : "MD: ") + check.accounts)},
           {"qqddd1", QString(QString::number(rate) + "%: " + check.kinds)}});
}

report::Values creditNoteHeadings(const TaxPeriod& range, CreditNoteChoice choice)
{
    // Indexed by the number of the choice, so the order must follow CreditNoteChoice and the
    // options in showCreditNoteConditions. Entries 1 and 2 also begin two subheadings: entry 1,
    // the range and ", ale neuplatněné" make up anadpis2.
    constexpr std::array titles{"Dobropisy uplatněné nebo zaúčtované v období: ", "Dobropisy zaúčtované v období: ",
                                "Dobropisy uplatněné v období: "};
    const auto heading = [&](const char* before, const char* after = "") {
        return QString(before + range.toString() + after);
    };
    return {{"nadpis", heading(titles[static_cast<int>(choice)])},
            {"anadpis1", heading("Dobropisy uplatněné a zaúčtované v období: ")},
            {"anadpis2", heading(titles[1], ", ale neuplatněné")},
            {"anadpis3", heading(titles[2], ", ale zaúčtované v jiném")}};
}

} // namespace

void showPostingCheck(Books& books)
{
    // Both ends start at the same period, so an untouched dialog checks that one period.
    const Period open = books.dod.row().dobd;
    PostingCheck check{{open, open}};
    const auto percent = [](int rate) { return QString(QString::number(rate) + " %"); };

    Form form(books, "Kontrola zaúčtování daňových dokladů");
    form.row("Období (RRRR/MM):", periodRange(check.range.from, check.range.to));
    form.group("Seznam typů daňových dokladů, oddělených čárkami (např. A1,A2,A3):", [&] {
        form.row(text(check.kinds, 80).upper().chars(60).wide().named("Seznam typů"));
        form.row("Sazba DPH:",
                 options(check.standardRate, {percent(books.station.cfsd1), percent(books.station.cfsd2)}));
    });
    form.group("Seznam analytických účtů oddělených čárkami (např. 34301,34302):", [&] {
        form.row(text(check.accounts).chars(60).wide().named("Seznam účtů"));
        form.row("Strana:", options(check.credit, {"Má dáti (přijatá plnění)", "Dal (uskutečněná plnění a dovozy)"}));
    });
    form.row(cnt_tisk([&] { runPostingCheck(books, check); }));
    form.run();
}

void showAdvanceConditions(Books& books)
{
    const Period open = books.dod.row().dobd;
    // The last day starts at the station's date, while firstDay keeps the default of
    // AdvanceSelection.
    AdvanceSelection chosen{.range = {open, open}, .lastDay = books.station.datum};
    const QString sourceTip = "Vybrat pouze příjmy nebo výdaje";

    Form form(books, "Podmínky pro tisk daňových dokladů");
    form.row("Vybrat doklady:", check(chosen.cash, "V pokladně").tip(sourceTip).tabStop(),
             check(chosen.bank, "V bance").tip(sourceTip).tabStop());
    form.table([&] {
        form.row(check(chosen.byPeriod, "Období:").tip("Zadat období pro výběr").tabStop(),
                 periodRange(chosen.range.from, chosen.range.to).enabledIf([&] { return chosen.byPeriod; }));
        form.row(check(chosen.byDate, "Datum vystavení:").tip("Zadat datum").tabStop(),
                 orderedPair(date(chosen.firstDay).tip("Dolní mez intervalu datumů"),
                             date(chosen.lastDay).tip("Horní mez intervalu datumů"))
                     .enabledIf([&] { return chosen.byDate; }));
    });
    // The caption is built by napis() at the moment of printing, so it names the conditions that
    // chose the rows.
    form.row(printOrExport([&] { return Dataset::of(advanceDocuments(books, chosen)); },
                           [&](Dataset rows) {
                               tiskw(books, "r0dandok", rows, {{"napis", chosen.napis()}});
                           }));
    form.run();
}

void showCreditNoteConditions(Books& books)
{
    // This range starts at dobdo, whereas the other two dialogs start at dobd.
    const Period open = books.dod.row().dobdo;
    TaxPeriod range{open, open};
    CreditNoteChoice choice = CreditNoteChoice::Any;

    Form form(books, "Podmínky pro tisk seznamu dobropisů");
    form.row("Období zaúčtování nebo uplatnění:", periodRange(range.from, range.to));
    form.group("Vytisknout:", [&] {
        form.row(options(choice, {"Vše, co se týká období", "Zaúčtované v období", "Uplatněné v období"}));
    });
    form.row(printOrExport([&] { return creditNotes(books, range, choice); },
                           [&](Dataset rows) { tiskw(books, "r0dobropis", rows, creditNoteHeadings(range, choice)); }));
    form.run();
}

} // namespace obrix::vat
