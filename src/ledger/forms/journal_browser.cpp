/*
 * Builds the journal window: a grid over the lines that `areaLines` selects for the book, with
 * buttons that filter and print them. One `Filter` object ties the two together: the filter button
 * asks for the condition and shows its text, and the print button passes on that text with the
 * rows the grid gives at that moment. Checks sit in the columns, which hold the user in a cell
 * while its account, centre or job is unknown.
 */
#include "ledger/forms/journal_browser.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "ledger/forms/journal_printing.h"
#include "ledger/rules/journal_area.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/jobs.h"

namespace obrix::ledger {

using namespace ui;

namespace {

constexpr const char* amountPicture = "999 999 999.99";

// The turnover entry is computed from the line, not read from a field. A line with 500 on either
// side and 0 on the other gives 500, so one amount finds it whichever side it was posted on; 500
// against 200 gives 300.
Filter<Hlaknif> journalFilter(Books& books)
{
    const QString amount = "999999999.99";
    return {{"Období", Hlaknif::Obdobi, "9999/99", books.dod.row().dobd},
            {"Účet", Hlaknif::Ucet, books.station.cfpic, 0},
            {"Středisko", Hlaknif::Str, "999", 0},
            {"Má dáti", Hlaknif::Md, amount, Decimal()},
            {"Dal", Hlaknif::Dal, amount, Decimal()},
            {"Obrat MDxDAL", [](const Hlaknif& line) { return (line.md - line.dal).abs(); }, amount, Decimal()},
            {"Poznámka", Hlaknif::Pozn, "XXXXXXXXXXXX"},
            {"Zakázka", Hlaknif::Zak, "!!!!!!!!!!"}};
}

// A line without an account passes only while both its amounts are zero. Account 0 with 100 on one
// side is refused, and any other account must exist in `anucty`.
bool accountIsKnown(Books& books, const Hlaknif& line)
{
    if (line.ucet == 0)
        return line.md.isZero() && line.dal.isZero();
    return books.anucty.where(Anucty::Aucet == line.ucet).exists();
}

void addColumns(Books& books, const Grid<Hlaknif>& grid)
{
    const Station& station = books.station;
    grid.column("Obd.", Hlaknif::Obdobi).readOnly().finds("Hledej období:", "9999/99");
    grid.column("Účet", Hlaknif::Ucet, station.cfpic)
        .zeroFilled()
        .readOnly()
        .finds("Hledej účet:", station.cfpic)
        .onDoubleClick([&books](Hlaknif& line) {
            // When the picker gives nothing back, the line keeps the account it had.
            if (const auto account = masterdata::hledau(books, line.ucet))
                line.ucet = account->aucet;
        })
        .onLeave([&books](Hlaknif& line) {
            if (!accountIsKnown(books, line))
                stay();
        });
    grid.column("Stř.", Hlaknif::Str)
        .readOnly()
        .visibleIf(station.cfstr)
        .finds("Hledej středisko:", "999")
        .onDoubleClick([&books](Hlaknif& line) {
            if (const auto centre = masterdata::hledstr(books, line.str))
                line.str = centre->scis;
        })
        .onLeave([&books](Hlaknif& line) {
            // Centre 0 is let through without a lookup; any other number must be in the table of
            // centres.
            if (line.str != 0 && !books.str.where(Str::Scis == line.str).exists())
                stay();
        });
    grid.column("Má dáti", Hlaknif::Md, amountPicture).readOnly().finds("Hledej částku MD:", "99999999.99");
    grid.column("Dal", Hlaknif::Dal, amountPicture).readOnly().finds("Hledej částku DAL:", "99999999.99");
    grid.column("Zakázka", Hlaknif::Zak, "!!!!!!!!!!")
        .editable()
        .upper()
        .visibleIf(station.cfzak)
        .finds("Hledej v zakázce:", "XXXXXXXXXX")
        .onDoubleClick([&books](Hlaknif& line) {
            if (const auto job = masterdata::hledzak(books, line.zak))
                line.zak = job->zcis;
        })
        .onLeave([&books](Hlaknif& line) {
            if (!line.zak.isEmpty() && !masterdata::findJob(books, line.zak))
                stay();
        });
    // The cell shows the text that `referenceOf` builds, while the search is given the stored
    // field `pozn`.
    grid.column("Poznámka k předpisu", referenceOf).finds("Hledej v poznámce:", "XXXXXXXXXXXX", Hlaknif::Pozn);
    // Can be changed only while `sparid` is not set on the line.
    grid.column("Spár.znak", Hlaknif::Sparzn)
        .editableIf([](const Hlaknif& line) { return !line.sparid; })
        .visibleIf(books.dod.row().dsparzn);
}

} // namespace

void hlakni(Books& books, QChar area, const std::function<void(Form&)>& opened)
{
    const Grid grid(books.hlaknif.where(areaLines(area)));
    addColumns(books, grid);
    // The layout is kept under one name whatever the area, so all the books share it.
    grid.editable().remembersLayout(books, "hlakni");
    const Filter<Hlaknif> filter = journalFilter(books);

    Form form(books, journalTitle(area));
    form.fillScreen();
    form.row(grid);
    form.buttons(closeButton("konec").tip("Ukončit prohlížení deníku"),
                 button("filtr",
                        [&] {
                            if (grid.askFilter(books, filter))
                                notice(books, filter.podmp());
                        })
                     .tip("Zadat podmínku pro zobrazení")
                     .returnsFocus(),
                 button("opis", [&] { printJournal(books, area, grid.rows(), filter.podmp()); })
                     .tip("Opsat aktuální výběr z deníku")
                     .returnsFocus());
    // Calling an empty `std::function` throws, so the hook is set only when the caller gave one.
    // It may capture by reference because `form.run()` below ends before `form` and `opened` do.
    if (opened)
        form.onOpen([&] { opened(form); });
    form.run();
}

} // namespace obrix::ledger
