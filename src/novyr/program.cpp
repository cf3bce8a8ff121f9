#include "novyr/program.h"

#include "framework/data/books.h"
#include "framework/platform/termination.h"
#include "framework/ui/forms.h"
#include "framework/values/text.h"
#include "novyr/forms/import_settings.h"
#include "novyr/forms/novyrf.h"
#include "novyr/rules/run.h"

#include <QDir>

#include <cstdio>

namespace obrix::novyr {

using namespace ui;

namespace {

/// "Název okna:"; cancelling it gives an empty title, with which the main program shows its own.
QString askWindowTitle(Zq& zq, QString title)
{
    Form form(zq, "OK");
    form.row("Název okna:", text(title, Dod::Fmtext.field().width));
    form.buttons(okButton(), cancelButton("Storno"));
    return form.run() ? title : QString();
}

void transferChosen(Zq& zq, const Options& options, bool& transferred)
{
    Station& station = zq.station;
    checkedTurn(options);
    const Folders folders = checkedFolders(station, options);
    station.useCompany(folders.fresh);

    const Preview seen = preview(zq, options, folders);
    for (const QString& text : seen.missingTables)
        ui::oznam(zq, text, "Převod");
    for (const QString& text : seen.warnings)
        ui::stop(zq, text);
    CodeListAnswers answers{.ftpPassword = seen.ftpPassword};
    if (options.codeLists)
        answers.previousYear = previousYearSetting(station, options.oldFolder.trimmed());
    // The title goes into the settings copied from the old year: without them there is nothing to ask.
    if (options.codeLists && station.store.exists(folders.old, "DOD"))
        answers.windowTitle = askWindowTitle(zq, seen.windowTitle);

    if (options.structures)
        repairStructures(zq, folders);
    const Outcome outcome = transfer(zq, options, folders, answers);
    transferred = true;

    // As every adjustment, the correction of the import settings follows their copy.
    if (options.codeLists && station.store.exists(folders.old, "NASTIMP")) {
        Books fresh(zq, folders.fresh);
        correctImportSettings(fresh);
    }
    if (outcome.cashMisses)
        ui::oznam(zq, "Počet chyb při doplnění ID v zaúčtování v pokladně " + padLeft(*outcome.cashMisses, 5) + ".");
    if (outcome.invoiceMisses)
        ui::oznam(zq,
                  "Počet chyb při doplnění ID v zaúčtování ve fakturách " + padLeft(*outcome.invoiceMisses, 5) + ".");
    for (const QString& text : outcome.notices)
        ui::oznam(zq, text);
}

} // namespace

void startUp(Station& station)
{
    for (const char* folder : {"PRAC", "CIS"})
        QDir(station.startFolder).mkpath(folder);
    station.txjazyk = 0;
    station.sest_en = false;
    station.ukladat_akce = false;
    station.uz_cislo = 0;
    station.msgcap = "OBRIX-2012w";
}

void runTransfer(Station& station)
{
    Zq zq(station);
    bool transferred = false;
    zq.attempt([&] {
        const auto chosen = novyrf(zq, Options::of(turnOfYear(defaultNewYear)));
        if (!chosen) {
            ui::oznam(zq, "Nahrání dat nebylo provedeno.");
            return;
        }
        transferChosen(zq, *chosen, transferred);
    });
    // Told to end, the program leaves with no window to show it in: the terminal or the session's log says how far it
    // got.
    if (platform::terminationRequested())
        std::fputs(transferred ? "Program byl ukončen. Převod byl proveden.\n"
                               : "Program byl ukončen. Převod nebyl proveden, data nového roku zůstala beze změny.\n",
                   stderr);
}

} // namespace obrix::novyr
