#pragma once

#include "framework/ui/grid.h"
#include "framework/ui/grid/code_table.h"

namespace obrix::ui {

/// Shows a grid with the buttons "vyber" and "konec", and gives the row chosen. A picker that needs more is a Form of
/// its own, with `grid.onChoose([&] { form.confirm(); })`.
template <class Row>
std::optional<Row> pick(Context context, const QString& title, const Grid<Row>& grid)
{
    return pickFrom(context, title, grid.any()) ? grid.current() : std::nullopt;
}

/// The general pick list, `fm_vyber`: shows a table's first field and the first text after it, lets the user insert a
/// key, and gives the row chosen.
template <class Row>
std::optional<Row> vyber(Context context, const Query<Row>& query)
{
    const Grid<Row> grid(query);
    CodeTable codes{grid.any(), query.table(), query.selection(), Row::structure(), RowType::of<Row>()};
    return codes.pick(context) ? grid.current() : std::nullopt;
}

} // namespace obrix::ui
