#pragma once

#include "framework/ui/forms.h"
#include "framework/ui/pick_list.h"

namespace obrix::ui {

/// A code box with the name beside it. An unknown code or a double click opens the list at the nearest code.
template <class Row, class T>
Part zq_vyberc(T& code, Table<Row> table, Column<Row, T> cfield, Column<Row, QString> nfield)
{
    return block([=, &code](Form& form) {
        const auto named = [=, &code] { return table.find(cfield == code); };
        const auto rejstrik = [=, &code, &form] {
            const Grid<Row> grid(table.all().orderBy(cfield), {{"", cfield}, {"", nfield}});
            if (!grid.find(cfield >= code))
                grid.last();
            if (const auto row = pick(form.zq(), "Výběr", grid.withoutHeads()))
                code = cfield(*row);
        };
        const Box cis = boxFor(code).like(cfield).onDoubleClick(rejstrik).onLeave([=, &code] {
            if (code != T{} && !named())
                rejstrik();
        });
        form.row(cis, shown([=] { return nfield(named().value_or(Row{})); }).like(nfield));
    });
}

} // namespace obrix::ui
