/*
 * Gathers conditions in a form, selects the invoices that meet them and prints or exports them in
 * one of six variants. The variant number, 1 to 6, ties the parts together: it picks the caption,
 * the branch of `print` and the shape of the export. The selection is made anew whenever the print
 * or the export is asked for, so it follows the conditions as they stand at that moment.
 * `printInvoiceList` goes round the form and prints rows that the caller has already chosen.
 */
#include "invoices/forms/invoice_book.h"

#include "framework/data/translation.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"
#include "invoices/forms/type_list.h"
#include "invoices/rules/invoice_book.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"
#include "posting/forms/condition_rows.h"

namespace obrix::invoices {

using namespace ui;

namespace {

constexpr const char* variants[] = {"Sborník celkem v Kč", "Po druzích v Kč",    "V Kč bez DPH",
                                    "V cizích měnách",     "Obrat a pohledávky", "Zaúčtování"};

QString caption(int variant, const QString& side)
{
    // Variants count from 1 and the array from 0, so variant 3 reads `variants[2]`, "V Kč bez
    // DPH". Only variant 5 is worded differently for suppliers.
    return variant == 5 && side == "D" ? "Obrat a závazky" : variants[variant - 1];
}

/// The layout's caption is the one the form shows, in the language of the report.
report::Values valuesOf(const Books& books, const QString& side, const QString& napis, const QString& tvar)
{
    return {{"napis", napis},
            {"tvar", tx(books.station, tvar)},
            {"strana", side == "D" ? "dodavatelských" : "odběratelských"}};
}

// Variants 2 to 4 pass the rows through `byType` first; 1, 5 and 6 hand them on in the order of
// the selection. A new variant needs its own case, since `default` serves as variant 6.
void print(Books& books, const SelectedInvoices& selected, int variant, const QString& side)
{
    report::Values values = valuesOf(books, side, selected.napis, caption(variant, side));
    switch (variant) {
    case 1:
        tiskw(books, "r0faktaw", invoiceRows(books, selected.rows), values);
        return;
    case 2:
        tiskw(books, "r0faktw", invoiceRows(books, byType(selected.rows)), values);
        return;
    case 3: {
        // The answer changes only the layout; the rows are the same for both.
        const bool apart = jistota(books, "Vytisknout odděleně za obě sazby DPH?", true);
        tiskw(books, apart ? "r0faktb2" : "r0faktb", invoiceRows(books, byType(selected.rows)), values);
        return;
    }
    case 4:
        tiskw(books, "r0faktcw", invoiceRows(books, byType(selected.rows)), values);
        return;
    case 5:
        tiskw(books, "r0fakto", partnerTurnovers(books, selected.rows), values);
        return;
    default: {
        // The total adds `casfa` once for each invoice, independently of the rows that
        // `postingRows` makes for the layout.
        Decimal total;
        for (const Faktury& invoice : selected.rows)
            total += invoice.casfa;
        values.emplace("suma_casfa", total);
        tiskw(books, "r0faktu", postingRows(books, selected.rows), values);
        return;
    }
    }
}

void conditionRows(Books& books, Form& form, BookConditions& chosen, const QString& side)
{
    const posting::ConditionRows condition(form);
    condition.row("Období:", chosen.periods.on, periodRange(chosen.periods.from, chosen.periods.to));
    // The handler runs after this function has returned, so it keeps its own copy of `side`, while
    // `chosen` must be the caller's object that outlives the form. Leaving the list without a
    // choice keeps the type as typed.
    const auto pickType = [&books, &chosen, side] {
        if (const auto type = hleddf(books, side))
            chosen.type = type->drufa;
    };
    condition.row("Druh faktur:", chosen.byType,
                  text(chosen.type, 2).upper().named("Druh faktur").onDoubleClick(pickType));
    condition.range("Sborník.čísla:", chosen.numbers, [](qint64& bound) { return number(bound, 6); });
    condition.range("Dat.splatnosti:", chosen.dueDates, [](QDate& bound) { return date(bound); });
    condition.range("Částka:", chosen.amounts, [](Decimal& bound) { return number(bound, 12, 2); });
    condition.range("Var.s.:", chosen.symbols, [](qint64& bound) { return number(bound, 10); });
    condition.row("Partner:", chosen.byPartner, masterdata::partnerBox(books, chosen.partner).named("Partner"));
    condition.row("Popis:", chosen.byText, text(chosen.text, 20).named("Hledaný text"));
    condition.row("Účet:", chosen.byAccount, text(chosen.account, 23).named("Bankovní účet"));
}

} // namespace

void printInvoiceList(Books& books, const QString& side, const std::vector<Faktury>& invoices, const QString& heading)
{
    if (!invoices.empty())
        tiskw(books, "r0faktaw", invoiceRows(books, invoices), valuesOf(books, side, heading, caption(1, side)));
}

void printInvoiceBook(Books& books, const QString& side)
{
    BookConditions conditions = BookConditions::initial(books, side);
    int qqtvar = 1;
    Choices choices;
    for (int variant = 1; variant <= 6; ++variant)
        choices.emplace_back(caption(variant, side));

    // The refusal is thrown before `print` begins, so the question of variant 3 is not asked for
    // an empty selection.
    const auto selected = [&] {
        SelectedInvoices found = selectInvoices(books, conditions);
        if (found.rows.empty())
            throw Refusal("Žádná faktura neodpovídá Vaší podmínce.");
        return found;
    };
    const auto tiskni = [&] { print(books, selected(), qqtvar, side); };
    // The export selects directly, not through `selected`, so an empty result raises no refusal
    // here and reaches `bookExport` as no rows.
    const auto write = [&](const QString& file) {
        const auto rows = selectInvoices(books, conditions).rows;
        return copytoxls(books, masterdata::withAccountTexts(books.station, bookExport(books, rows, qqtvar)), file);
    };

    Form form(books, side == "D" ? "DODAVATELÉ - tisk sborníku faktur" : "ODBĚRATELÉ - tisk sborníku faktur");
    form.translated();
    form.table([&] { conditionRows(books, form, conditions, side); });
    form.group("Tvar sestavy:", [&] { form.row(options(qqtvar, choices)); });
    form.row(cnt_tisk(tiskni, write));
    form.run();
}

} // namespace obrix::invoices
