/*
 * Asks for conditions in a form, selects the matching cash documents and hands them to a printed
 * layout or a spreadsheet. A table of variants joins each kind of cash book to its layout and to
 * the function that makes its rows. Payments to natural persons have a form of their own and
 * bypass that table.
 */
#include "cash/forms/book_prints.h"

#include "cash/rules/book_conditions.h"
#include "cash/rules/book_reports.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"
#include "posting/forms/condition_rows.h"

namespace obrix::cash {

using namespace ui;

namespace {

// `rows` also serves to tell variants apart, since some of them share a layout.
struct Variant {
    const char *caption, *layout;
    Dataset (*rows)(Books&, const std::vector<Pokladna>&);
    const char* tip = "";
};

// The order matters: `printCashBook` takes the first entry as the book in CZK, and the form refers
// to entries by position.
constexpr Variant variants[] = {{"V Kč", "r0poklw", cashBook, "Vytisknout sborník v Kč"},
                                {"V cizích měnách", "r0poklw2", cashBook, "Vytisknout knihu v cizích měnách"},
                                {"Součty podle partnerů", "r0poklw3", sumsByPartner},
                                {"Součty podle řidičů (pozn.2)", "r0poklw3", sumsByDriver},
                                {"Zaúčtování", "r0poklu", postingListing}};

void print(Books& books, const Variant& variant, const std::vector<Pokladna>& documents, const QString& napis)
{
    // Partners and drivers share the layout r0poklw3; `ridici` tells it which sums it has
    // received.
    tiskw(books, variant.layout, variant.rows(books, documents),
          {{"napis", napis}, {"tvar", variant.caption}, {"ridici", variant.rows == sumsByDriver}});
}

// The rows keep references into `chosen`, which must therefore outlive the form.
void conditionRows(Books& books, Form& form, BookConditions& chosen)
{
    const posting::ConditionRows condition(form);
    const Part directions = block([&chosen](Form& inner) {
        inner.row(check(chosen.receipts, "příjmy").tabStop(), check(chosen.expenses, "výdaje").tabStop());
    });

    condition.row("Období:", chosen.periods.on, periodRange(chosen.periods.from, chosen.periods.to));
    condition.row("Pokladna:", chosen.byDesk, text(chosen.desk, 2).upper().named("Označení pokladny"));
    condition.range("Čísla řádků:", chosen.rows, [](qint64& bound) { return number(bound, 7); });
    // A change of this condition clears both ticks, so the directions are chosen anew.
    condition.row("Pouze pohyby:", chosen.byDirection, directions).onChange([&] {
        chosen.receipts = chosen.expenses = false;
    });
    condition.range("Částka:", chosen.amounts, [](Decimal& bound) { return number(bound, 12, 2); });
    condition.range("Datum:", chosen.dates, [](QDate& bound) { return date(bound); });
    condition.range("Partner:", chosen.partners, [&](qint64& bound) {
        // A picked number takes the other bound along, as a typed one does.
        return masterdata::partnerBox(books, bound, [&partners = chosen.partners, &bound](const Afm&) {
            // With 10 to 20 set, picking 30 as the lower bound gives 30 to 30, and picking 15 as
            // the upper one gives 10 to 15. The new range is computed in full before it overwrites
            // `bound`, which is one of its ends.
            partners = {true, std::min(partners.from, bound), std::max(partners.to, bound)};
        });
    });
    condition.row("Var.s.:", chosen.bySymbol, number(chosen.symbol, 10).named("Variabilní symbol"));
    condition.row("Popis:", chosen.byText, text(chosen.text, 20).named("Hledaný text"));
}

} // namespace

void printCashBook(Books& books, const std::vector<Pokladna>& documents, const QString& napis)
{
    print(books, variants[0], documents, napis);
}

void printCashBooks(Books& books)
{
    BookConditions conditions = BookConditions::initial(books);
    // Counts from 1, so 3 stands for `variants[2]`, the sums by partner.
    int qqtvar = 1;
    Choices choices;
    for (const Variant& variant : variants)
        choices.emplace_back(variant.caption).tip = variant.tip;

    const auto tiskni = [&] {
        const auto selected = selectDocuments(books, conditions);
        print(books, variants[qqtvar - 1], selected.rows, selected.napis);
    };
    // The export holds the selected documents with their account texts, whichever variant is
    // chosen for printing.
    const auto write = [&](const QString& file) {
        return copytoxls(
            books, masterdata::withAccountTexts(books.station, Dataset::of(selectDocuments(books, conditions).rows)),
            file);
    };

    Form form(books, "Podmínky pro tisk z pokladní knihy");
    form.translated();
    form.table([&] { conditionRows(books, form, conditions); });
    // While the group is hidden the choice keeps its initial 1, and the book in CZK is printed.
    form.group("Tvar sestavy:", [&] { form.row(options(qqtvar, choices)); }).visibleIf(books.station.txjazyk == 0);
    form.row(cnt_tisk(tiskni, write));
    form.run();
}

void printPaymentsToPersons(Books& books)
{
    QDate datum2 = books.station.datum;
    // The range offered runs from New Year to the station's date: for 10 March 2012, from 1
    // January to 10 March 2012.
    QDate datum1(datum2.year(), 1, 1);
    Form form(books, "Podmínky pro tisk plateb fyzickým osobám");
    form.row("Datum:", dateRange(datum1, datum2));
    form.row(cnt_tisk([&] {
        tiskw(books, "r0fyzicw", paymentsToPersons(books, datum1, datum2), {{"datum1", datum1}, {"datum2", datum2}});
    }));
    form.run();
}

} // namespace obrix::cash
