/*
 * Adds one labelled row to a caller's form for picking a code and showing its name. Desks and
 * centres leave this to zq_vyberc, while invoice types have their own picker, because a side may
 * narrow the choice. The code goes straight into the caller's variable, which must live as long as
 * the form.
 */
#include "masterdata/forms/dormant_pickers.h"

#include "framework/ui/code_lookup.h"
#include "framework/ui/grid.h"
#include "framework/ui/pick_list.h"

namespace obrix::masterdata {

void zq_pokl(ui::Form& form, Books& books, QString& desk)
{
    form.row("Pokladna:", ui::zq_vyberc(desk, books.pokl, Pokl::Drupo, Pokl::Nazpo));
}

void zq_stred(ui::Form& form, Books& books, int& centre)
{
    form.row("Středisko:", ui::zq_vyberc(centre, books.str, Str::Scis, Str::Snaz));
}

void zq_drufa(ui::Form& form, Books& books, QString& type, const QString& smer)
{
    const QString side = smer.trimmed();
    const auto offered = [&books, side] {
        return side.isEmpty() ? books.drufakt.all() : books.drufakt.where(Drufakt::Smefa == side);
    };
    // A type that exists but belongs to another side counts as unknown: with side "D", a type of
    // side "O" shows no name and opens the picker on leaving.
    const auto named = [&books, &type, side] {
        const auto found = books.drufakt.find(Drufakt::Drufa == type);
        return found && (side.isEmpty() || found->smefa == side) ? found : std::nullopt;
    };
    const auto choose = [&form, &type, offered] {
        const ui::Grid<Drufakt> grid(offered().orderBy(Drufakt::Drufa), {{"", Drufakt::Drufa}, {"", Drufakt::Nazfa}});
        // Cancelling keeps the code as typed.
        if (const auto row = ui::pick(form.zq(), "Výběr", grid.withoutHeads()))
            type = row->drufa;
    };
    const ui::Box code = ui::text(type).like(Drufakt::Drufa).mask("!!").onDoubleClick(choose).onLeave([=] {
        if (!named())
            choose();
    });
    form.row("Druh faktur:", code, ui::shown([=] { return named().value_or(Drufakt{}).nazfa; }).like(Drufakt::Nazfa));
}

} // namespace obrix::masterdata
