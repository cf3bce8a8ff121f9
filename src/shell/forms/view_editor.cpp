#include "shell/forms/view_editor.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::shell {
namespace {

struct Entry {
    QString name;
};

} // namespace

bool fmpohl1(ui::Context context, const Catalogue& catalogue, qint64 id)
{
    Station& station = context.zq.station;
    SavedRows views(station, SavedRows::Views);
    const std::optional<Pohledy> found = views.view(id);
    if (!found)
        return false;
    Pohledy view = *found;
    std::vector<AvailableField> available = availableFields(station.store, catalogue, view.tabulka);
    ViewFields fields = ViewFields::of(view, available);
    int kind = view.typ == "S" ? 1 : 2, purpose = 1;

    std::vector<Entry> chosen, sort;
    const ui::Grid offered(available, {{"Položky k výběru:", &AvailableField::name}});
    const ui::Grid chosenGrid(chosen), sortGrid(sort);
    const auto show = [&] {
        chosen.clear();
        sort.clear();
        for (const QString& name : fields.chosen)
            chosen.push_back({name});
        for (const QString& name : fields.sort)
            sort.push_back({name});
        for (const auto& [grid, at] : {std::pair(&chosenGrid, fields.chosenAt), std::pair(&sortGrid, fields.sortAt)}) {
            grid->reload();
            grid->first();
            for (int step = 0; step < at; ++step)
                grid->next();
        }
    };
    const auto changed = [&](const std::function<void()>& change) {
        fields.chosenAt = chosenGrid.place();
        fields.sortAt = sortGrid.place();
        change();
        show();
    };
    const auto add = [&] {
        if (const auto field = offered.current())
            changed([&] { fields.choose(field->name); });
    };
    const auto addSort = [&] { changed([&] { fields.sortBySelected(); }); };
    offered.onChoose([&](ui::Key) { add(); });
    chosenGrid.onChoose([&](ui::Key) { addSort(); });
    chosenGrid.column("Vybrané položky:", &Entry::name)
        .onKey(Qt::CTRL | Qt::Key_Up, [&](Entry&) { changed([&] { fields.moveChosen(true); }); })
        .onKey(Qt::CTRL | Qt::Key_Down, [&](Entry&) { changed([&] { fields.moveChosen(false); }); });
    sortGrid.column("Třídit podle:", &Entry::name)
        .onKey(Qt::CTRL | Qt::Key_Up, [&](Entry&) { changed([&] { fields.moveSort(true); }); })
        .onKey(Qt::CTRL | Qt::Key_Down, [&](Entry&) { changed([&] { fields.moveSort(false); }); });

    ui::Form form(context, view.nazev);
    form.onOpen([&](ui::Key) { show(); });
    form.beside([&] {
        form.section([&] {
            form.row(offered);
            form.buttons(ui::iconButton("plus-square", "Přidat položku.", [&](ui::Key) { add(); }).returnsFocus());
        });
        form.section([&] {
            form.row(chosenGrid);
            form.row("ctrl+šipky - změna pořadí");
            form.buttons(ui::iconButton("dash-square", "Odstranit položku.",
                                        [&](ui::Key) { changed([&] { fields.removeChosen(); }); })
                             .returnsFocus(),
                         ui::iconButton("plus-square", "Přidat položku.", [&](ui::Key) { addSort(); }).returnsFocus());
        });
        form.section([&] {
            form.row(sortGrid);
            form.row("ctrl+šipky - změna pořadí");
            form.buttons(ui::iconButton("arrow-left-square", "Odstranit položku.", [&](ui::Key) {
                             changed([&] { fields.removeSort(); });
                         }).returnsFocus());
        });
    });
    form.row("Popis", ui::text(view.nazev, 60), "", ui::options(kind, {"Soukromý", "Veřejný"}).across(), "",
             ui::options(purpose, {"Třídit", "Součtovat"}).across());
    form.buttons(ui::iconButton("save", "Uložit výběr.",
                                [&](ui::Key) {
                                    fields.writeInto(view);
                                    view.typ = kind == 1 ? "S" : "V";
                                    views.save(view);
                                    form.confirm();
                                }),
                 ui::closeButton());
    form.run();
    return true;
}

} // namespace obrix::shell
