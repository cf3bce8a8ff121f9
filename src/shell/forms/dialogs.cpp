/*
 * Builds four small forms, each put together row by row and run inside a single function. The path
 * and exit dialogs hand back the result of that run, while the other two lay out information about
 * the station and return nothing.
 */
#include "shell/forms/dialogs.h"

#include "framework/data/books.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "shell/rules/table_locations.h"

#include <QCoreApplication>
#include <QStorageInfo>

namespace obrix::shell {

using namespace ui;

bool fmcesty(Zq& zq)
{
    Form form(zq, zq.fmtext);
    form.row(label("Nastavení cest k souborům programu", TextStyle::Heading));
    form.row("Uživatelé, data:", pathEntry(zq.station.ccfcis));
    form.row("Zálohy:", pathEntry(zq.station.ccfzal));
    form.row("EXE soubor:", pathEntry(zq.station.ccfexe));
    form.buttons(ano_ne());
    return form.run();
}

bool fkkk(Zq& zq)
{
    Form form(zq, "Ukončení programu OBRIX-2012w");
    form.translated();
    form.row(gap(), picture("logo.svg", 4), gap());
    form.buttons(okButton("konec").icon("power").tip("Ukončení programu"),
                 cancelButton("zpět").icon("arrow-return-left").tip("Zpět bez ukončení programu"));
    return form.run();
}

void qinstalw(Books& books)
{
    // Runs before the locations are read, so that the list shows the station as prginit() leaves
    // it.
    prginit(books);
    // The grid is built on this vector, which therefore has to stay alive until the form has run.
    std::vector<TableLocation> locations = tableLocations(books.station);
    Form form(books, "Přehled instalace souborů");
    const Grid grid(locations);
    grid.column("Soubor", &TableLocation::soubor).chars(20);
    grid.column("Cesta", &TableLocation::cesta).chars(60);
    form.row("Přehled nastavených cest:");
    form.row(grid.lines(16));
    form.buttons(cancelButton(""));
    form.run();
}

void fm_prostrw(Books& books)
{
    const Station& station = books.station;
    const QStorageInfo disk(station.startFolder);
    // The inner lambda keeps its own copy of the text, because several callers pass temporary
    // strings.
    const auto fact = [](const QString& text) { return shown([text] { return text; }).chars(55).wide(); };

    Form form(books, "Informace o prostředí");
    form.translated();
    form.row("Verze Qt:", fact(qVersion()));
    form.row("Aktuální adresář:", fact(station.startFolder));
    // The free space is read once, while the row is built, and integer division drops the
    // remainder: 10,000 bytes show as 9 kB. A disk that is not valid reports -1, which shows as 0.
    form.row("Místo na pracovním disku:", fact(disk.rootPath()).chars(25),
             shown([free = disk.bytesAvailable() / 1024] { return free; }).grouped().chars(15), "kB");
    form.row("Zdrojový soubor:", fact(QCoreApplication::applicationFilePath()));
    form.row("Cesta pro hledání souborů:", fact(station.searchPath.join(';')));
    form.row("Jméno a číslo stanice:", fact(station.name));
    form.buttons(cancelButton(""));
    form.run();
}

} // namespace obrix::shell
