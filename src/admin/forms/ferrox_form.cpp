/*
 * Runs the Ferrox export either from a settings form or silently at program exit. Both ways load
 * the settings first and end in qpt_export1. The form's boxes and buttons share one settings
 * object, so an export started there uses what is on the screen, saved or not. At exit a refusal
 * or a file error goes to the log, where the form would tell the user.
 */
#include "admin/forms/ferrox_form.h"

#include "admin/rules/ferrox_export.h"
#include "framework/ui/forms.h"

namespace obrix::admin {

using namespace ui;

namespace {

void exportNow(Books& books, const FerroxSettings& settings)
{
    // Comes before the progress window, so that a target refused here ends the export before any
    // window opens.
    requireFerroxTarget(books, settings.exs_soubor);
    {
        // The inner block ends the window's life before the closing message is shown.
        ProgressWindow window(books, "Probíhá kopírování pohybů.");
        refusingFileErrors([&] { qpt_export1(books, settings); });
    }
    oznam(books, "Export byl proveden.");
}

void fmqpt_exp(Books& books, FerroxSettings& settings)
{
    const auto chooseTarget = [&] {
        const auto target = pickNewFile(books, {.title = "Zadejte umístění souboru.",
                                                .start = settings.exs_soubor,
                                                .types = {"DBF"},
                                                .buttonCaption = "EXPORT",
                                                .asksToReplace = false});
        if (!target)
            return;
        // Stands before the assignment: a choice that it refuses by throwing leaves the earlier
        // path in the settings, as a cancelled file box does.
        requireFerroxChoice(books, *target);
        settings.exs_soubor = *target;
    };

    Form form(books, "Export obratů");
    form.row(label("Export účetních položek", TextStyle::Heading));
    form.row("Tvar exportu:",
             options(settings.exs_zpusob, {"Podle jednotlivých položek", "Jen součty za období / účet / středisko"}));
    form.row(label("Cesta pro export - název souboru (opravte dvojklikem):"));
    form.row(shown(settings.exs_soubor).chars(50).named("Cesta pro export").onDoubleClick(chooseTarget));
    form.row(check(settings.exs_auto, "Kopírovat do zálohy na tomto počítači při vypnutí programu"));
    form.buttons(button("Uložit změny nastavení",
                        [&] {
                            // Until this is confirmed the changes live only in the settings object
                            // of this call and are gone when the form closes.
                            if (!jistota(books, "Uložit změny v nastavení ?", false, "Export"))
                                return stop(books, "Nastavení NEBYLO uloženo.", "Export");
                            settings.save(books);
                            oznam(books, "Nastavení bylo uloženo.", "Export");
                        }),
                 okButton("Provést export nyní",
                          [&] {
                              if (jistota(books, "Provést export účetních dat ?", false, "Export"))
                                  exportNow(books, settings);
                          }),
                 cancelButton("Konec"));
    form.run();
}

} // namespace

void qpt_export(Books& books, bool atExit)
{
    prginit(books);
    FerroxSettings settings = FerroxSettings::load(books);
    if (!atExit) {
        books.open(books.dod, books.kniha, books.hlaknif, books.idoklady, books.str, books.anucty, books.syucty);
        return fmqpt_exp(books, settings);
    }
    // With the automatic run switched off, the exit goes on with no export and no log entry.
    if (!settings.exs_auto)
        return;
    try {
        // Called directly and not through exportNow, whose progress window and closing message
        // have no place at exit.
        qpt_export1(books, settings);
    } catch (const Refusal& refusal) {
        books.zq.chyba("Export Ferrox: " + refusal.text(), "qpt_export");
    } catch (const FileError& error) {
        // A target on a disk that is not there must not hold up the end of the program.
        books.zq.chyba("Export Ferrox: " + error.text(), "qpt_export");
    }
}

} // namespace obrix::admin
