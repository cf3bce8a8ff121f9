/*
 * Lists the saved filters or views of one table and lets the user create, copy and delete them.
 * One class serves both kinds: `filters_` picks the texts, and `saved_` is given the kind. The
 * chosen table decides what `rebuild` reads into `entries_`, which the grid shows. Each action
 * ends in `rebuild` with the id of the row to stand on, so the cursor follows a new row or copy.
 */
#include "shell/forms/saved_views.h"

#include "framework/ui/form_window.h"
#include "framework/ui/grid.h"
#include "shell/forms/base_forms.h"

namespace obrix::shell {
namespace {

class SavedList : public FrmChild {
public:
    SavedList(FormManager& manager, Station& station, const Catalogue& catalogue, SavedRows::Kind kind,
              const QString& caption)
        : FrmChild(manager, station, caption), filters_(kind == SavedRows::Filters), saved_(station, kind),
          tables_(catalogue.tables), grid_(entries_, {{"Typ", &SavedEntry::kind},
                                                      {"Vlastník", &SavedEntry::owner},
                                                      {filters_ ? "Název filtru" : "Název pohledu", &SavedEntry::name}})
    {
        // `tables_` is a copy, so sorting it leaves the catalogue alone. The choices are made
        // after the sort, in the same order, because `table` uses the position of the choice as an
        // index into `tables_`.
        std::ranges::sort(tables_, [](const auto& a, const auto& b) { return a.name.toUpper() < b.name.toUpper(); });
        for (const CatalogueTable& table : tables_)
            choices_.emplace_back(table.description + "  (" + table.name + ")");
        form.onOpen([this](ui::Key) { rebuild(0); });
        // Another table starts at its first row, as an id from the former table means nothing in
        // it.
        form.row("Tabulka", ui::list(chosen_, choices_).onChange([this](ui::Key) { rebuild(0); }));
        form.row(grid_);
        form.buttons(
            ui::iconButton("folder2-open", filters_ ? "Otevřít filtr." : "Otevřít výběr.",
                           [this](ui::Key) {
                               // An id of 0 means that no row is under the cursor, and then
                               // nothing happens.
                               if (current().id != 0)
                                   ui::stop(zq, "Volání procedury FRM_REG.");
                           })
                .returnsFocus(),
            ui::iconButton("file-earmark-plus", filters_ ? "Nový filtr." : "Nový výběr.", [this](ui::Key) { create(); })
                .returnsFocus(),
            ui::iconButton("arrow-repeat", filters_ ? "Aktualizovat filtry." : "Aktualizovat pohledy.",
                           [this](ui::Key) { rebuild(current().id); })
                .returnsFocus(),
            ui::iconButton("trash", filters_ ? "Odstranit filtr." : "Odstranit výběr.", [this](ui::Key) { remove(); })
                .returnsFocus(),
            ui::iconButton("files", filters_ ? "Uložit filtr jako kopii." : "Uložit výběr jako kopii.",
                           [this](ui::Key) { copy(); })
                .returnsFocus(),
            ui::closeButton());
        // An editor may have renamed a row meanwhile.
        onActivate([this] {
            // The row is found again by its id and not by its name. With no row under the cursor
            // the list is left as it is.
            if (grid_.current())
                rebuild(current().id);
        });
    }

private:
    // Choices count from 1 and the vector from 0: choice 3 is `tables_[2]`. A catalogue without
    // tables gives an empty table, so callers need no check of their own before asking for its
    // name.
    CatalogueTable table() const { return tables_.empty() ? CatalogueTable{} : tables_[chosen_ - 1]; }
    SavedEntry current() const { return grid_.current().value_or(SavedEntry{}); }

    // Reads the entries afresh and puts the cursor on the given id. With 0, or an id that is no
    // longer visible, it goes to the first row. `entries_` is refilled in place because the grid
    // is bound to that vector, and the reload has to come before the search.
    void rebuild(qint64 id)
    {
        entries_ = saved_.visible(table().name);
        grid_.reload();
        if (id == 0 || !grid_.find([&](const SavedEntry& entry) { return entry.id == id; }))
            grid_.first();
    }

    void create()
    {
        // A filter or view is for a table; a catalogue without tables has none to give it.
        if (!tables_.empty() &&
            ui::jistota(zq,
                        (filters_ ? "Zavést nový filtr do tabulky: " : "Zavést nový pohled do tabulky: ") +
                            table().description,
                        true, filters_ ? "Dotaz ..." : "Dotaz ... "))
            rebuild(saved_.create(table().name));
    }

    // The entry is taken by value, since `entries_` is replaced below while its id is still
    // needed. Ownership is checked before the question, so nobody confirms a deletion that is then
    // refused.
    void remove()
    {
        const SavedEntry entry = current();
        if (entry.id == 0)
            return;
        if (!entry.mine)
            throw Refusal(filters_ ? "Nemůžete mazat cizí filtry !" : "Nemůžete mazat cizí výběry !",
                          Refusal::Style::Stop, filters_ ? "Upozornění ..." : "Upozornění ... ");
        if (!ui::jistota(zq,
                         (filters_ ? "Vymazat filtr do tabulky: " : "Vymazat výběr pohledu do tabulky: ") +
                             table().description,
                         false, "Dotaz ... "))
            return;
        // The place is noted before the deletion, and the cursor goes to the entry that moves up
        // into it. Deleting B from A, B, C at place 1 leaves A, C and selects C. Deleting C at
        // place 2 finds no entry there and goes back to A.
        const int at = grid_.place();
        saved_.remove(entry.id);
        entries_ = saved_.visible(table().name);
        grid_.reload();
        const std::size_t next = std::size_t(at) < entries_.size() ? std::size_t(at) : 0;
        rebuild(entries_.empty() ? 0 : entries_[next].id);
    }

    // `mine` is not looked at here, unlike in `remove`, so the question is also asked for an entry
    // of another owner.
    void copy()
    {
        const SavedEntry entry = current();
        if (entry.id != 0 &&
            ui::jistota(zq,
                        (filters_ ? "Zavést kopii filtru do tabulky: " : "Zavést kopii pohledu do tabulky: ") +
                            table().description,
                        true, "Dotaz ... "))
            rebuild(saved_.copy(entry.id));
    }

    // Declared before `grid_`, whose column heading is chosen by it during construction.
    const bool filters_;
    SavedRows saved_;
    std::vector<CatalogueTable> tables_;
    ui::Choices choices_;
    // Counted from 1, so the form opens on the first table of the sorted list.
    int chosen_ = 1;
    std::vector<SavedEntry> entries_;
    ui::Grid<SavedEntry> grid_;
};

} // namespace

QWidget* savedList(FormManager& manager, Station& station, const Catalogue& catalogue, SavedRows::Kind kind,
                   const QString& caption)
{
    return FrmChild::open(std::make_unique<SavedList>(manager, station, catalogue, kind, caption));
}

} // namespace obrix::shell
