/*
 * Edits the columns and sort fields of one saved view, together with its name and whether it is
 * private or public. `fields_` holds the real state, while `chosen_` and `sort_` are copies of its
 * names for the grids. Buttons and keys go through `changed`, which notes the cursors, alters
 * `fields_` and has `show` fill both grids again. The save button alone writes the result into
 * `view_` and stores it.
 */
#include "shell/forms/view_editor.h"

#include "framework/ui/grid.h"
#include "shell/forms/base_forms.h"

namespace obrix::shell {
namespace {

// Wraps a name so that a grid column can be bound to a member, as `&Entry::name`.
struct Entry {
    QString name;
};

class ViewEditor : public FrmChild {
public:
    // The initialisers build on one another: `available_`, `fields_` and `kind_` read `view_`, not
    // the parameter, which has been moved from by then. Members are initialised in the order of
    // their declaration, so that order must stay.
    ViewEditor(FormManager& manager, Station& station, const Catalogue& catalogue, const QString& caption, Pohledy view)
        : FrmChild(manager, station, caption), views_(station, SavedRows::Views), view_(std::move(view)),
          available_(availableFields(station.store, catalogue, view_.tabulka)),
          fields_(ViewFields::of(view_, available_)), kind_(view_.typ == "S" ? 1 : 2),
          offered_(available_, {{"Položky k výběru:", &AvailableField::name}}), chosenGrid_(chosen_), sortGrid_(sort_)
    {
        // Choosing a row passes it one list on: from the offered fields to the columns, and from
        // the columns to the sort fields.
        offered_.onChoose([this](ui::Key) { add(); });
        chosenGrid_.onChoose([this](ui::Key) { addSort(); });
        chosenGrid_.column("Vybrané položky:", &Entry::name)
            .onKey(Qt::CTRL | Qt::Key_Up, [this](Entry&) { changed([this] { fields_.moveChosen(true); }); })
            .onKey(Qt::CTRL | Qt::Key_Down, [this](Entry&) { changed([this] { fields_.moveChosen(false); }); });
        sortGrid_.column("Třídit podle:", &Entry::name)
            .onKey(Qt::CTRL | Qt::Key_Up, [this](Entry&) { changed([this] { fields_.moveSort(true); }); })
            .onKey(Qt::CTRL | Qt::Key_Down, [this](Entry&) { changed([this] { fields_.moveSort(false); }); });

        // The constructor leaves `chosen_` and `sort_` empty; they get their first rows here.
        form.onOpen([this](ui::Key) { show(); });
        form.beside([this] {
            form.section([this] {
                form.row(offered_);
                form.buttons(
                    ui::iconButton("plus-square", "Přidat položku.", [this](ui::Key) { add(); }).returnsFocus());
            });
            form.section([this] {
                form.row(chosenGrid_);
                form.row("ctrl+šipky - změna pořadí");
                form.buttons(
                    ui::iconButton("dash-square", "Odstranit položku.",
                                   [this](ui::Key) { changed([this] { fields_.removeChosen(); }); })
                        .returnsFocus(),
                    ui::iconButton("plus-square", "Přidat položku.", [this](ui::Key) { addSort(); }).returnsFocus());
            });
            form.section([this] {
                form.row(sortGrid_);
                form.row("ctrl+šipky - změna pořadí");
                form.buttons(ui::iconButton("arrow-left-square", "Odstranit položku.", [this](ui::Key) {
                                 changed([this] { fields_.removeSort(); });
                             }).returnsFocus());
            });
        });
        form.row("Popis", ui::text(view_.nazev, 60), "", ui::options(kind_, {"Soukromý", "Veřejný"}).across(), "",
                 ui::options(purpose_, {"Třídit", "Součtovat"}).across());
        form.buttons(ui::iconButton("save", "Uložit výběr.",
                                    [this](ui::Key) {
                                        // The columns and the type are put into `view_` before it
                                        // is stored. Choice 1 is written as "S" and choice 2 as
                                        // "V". A view loaded with a type other than "S" started as
                                        // choice 2, so it is saved as "V" unless the user switches
                                        // it.
                                        fields_.writeInto(view_);
                                        view_.typ = kind_ == 1 ? "S" : "V";
                                        views_.save(view_);
                                        form.confirm();
                                    }),
                     ui::closeButton());
    }

private:
    // Fills both lists from `fields_` and puts the cursors where it says. A reload alone would not
    // do that, so each grid is walked from the top: for place 2, `first` and two calls of `next`.
    // A place of 0 or below stays on the first row.
    void show()
    {
        chosen_.clear();
        sort_.clear();
        for (const QString& name : fields_.chosen)
            chosen_.push_back({name});
        for (const QString& name : fields_.sort)
            sort_.push_back({name});
        for (const auto& [grid, at] :
             {std::pair(&chosenGrid_, fields_.chosenAt), std::pair(&sortGrid_, fields_.sortAt)}) {
            grid->reload();
            grid->first();
            for (int step = 0; step < at; ++step)
                grid->next();
        }
    }

    // The frame for each change of `fields_`. Its methods work by `chosenAt` and `sortAt`, so the
    // places are copied from the grids before the change runs. Both are copied even if one list
    // changes, because `show` resets both cursors. A change that moves a row can move its place
    // too, and the cursor then goes along.
    void changed(const std::function<void()>& change)
    {
        fields_.chosenAt = chosenGrid_.place();
        fields_.sortAt = sortGrid_.place();
        change();
        show();
    }

    // Does nothing when no offered field is under the cursor.
    void add()
    {
        if (const auto field = offered_.current())
            changed([&] { fields_.choose(field->name); });
    }

    void addSort()
    {
        // `sortBySelected` takes no argument: which column is meant follows from the places that
        // `changed` has just noted.
        changed([this] { fields_.sortBySelected(); });
    }

    SavedRows views_;
    Pohledy view_;
    std::vector<AvailableField> available_;
    ViewFields fields_;
    int kind_;
    /// Offered, but not stored.
    int purpose_ = 1;
    // Declared before the grids that are bound to them.
    std::vector<Entry> chosen_, sort_;
    ui::Grid<AvailableField> offered_;
    ui::Grid<Entry> chosenGrid_, sortGrid_;
};

} // namespace

QWidget* fmpohl1(FormManager& manager, Station& station, const Catalogue& catalogue, const QString& caption, qint64 id)
{
    // The view is read before a window is made, so an unknown id opens nothing. The editor gets
    // its own copy and works on that until saving.
    const std::optional<Pohledy> found = SavedRows(station, SavedRows::Views).view(id);
    if (!found)
        return nullptr;
    return FrmChild::open(std::make_unique<ViewEditor>(manager, station, catalogue, caption, *found));
}

} // namespace obrix::shell
