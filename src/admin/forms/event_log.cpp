/*
 * Shows a company's events in a window with two pages, a sortable list and the details of the
 * current event. Moving in the list copies the current row into a local event and looks up its
 * user's name; the detail page displays those two variables, so it follows the list.
 */
#include "admin/forms/event_log.h"

#include "framework/ui/form_window.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::admin {

using namespace ui;

namespace {

/// The newest events are of most interest, with a few before them for their setting.
void placeNearTheEnd(const Grid<Akce>& grid)
{
    // Goes ten rows back from the last one: among 50 events the cursor lands on row 40.
    grid.last();
    for (int back = 0; back < 10; ++back)
        grid.previous();
}

QString userName(Books& books, int number)
{
    const auto user = books.uzivatel.find(Uzivatel::JmCislo == number);
    return user ? user->jm_uziv.trimmed() : "???";
}

} // namespace

void fmakce(Books& books, const Table<Akce>& events)
{
    Form form(books, "Prohlížení událostí");
    Akce event;
    QString name;
    const Grid grid(events.all());
    // The column is captured by value because the handler runs long after the loop that passes it
    // in; the grid is captured by reference and outlives the form's run.
    const auto sortKey = [&](const GridColumn<Akce>& column) {
        return column.onKey(Qt::Key_F5, [&grid, column](Akce&) { grid.sortBy(column, true); });
    };
    // Only the columns in this vector get F5 sorting, so the description, added after the loop,
    // has none.
    std::vector<GridColumn<Akce>> columns{grid.column("Čas", Akce::Cas).sortableDescending(),
                                          grid.column("Stanice", Akce::Stanice).sortableDescending(),
                                          grid.column("Uživatel", Akce::Uzivatel).sortableDescending(),
                                          grid.column("Druh", Akce::Druh).sortableDescending()};
    for (const auto& column : columns)
        sortKey(column);
    grid.column("Popis", Akce::Popis);
    grid.lines(18).tellsWhyUnsorted().onRowChange([&] {
        // Without a current row the event is reset and the name emptied, so the detail page does
        // not keep showing an earlier event.
        event = grid.current().value_or(Akce{});
        name = grid.current() ? userName(books, event.uzivatel) : QString();
    });

    form.bind(event);
    form.page("Události", [&] { form.row(grid); });
    form.page("Detail", [&] {
        form.row("Datum a čas:",
                 shown([&] { return event.cas.isValid() ? event.cas.toString("dd.MM.yyyy hh:mm:ss") : QString(); }));
        form.row("Stanice:", text(event.stanice).readOnly());
        form.row("Uživatel:", number(event.uzivatel).readOnly(), shown(name));
        form.row("Druh:", text(event.druh).readOnly());
        form.row("Popis:", text(event.popis).readOnly().wide());
        form.row("Příloha:", memo(event.priloha, 10).readOnly());
    });
    // Once open, the window takes its initial size as its minimum, so it can grow but not shrink
    // below it.
    form.onOpen([&] {
        placeNearTheEnd(grid);
        form.window().setMinimumSize(form.window().size());
    });
    form.run();
}

} // namespace obrix::admin
