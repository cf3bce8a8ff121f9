/*
 * Asks for conditions and a layout, then prints or exports bank items or daily turnovers. The form
 * edits one set of conditions and one variant, both held by askStatementPrint, and its buttons
 * hand them to tiskni. That sends the daily turnovers down a path of their own and selects items
 * for the other layouts. A file name decides between export and print on both paths.
 */
#include "bank/forms/statement_prints.h"

#include "bank/rules/daily_turnovers.h"
#include "bank/rules/statement_book.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"
#include "posting/forms/condition_rows.h"

namespace obrix::bank {

using namespace ui;

namespace {

// The order matches the texts of the options in askStatementPrint; change the two together.
enum class Variant { InCrowns, InCurrencies, Postings, DailyTurnovers };

bool putOutTurnovers(Books& books, const StatementConditions& conditions, const QString& file)
{
    auto days = dailyTurnovers(books, conditions);
    // Worked out before the rows are moved into the dataset. One row of a foreign-currency account
    // is enough to choose the layout with currencies for the whole print.
    const bool hasCurrency = std::ranges::any_of(days, &DailyTurnover::cm);
    const Dataset rows = Dataset::of(std::move(days));
    if (!file.isEmpty())
        return copytoxls(books, rows, file);
    tiskw(books, hasCurrency ? "obraty_pl2" : "obraty_pl", rows, {{"podminka", turnoverConditionText(conditions)}});
    return true;
}

/// Prints, or with a file name exports. False when the file was not written.
bool tiskni(Books& books, const StatementConditions& conditions, Variant variant, const QString& file = {})
{
    if (variant == Variant::DailyTurnovers)
        return putOutTurnovers(books, conditions, file);

    auto items = selectItems(books, conditions);
    // Stops print and export alike, before any output is begun.
    if (items.empty())
        throw Refusal("Žádný doklad neodpovídá Vaší podmínce.");
    // The export has the same columns for every item layout, since `variant` matters only to the
    // printing below.
    if (!file.isEmpty())
        return copytoxls(books, exportRows(std::move(items)), file);

    const report::Values values{{"podminka", conditionText(conditions)}};
    if (variant == Variant::Postings)
        tiskw(books, "r0banku", postingRows(books, std::move(items)), values);
    else
        tiskw(books, variant == Variant::InCrowns ? "r0bankw" : "r0bankw2", statementRows(books, std::move(items)),
              values);
    return true;
}

void conditionRows(Form& form, StatementConditions& wanted, const Predicate& listsItems)
{
    const posting::ConditionRows condition(form);
    // Generic because the bounds differ in type: statement numbers are whole, amounts have two
    // decimals.
    const auto numbers = [](auto& bounds, const QString& name, int width, int decimals = 0) {
        return orderedPair(number(bounds.from, width, decimals).named(name + " od"),
                           number(bounds.to, width, decimals).named(name + " do"));
    };
    condition.row("Období:", wanted.period.on, periodRange(wanted.period.from, wanted.period.to));
    condition.row("Bank. učet:", wanted.account.on, text(wanted.account.text, 2).upper().named("Označení účtu"));
    condition.row("Čísla výpisů:", wanted.statement.on, numbers(wanted.statement, "Výpis", 4));
    condition.row("Datum:", wanted.date.on, dateRange(wanted.date.from, wanted.date.to));
    // From here on the conditions test a single item. They get `listsItems` because a daily
    // turnover is a sum and has no amount, symbol or text of one item to compare.
    condition.row("Částka:", wanted.amount.on, numbers(wanted.amount, "Částka", 13, 2), listsItems);
    condition.row("Var.s.:", wanted.symbol.on, numbers(wanted.symbol, "Symbol", 10), listsItems);
    condition.row("Popis:", wanted.text.on, text(wanted.text.text, 20).named("Část popisu"), listsItems);
    condition.row("Účet:", wanted.counterAccount.on, text(wanted.counterAccount.text, 20).named("Část protiúčtu"),
                  listsItems);
}

} // namespace

void askStatementPrint(Books& books)
{
    StatementConditions wanted = StatementConditions::usual(books);
    Variant variant = Variant::InCrowns;
    const auto listsItems = [&] { return variant != Variant::DailyTurnovers; };
    // Runs when the layout changes. Switching back to an item layout does not turn these
    // conditions on again.
    const auto dropItemConditions = [&] {
        if (!listsItems())
            wanted.amount.on = wanted.symbol.on = wanted.text.on = wanted.counterAccount.on = false;
    };

    Form form(books, "Podmínky pro tisk z bankovních výpisů");
    form.translated();
    form.table([&] { conditionRows(form, wanted, listsItems); });
    // Where the choice is hidden, the variant stays at InCrowns, as nothing else here changes it.
    form.row("Tvar sestavy:", options(variant, {"V Kč", "V cizích měnách", "Zaúčtování", "Přehled denních obratů"})
                                  .across(false)
                                  .visibleIf(books.station.txjazyk == 0)
                                  .onChange(dropItemConditions));
    // Printing can ignore the result, since tiskni without a file name either returns true or
    // throws. The export passes it on, so that a file that was not written is noticed.
    form.row(cnt_tisk([&] { tiskni(books, wanted, variant); },
                      [&](const QString& file) { return tiskni(books, wanted, variant, file); }));
    form.run();
}

} // namespace obrix::bank
