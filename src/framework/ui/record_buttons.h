#pragma once

#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

// Buttons that work on the current row of a grid over `table`. Each holds its lock only while it runs.
namespace obrix::ui {

/// Lets the user fill in a row; true to store it.
template <class Row>
using RowForm = std::type_identity_t<std::function<bool(Row&)>>;

template <class Row>
Row currentOrRefuse(const Grid<Row>& grid, const char* refusal = "Tabulka neobsahuje žádné záznamy.")
{
    grid.focus();
    if (const auto row = grid.current())
        return *row;
    throw Refusal(refusal);
}

/// Deletes the current row after a question.
template <class Row>
Button zq_vymaz(Context context, Table<Row> table, const Grid<Row>& grid,
                const QString& zq_text = "Opravdu chcete smazat aktuální záznam ?")
{
    const auto remove = [=]() mutable {
        const Lock lock = table.lockRecord(currentOrRefuse(grid).recno);
        if (context.zq.jistota(zq_text))
            grid.remove();
    };
    return button("Vymaž", remove).tip("Vymaže aktuální záznam.");
}

/// Edits a copy of the current row in a form.
template <class Row>
Button zq_oprav(Table<Row> table, const Grid<Row>& grid, RowForm<Row> zq_form)
{
    const auto edit = [=]() mutable {
        Row stored = currentOrRefuse(grid, "Tabulka neobsahuje záznamy.");
        const Lock lock = table.lock(stored);
        if (Row changed = stored; zq_form(changed))
            table.update(stored, changed);
    };
    return button("Oprav", edit).tip("Umožní opravu položek záznamu.");
}

/// A button with a key box: goes to the key typed, brings it back when it is deleted, or inserts it after `zq_text`.
template <class Row, class T>
Part zq_vloz(Table<Row> table, const Grid<Row>& grid, Column<Row, T> zq_klic, const QString& zq_text,
             RowForm<Row> zq_form, std::type_identity_t<T> zq_hodnota = {})
{
    const auto findOrInsert = [=](Zq& zq, const T& key) {
        Table<Row> rows = table;
        const auto keyed = [&] { return rows.where(zq_klic == key).withDeleted().first(); };
        if (!keyed() && zq.jistota(zq_text, true)) {
            const Lock lock = rows.lockTable();
            Row row;
            row.*zq_klic.member = key;
            if (!keyed() && zq_form(row))
                rows.append(row);
        }
        const auto found = keyed();
        if (found && found->deleted) {
            rows.recall(found->recno);
            notice(zq, "Tento klíč již byl vložen.");
        }
        if (found)
            grid.goTo(found->recno);
    };
    return block([=, key = zq_hodnota, asking = false](Form& form) mutable {
        const Box ncislo = boxFor(key).like(zq_klic).named("klíč").enabledIf([&] { return asking; });
        ncislo.onLeave([&] {
            if (key != T{})
                findOrInsert(form.zq(), key);
            asking = false;
            grid.focus();
        });
        const auto ask = [&, ncislo] {
            key = zq_hodnota;
            asking = true;
            ncislo.focus();
        };
        form.row(button("Vlož / Hledej", ask), ncislo);
    });
}

/// What the three free buttons of zq_navigv do; one without an action is greyed out.
struct NavigationActions {
    std::function<void()> insert, print, help;
};

/// Record navigation in a column, with buttons to insert, delete, print and show help.
Part zq_navigv(std::function<void(Move)> move, std::function<void()> remove, NavigationActions actions = {});

} // namespace obrix::ui
