/*
 * Asks which units of a book to close for a month and returns the codes ticked, or no value when
 * the dialog is left without closing. The grid works on a local list of units that carry the
 * ticks, and the button pressed decides which of the two tick columns is read afterwards.
 */
#include "posting/forms/closing_form.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "posting/rules/closing_units.h"

namespace obrix::posting {

using namespace ui;

namespace {

// Both ticks start false, so a unit is closed only when the user ticks it.
struct Unit : ClosingUnit {
    bool closes = false, closesEntry = false;
};

/// A period, green where it may be closed and red where not, and the tick that closes it.
void addPeriodColumns(const Grid<Unit>& grid, const QString& head, Period Unit::*period, bool Unit::*may,
                      bool Unit::*tick, bool visible = true)
{
    // The member pointers let one function build both pairs of columns; `may` decides the colours
    // and whether the tick can be edited, so the two cannot disagree.
    grid.column(head, period)
        .visibleIf(visible)
        .background([may](const Unit& unit) { return unit.*may ? QColor(192, 255, 192) : QColor(255, 192, 192); })
        .textColour([may](const Unit& unit) { return unit.*may ? QColor() : marks::red; });
    grid.column("Uzavřít", tick).visibleIf(visible).editableIf(may);
}

} // namespace

std::optional<ClosingChoice> askClosing(Books& books, Book book, Period month)
{
    std::vector<Unit> units;
    for (const ClosingUnit& unit : closingUnits(books, book, month))
        units.push_back({unit});
    const bool withEntry = closesEntryPeriods(books.dod.row(), book);

    const Grid grid(units);
    grid.column("DR", [](const Unit& unit) { return unit.code; }).chars(3);
    grid.column("Název", [](const Unit& unit) { return unit.name; }).chars(24);
    grid.column(
            "Účet", [](const Unit& unit) { return unit.account; }, books.station.cfpic)
        .zeroFilled();
    addPeriodColumns(grid, "Pořiz.obd.", &Unit::entryPeriod, &Unit::mayCloseEntry, &Unit::closesEntry, withEntry);
    addPeriodColumns(grid, "Účetní obd.", &Unit::period, &Unit::mayClose, &Unit::closes);

    ClosingChoice choice;
    Form form(books, "Uzávěrka");
    form.row("Uzavření období:", shown(month));
    form.row(grid.lines(8));
    form.buttons(okButton("Uzavřít pro účtování"),
                 okButton("Uzavřít pro pořizování", [&] { choice.isForEntry = true; }).enabledIf(withEntry),
                 cancelButton("konec bez uzávěrky"));
    if (!form.run())
        return std::nullopt;
    // After the entry button, a unit ticked only under "Účetní obd." is left out. The codes may
    // end up empty, which is not the same as no value.
    for (const Unit& unit : units)
        if (choice.isForEntry ? unit.closesEntry : unit.closes)
            choice.codes << unit.code;
    return choice;
}

} // namespace obrix::posting
