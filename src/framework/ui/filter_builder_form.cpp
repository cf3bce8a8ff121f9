/*
 * Lets the user edit filter rows and keep them as favourites, then turns them into the predicate
 * that filtr gives back. The rows are the state being edited; the boxes hold a copy of the
 * selected one, which toBoxes fills and fromBoxes writes back. Buttons that save, load, insert or
 * run call takeBoxes first, so that typed but unconfirmed values count. The loaded favourite, its
 * name and the changed flag decide whether a save overwrites a record or asks for a new name, and
 * whether the user is asked about saving before the edits are left.
 */
#include "framework/ui/filter_builder_form.h"

#include "framework/data/zq.h"
#include "framework/ui/form_window.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/values/dates.h"

namespace obrix::ui {
namespace {

/// A row as the list of rows shows it.
struct ShownRow {
    QString text;
};

/// The name of a new favourite, proposed and edited; no value when the user gives up.
std::optional<QString> askName(Context context, const QString& proposed)
{
    // The box edits this copy, so giving up leaves the proposal without effect.
    QString name = proposed;
    Form ask(context, "Uložit jako");
    ask.row("Název filtru:", text(name, 60));
    ask.buttons(okButton(), cancelButton());
    // A name of blanks alone counts as giving up, so no favourite gets an empty name from here.
    if (!ask.run() || name.trimmed().isEmpty())
        return std::nullopt;
    return name.trimmed();
}

} // namespace

// The lambdas below hold the locals by reference, and the form is declared after them, so it is
// destroyed first. A local that a hook uses has to stay above the form.
std::optional<BuiltFilter> filtr(Context context, const std::optional<RowPredicate>& fixed, const QString& mark,
                                 const QString& title, const std::vector<FilterDefinition>& columns,
                                 const RowPredicate& current)
{
    Station& station = context.zq.station;
    if (!FilterFavourites::exist(station)) {
        if (!jistota(context, "Databáze filtr neexistuje, chcete vytvořit novou ?", false, "Dotaz"))
            return std::nullopt;
        // The table has to be there before the favourites are listed below.
        FilterFavourites::create(station);
    }
    FilterFavourites favourites(station, mark, columns);
    const QDate today = station.clock.today();

    // There is at least one row at all times: deleting all puts a fresh one in, the first row
    // cannot be deleted, and a favourite that gives no rows is replaced by a fresh one. So
    // rows[at] can be read without a check.
    std::vector<BuilderRow> rows{newBuilderRow(columns, true, today)};
    std::vector<ShownRow> shown;
    std::vector<Filtr> listed = favourites.list();
    // The record that the rows came from or were last saved to; empty while they belong to no
    // favourite.
    std::optional<RecordNumber> loaded;
    QString name = "NOVÝ FILTR";
    bool changed = false;
    // Stays empty until a way of closing the form sets it.
    std::optional<BuiltFilter> result;

    // The boxes edit the selected row.
    int at = 0, column = 1, op = 1, join = 1;
    QString value1, value2;
    const auto operators = [&] { return builderOperators(columns[column - 1]); };
    const auto toBoxes = [&] {
        const BuilderRow& row = rows[at];
        // The column goes first, since operators() reads it. Column 2 of a row shows as choice 3.
        column = row.column + 1;
        // An operator the column does not offer has index -1, which gives 0 and is raised to 1,
        // the first operator.
        op = std::max(1, int(operators().indexOf(row.op)) + 1);
        join = row.join == builderOr ? 2 : 1;
        value1 = row.value1;
        value2 = row.value2;
    };
    const Grid rowList(shown, {{"Podmínky filtru", &ShownRow::text}});
    const auto showRows = [&] {
        shown.clear();
        // Each row is put into words on its own, so shown keeps the same order and indexes as
        // rows.
        for (const BuilderRow& row : rows)
            shown.push_back({readableFilter(columns, {row}).trimmed()});
        rowList.reload();
        rowList.first();
        // The reload is followed by a walk from the first row to the selected one: at 2 takes two
        // steps.
        for (int step = 0; step < at; ++step)
            rowList.next();
        toBoxes();
    };
    const auto fromBoxes = [&] {
        BuilderRow& row = rows[at];
        // The first row has nothing before it to be joined to, so its join is empty whatever the
        // list holds.
        row = {.join = at == 0     ? QString()
                       : join == 2 ? builderOr
                                   : builderAnd,
               .column = column - 1,
               .op = operators().value(op - 1),
               .value1 = value1.trimmed(),
               .value2 = row.op == "mezi" || operators().value(op - 1) == "mezi" ? value2.trimmed() : QString()};
        changed = true;
        showRows();
    };
    // What the boxes hold counts for the row they show, even when "Změnit řádek" was not pressed.
    const auto takeBoxes = [&] {
        const BuilderRow& row = rows[at];
        const QString chosen = operators().value(op - 1);
        const QString joined = at == 0 ? QString() : join == 2 ? builderOr : builderAnd;
        // fromBoxes runs only on a real difference, because it marks the filter as changed and so
        // brings up the questions about saving. The second value counts only for "mezi"; for other
        // operators its box is disabled.
        if (column - 1 != row.column || chosen != row.op || joined != row.join || value1.trimmed() != row.value1 ||
            (chosen == "mezi" && value2.trimmed() != row.value2))
            fromBoxes();
    };
    const Grid favouriteList(listed, {{"Seznam oblíbených filtrů", &Filtr::naz}});
    favouriteList.textColour([&](const Filtr& row) {
        return row.ozn == FilterFavourites::builtInMark ? QColor(Qt::blue)
               : loaded && row.recno == *loaded         ? QColor(Qt::red)
                                                        : QColor();
    });
    const auto showFavourites = [&] {
        listed = favourites.list();
        favouriteList.reload();
    };
    const auto save = [&](bool asNew) {
        // Without a loaded favourite even a plain save goes the other way and asks for a name.
        // False means that the user gave up there and nothing was written.
        if (!asNew && loaded) {
            favourites.save(*loaded, name, rows);
        } else {
            const auto named = askName(context, readableFilter(columns, rows));
            if (!named)
                return false;
            name = *named;
            loaded = favourites.saveAs(name, rows).recno;
        }
        changed = false;
        showFavourites();
        oznam(context, "Filtr " + name + " byl uložen!", "Informace");
        return true;
    };
    const auto chosenFavourite = [&] { return favouriteList.current(); };
    const auto load = [&] {
        // Comes before the test of changed, so that an edit still in the boxes is asked about too.
        takeBoxes();
        const auto favourite = chosenFavourite();
        if (!favourite)
            return;
        if (favourite->ozn == FilterFavourites::builtInMark)
            throw Refusal("Filtr\n" + favourite->naz + "\nnelze upravit.", Refusal::Style::Stop, "Informace");
        if (changed && jistota(context, "Filtr\n" + name + "\nbyl upraven uložit změny ?", false, "Dotaz"))
            save(false);
        const ReadBuilderRows read = favourites.rows(favourite->recno);
        for (const QString& warning : read.warnings)
            warn(context, warning, "Varování");
        // A favourite whose rows were all left out with warnings still gives one row to edit.
        rows = read.rows.empty() ? std::vector{newBuilderRow(columns, true, today)} : read.rows;
        loaded = favourite->recno;
        name = favourite->naz;
        // Goes back to the first row before showRows, since the old place may lie beyond the end
        // of the loaded rows.
        at = 0;
        changed = false;
        showRows();
        favouriteList.reload();
    };
    favouriteList.onChoose([&](Key) { load(); });
    rowList.onRowChange([&](Key) {
        // A negative place is taken as 0, which keeps rows[at] within the rows.
        at = std::max(rowList.place(), 0);
        toBoxes();
    });

    Form form(context, title + "Verze 1.08");
    // However the window is closed, the user may go on with the filter as it was.
    const auto leave = [&] {
        // A no leaves the form open and the result as it was.
        if (jistota(context, "Spustit beze změny filtru ?", true, "Dotaz")) {
            result = BuiltFilter{current, name};
            form.close();
        }
    };
    form.onOpen([&](Key) {
        // The list of rows is empty until this first fill.
        showRows();
        form.window().cancel = [&](bool) { form.attempt(leave); };
    });
    form.beside([&] {
        form.section([&] {
            form.row(rowList);
            form.row("Sloupec mřížky", list(column, [&] {
                                           Choices captions;
                                           for (const FilterDefinition& definition : columns)
                                               captions.emplace_back(definition.caption);
                                           return captions;
                                       }).onChange([&](Key) {
                // Compared with the type stored in the row, not with the column chosen just
                // before.
                const bool sameType =
                    columns[column - 1].source.field.type == columns[rows[at].column].source.field.type;
                notice(context, sameType ? "Bez změny typu" : "změna typu");
                if (!sameType) {
                    op = 1;
                    // The helper takes the first column it is given, so it gets the chosen one
                    // alone. Moving from a text to a number column puts 0 into both boxes, to a
                    // date column today's date.
                    value1 = value2 = newBuilderRow({columns[column - 1]}, true, today).value1;
                }
            }));
            form.row("Podmínka", list(op, [&] {
                         Choices texts;
                         for (const QString& text : operators())
                             texts.emplace_back(text);
                         return texts;
                     }));
            form.row("Spojení", list(join, Choices{builderAnd, builderOr}).enabledIf([&] { return at > 0; }));
            form.row("Hodnota 1", text(value1, 25));
            form.row("Hodnota 2", text(value2, 25).enabledIf([&] { return operators().value(op - 1) == "mezi"; }));
            form.buttons(button("Změnit řádek", [&](Key) { fromBoxes(); }).returnsFocus(),
                         button("Vložit za",
                                [&](Key) {
                                    // Has to come before the insertion, which refills the boxes
                                    // from the new row; it also brings the text in the question up
                                    // to date.
                                    takeBoxes();
                                    if (!jistota(context, "Vložit nový řádek za:\n" + shown[at].text, true, "Dotaz"))
                                        return;
                                    // With at 1 the new row gets index 2, the former row 2 moves
                                    // to 3, and the new row becomes the selected one.
                                    rows.insert(rows.begin() + at + 1, newBuilderRow(columns, false, today));
                                    ++at;
                                    changed = true;
                                    showRows();
                                })
                             .returnsFocus(),
                         button("Smazat řádek",
                                [&](Key) {
                                    // The first row is the one without a join; were it deleted, a
                                    // row with a join would take its place.
                                    if (at == 0)
                                        throw Refusal("Nelze smazat první řádek", Refusal::Style::Information,
                                                      "Informace");
                                    if (!jistota(context, "Smazat řádek :\n" + shown[at].text, false, "Dotaz"))
                                        return;
                                    rows.erase(rows.begin() + at);
                                    // at is at least 1 here, so the row before the deleted one is
                                    // selected.
                                    --at;
                                    changed = true;
                                    showRows();
                                })
                             .returnsFocus(),
                         button("Smazat vše", [&](Key) {
                             if (!jistota(context, "Smazat všechny řádky", false, "Dotaz"))
                                 return;
                             // The loaded favourite stays loaded, so "Uložit filtr" afterwards
                             // overwrites it with this single row.
                             rows = {newBuilderRow(columns, true, today)};
                             at = 0;
                             changed = true;
                             showRows();
                         }).returnsFocus());
        });
        form.section([&] {
            form.row(favouriteList);
            form.row("Název filtru", text(name, 60).enabledIf([&] { return loaded.has_value(); }));
            form.buttons(button("Upravit filtr", [&](Key) { load(); }).returnsFocus(),
                         button("Smazat filtr", [&](Key) {
                             const auto favourite = chosenFavourite();
                             if (!favourite)
                                 return;
                             if (favourite->ozn == FilterFavourites::builtInMark)
                                 throw Refusal("Filtr\n" + favourite->naz + "\nnelze smazat.", Refusal::Style::Stop,
                                               "Informace");
                             if (!jistota(context, "Smazat filtr\n" + favourite->naz + " ?", false, "Dotaz"))
                                 return;
                             favourites.remove(favourite->recno);
                             // The rows stay as an unsaved filter, and the next save asks for a
                             // name instead of writing to the removed record.
                             if (loaded == favourite->recno)
                                 loaded.reset();
                             showFavourites();
                         }).returnsFocus());
            form.buttons(button("Uložit filtr",
                                [&](Key) {
                                    takeBoxes();
                                    save(false);
                                })
                             .enabledIf([&] { return loaded.has_value(); })
                             .returnsFocus(),
                         button("Uložit jako", [&](Key) {
                             takeBoxes();
                             save(true);
                         }).returnsFocus());
        });
    });
    form.buttons(button("Spustit filtr",
                        [&](Key) {
                            takeBoxes();
                            const auto favourite = chosenFavourite();
                            if (!favourite)
                                return;
                            if (favourite->ozn == FilterFavourites::builtInMark) {
                                if (jistota(context, "Spustit bez filtru ?", true, "Dotaz")) {
                                    result = BuiltFilter{favourites.run(favourite->recno, fixed), favourite->naz};
                                    form.close();
                                }
                                return;
                            }
                            if (!jistota(context, "Spustit filtr\n" + favourite->naz + " ?", true, "Dotaz"))
                                return;
                            // Asked only when the favourite to run is the one being edited; edits
                            // belonging to another are dropped with the form.
                            if (changed && loaded == favourite->recno &&
                                jistota(context, "Filtr\n" + name + "\nbyl upraven. Uložit změny ?", false, "Dotaz"))
                                save(false);
                            // Built from the saved rows, so the save has to come before it, and
                            // after a no the favourite runs as it was last saved.
                            result = BuiltFilter{favourites.run(favourite->recno, fixed), favourite->naz};
                            form.close();
                        }),
                 button("Spustit",
                        [&](Key) {
                            takeBoxes();
                            if (changed) {
                                const Answer answer = askOrCancel(
                                    context, "Spuštení filtru\n" + name + "\nfiltr byl upraven.  Uložit změny ?",
                                    Answer::No, "Dotaz");
                                // Cancel keeps the form open, and so does a yes followed by giving
                                // up the name.
                                if (answer == Answer::Cancel || (answer == Answer::Yes && !save(false)))
                                    return;
                                // The edited rows no longer match the favourite's name, so the
                                // result is named after the rows themselves.
                                if (answer == Answer::No)
                                    name = readableFilter(columns, rows);
                            } else if (!jistota(context, "Spustit filtr\n" + name + "?", true, "Dotaz")) {
                                return;
                            }
                            // Uses the rows in memory, saved or not. A value that is refused
                            // throws before the form is closed, so the user can correct it.
                            result = BuiltFilter{buildFilter(columns, rows, fixed), name};
                            form.close();
                        }),
                 button("konec", [&](Key) { leave(); }));
    form.run();
    return result;
}

} // namespace obrix::ui
