/*
 * Lets the user keep a list of named programs and choose one to be run. fmo_akce edits the records
 * on a list page and a detail page, with two local strings standing between the current record and
 * the boxes. fms_akce checks the chosen program, asks for consent and gives back its path; the
 * start itself is left to the caller.
 */
#include "admin/forms/registered_programs_forms.h"

#include "admin/rules/registered_programs.h"
#include "framework/platform/outside_program.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

#include <QFileInfo>

namespace obrix::admin {

using namespace ui;

void fmo_akce(Books& books)
{
    Form form(books, "Nastavení ostatních akcí");
    QString name, program;
    const Grid grid(books.ost_akce.all(), {{"Název akce", OstAkce::Nazev}});
    const Box nameBox = text(name, 40);
    const Box programBox = text(program, 60).readOnly().onDoubleClick([&] {
        const auto chosen = pickFile(
            books, {.title = "Vyber", .start = program.isEmpty() ? QString() : program, .executablesOnly = true});
        if (!chosen)
            return;
        // Tested as soon as it is picked, so that a refused file leaves the earlier program in the
        // box.
        if (!platform::isStartable(*chosen))
            throw Refusal("Program " + *chosen + " nelze spustit.", Refusal::Style::Stop);
        program = QDir::toNativeSeparators(*chosen);
    });

    form.page("Seznam", [&] {
        form.row(grid);
        form.buttons(button("Nová",
                            [&] {
                                grid.append(OstAkce{});
                                nameBox.focus();
                            }),
                     button("Smazat", [&] {
                         if (grid.current() && jistota(books, "Vymazat aktuální položku ?", false))
                             grid.remove();
                     }).returnsFocus());
    });
    form.page("Detail",
              [&] {
                  form.row("Název akce:", nameBox);
                  form.row("Program:", programBox.tip("Výběr programu"));
                  form.buttons(button("Uložit", [&] {
                      // An empty list has no current record; a blank one is added so that the edit
                      // below has something to write to.
                      if (!grid.current())
                          grid.append(OstAkce{});
                      grid.edit([&](OstAkce& action) {
                          action.nazev = name;
                          action.prg = program;
                      });
                      grid.focus();
                  }));
              })
        .onEnter([&] {
            // Without a current record a blank one is used, which empties both boxes instead of
            // leaving the text of the record shown before.
            const OstAkce action = grid.current().value_or(OstAkce{});
            name = action.nazev.trimmed();
            program = action.prg.trimmed();
        });
    form.buttons(cancelButton());
    form.run();
}

std::optional<QString> fms_akce(Books& books)
{
    Form form(books, "Spuštění ostatních akcí");
    std::optional<QString> chosen;
    const Grid grid(books.ost_akce.all(), {{"Název akce", OstAkce::Nazev}});
    const auto start = [&] {
        const auto action = grid.current();
        if (!action)
            return;
        // Looked up at the moment of the choice, since a program may have been moved or deleted
        // after it was registered.
        const QString path = programPath(books.station, *action);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            throw Refusal("NEBYL NALEZEN PROGRAM: " + action->prg.trimmed() + ".", Refusal::Style::Stop);
        if (!jistota(books, "SPUSTIT AKCI: " + action->nazev.trimmed() + " ?", true))
            return;
        // Set only after all the checks and the user's consent. A declined question returns
        // earlier, with the form still open and nothing chosen.
        chosen = path;
        form.confirm();
    };
    // A choice in the grid and the button run the same routine, so neither gets round the checks.
    grid.onChoose(start);
    form.row(grid);
    form.buttons(button("Spusť vybranou akci", start), cancelButton());
    return form.run() ? chosen : std::nullopt;
}

} // namespace obrix::admin
