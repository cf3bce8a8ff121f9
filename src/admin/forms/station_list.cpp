/*
 * Shows the logged-in stations in a window that outlives the call that opened it. StationList
 * holds the data access, the grid and the form together, and a timer reloads the grid from the
 * registry.
 */
#include "admin/forms/station_list.h"

#include "framework/data/tables/system.table.h"
#include "framework/data/zq.h"
#include "framework/ui/form_window.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::admin {

using namespace ui;

namespace {

constexpr int redrawInterval = 3000;

/// Owns all that the open list needs, and goes when the list is closed.
class StationList {
public:
    explicit StationList(Station& station)
        : zq_(station),
          registry_(zq_.use<Prihlaseni>(station.ccfcis, Prihlaseni::structure().name(), Access::ReadOnly)),
          grid_(registry_.all(), {{"Stanice a uživatel", Prihlaseni::Stanice}}), form_(zq_, "Přihlášené stanice")
    {
        registry_.open();
        grid_.lines(12);
        form_.row(grid_);
        form_.every(redrawInterval, [this] { grid_.reload(); });
        form_.onOpen([this] { form_.window().setMinimumSize(form_.window().size()); });
    }

    void show(std::unique_ptr<StationList> self)
    {
        // The callback given to the form owns this object. Its reset destroys the list, the form
        // included, so nothing may use them after it. A shared_ptr keeps the lambda copyable,
        // which a unique_ptr would not.
        form_.show([owned = std::shared_ptr<StationList>(std::move(self))]() mutable { owned.reset(); });
    }

private:
    // Members are built in this order: the table needs zq_ and the grid needs the table, so the
    // declarations must not be rearranged.
    Zq zq_;
    Table<Prihlaseni> registry_;
    Grid<Prihlaseni> grid_;
    Form form_;
};

} // namespace

void fmstanice(Station& station)
{
    auto list = std::make_unique<StationList>(station);
    StationList& shown = *list;
    shown.show(std::move(list));
}

} // namespace obrix::admin
