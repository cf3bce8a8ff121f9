#include "shell/forms/saved_views.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::shell {

void savedList(ui::Context context, const Catalogue& catalogue, SavedRows::Kind kind)
{
    const bool filters = kind == SavedRows::Filters;
    SavedRows saved(context.zq.station, kind);
    std::vector<CatalogueTable> tables = catalogue.tables;
    std::ranges::sort(tables, [](const auto& a, const auto& b) { return a.name.toUpper() < b.name.toUpper(); });
    ui::Choices choices;
    for (const CatalogueTable& table : tables)
        choices.emplace_back(table.description + "  (" + table.name + ")");
    int chosen = 1;
    const auto table = [&] { return tables.empty() ? CatalogueTable{} : tables[chosen - 1]; };

    std::vector<SavedEntry> entries;
    const ui::Grid grid(entries, {{"Typ", &SavedEntry::kind},
                                  {"Vlastník", &SavedEntry::owner},
                                  {filters ? "Název filtru" : "Název pohledu", &SavedEntry::name}});
    const auto rebuild = [&](qint64 id) {
        entries = saved.visible(table().name);
        grid.reload();
        if (id == 0 || !grid.find([&](const SavedEntry& entry) { return entry.id == id; }))
            grid.first();
    };
    const auto current = [&] { return grid.current().value_or(SavedEntry{}); };

    ui::Form form(context, filters ? "Filtry" : "Pohledy");
    form.onOpen([&](ui::Key) { rebuild(0); });
    form.row("Tabulka", ui::list(chosen, choices).onChange([&](ui::Key) { rebuild(0); }));
    form.row(grid);
    form.buttons(
        ui::iconButton("folder2-open", filters ? "Otevřít filtr." : "Otevřít výběr.",
                       [&](ui::Key) {
                           if (current().id != 0)
                               ui::oznam(context, "Volání procedury FRM_REG.");
                       })
            .returnsFocus(),
        ui::iconButton("file-earmark-plus", filters ? "Nový filtr." : "Nový výběr.",
                       [&](ui::Key) {
                           if (ui::jistota(
                                   context,
                                   (filters ? "Zavést nový filtr do tabulky: " : "Zavést nový pohled do tabulky: ") +
                                       table().description,
                                   false, filters ? "Dotaz ..." : "Dotaz ... "))
                               rebuild(saved.create(table().name));
                       })
            .returnsFocus(),
        ui::iconButton("arrow-repeat", filters ? "Aktualizovat filtry." : "Aktualizovat pohledy.",
                       [&](ui::Key) { rebuild(current().id); })
            .returnsFocus(),
        ui::iconButton("trash", filters ? "Odstranit filtr." : "Odstranit výběr.",
                       [&](ui::Key) {
                           const SavedEntry entry = current();
                           if (entry.id == 0)
                               return;
                           if (!entry.mine)
                               throw Refusal(filters ? "Nemůžete mazat cizí filtry !" : "Nemůžete mazat cizí výběry !",
                                             Refusal::Style::Stop, filters ? "Upozornění ..." : "Upozornění ... ");
                           if (!ui::jistota(
                                   context,
                                   (filters ? "Vymazat filtr do tabulky: " : "Vymazat výběr pohledu do tabulky: ") +
                                       table().description,
                                   false, "Dotaz ... "))
                               return;
                           const int at = grid.place();
                           saved.remove(entry.id);
                           entries = saved.visible(table().name);
                           grid.reload();
                           const std::size_t next = std::size_t(at) < entries.size() ? std::size_t(at) : 0;
                           rebuild(entries.empty() ? 0 : entries[next].id);
                       })
            .returnsFocus(),
        ui::iconButton("files", filters ? "Uložit filtr jako kopii." : "Uložit výběr jako kopii.",
                       [&](ui::Key) {
                           const SavedEntry entry = current();
                           if (entry.id != 0 && ui::jistota(context,
                                                            (filters ? "Zavést kopii filtru do tabulky: "
                                                                     : "Zavést kopii pohledu do tabulky: ") +
                                                                table().description,
                                                            false, "Dotaz ... "))
                               rebuild(saved.copy(entry.id));
                       })
            .returnsFocus(),
        ui::closeButton());
    form.run();
}

} // namespace obrix::shell
