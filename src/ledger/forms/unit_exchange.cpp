/*
 * Carries period totals between units as DBF tables, with a dialog for either direction. The
 * export asks for a period and a centre, computes the totals, shows them and writes them where the
 * user chooses, then starts again. The import reads a picked file, shows its rows in the same grid
 * and stores them as an internal document. Computing, file format and storing belong to the rules;
 * here the order of questions, writes and messages is settled.
 */
#include "ledger/forms/unit_exchange.h"

#include "framework/data/drives.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/values/paths.h"
#include "ledger/rules/unit_exchange.h"

#include <QDir>
#include <QFileInfo>

namespace obrix::ledger {

using namespace ui;

namespace {

constexpr const char* exportCaption = "Export dat z hlavní knihy pro nadřízenou složku";

/// A read-only list of the rows of a file.
Grid<UnitTotal> totalsGrid(std::vector<UnitTotal>& rows)
{
    const Grid grid(rows);
    grid.columns({{"Období", UnitTotal::Obdobi, "999999"},
                  {"Účet", UnitTotal::Ucet, "99999999"},
                  {"Stř.", UnitTotal::Str, "999"},
                  {"Má dáti", UnitTotal::Md},
                  {"Dal", UnitTotal::Dal}});
    return grid;
}

enum class Target { None, DriveA, Disk };

// The result of the form is not needed: the target is set by the action of the button pressed, so
// cancelling leaves None.
Target askTarget(Books& books, std::vector<UnitTotal>& rows)
{
    Target target = Target::None;
    Form form(books, exportCaption);
    form.row(totalsGrid(rows));
    form.buttons(okButton("Na disketu A:", [&] { target = Target::DriveA; }),
                 okButton("Na disk", [&] { target = Target::Disk; }), cancelButton("konec"));
    form.run();
    return target;
}

void writeTo(const QString& path, const std::vector<UnitTotal>& rows)
{
    refusingFileErrors([&] { writeUnitFile(path, rows); });
}

} // namespace

void ns_export(Books& books)
{
    Period period = books.dod.row().dobdu;
    int centre = 0;
    // Period and centre are declared outside the loop, so the next round proposes what was typed
    // last. Cancelling this first form is the way out; cancelling the list of totals leads back
    // here.
    for (;;) {
        Form form(books, exportCaption);
        // Month 00 is the opening balance of its year.
        form.row("Období:", ui::period(period, PeriodBounds(0, 12)));
        form.row("Středisko:", number(centre, 3).range(0, 999));
        form.buttons(okButton("EXPORT"), cancelButton("konec"));
        if (!form.run())
            return;

        std::vector<UnitTotal> rows = unitTotals(books, period, centre);
        const QString name = unitFileName(period);
        switch (askTarget(books, rows)) {
        case Target::DriveA:
            // The message precedes the write because the diskette has to be in the drive by then.
            // For the disk it follows the write, so a failure that throws is never announced as a
            // stored file.
            oznam(books, "Založte disketu do jednotky A: \nbude nahrán soubor: a:\\" + name + ".dbf");
            writeTo(resolvePath(driveFolder(books.station, u'A'), name + ".dbf"), rows);
            break;
        case Target::Disk: {
            const QString path = books.station.path(name + ".dbf");
            writeTo(path, rows);
            oznam(books, "Data byla uložena do souboru: " + QDir::toNativeSeparators(path));
            break;
        }
        case Target::None:
            break;
        }
    }
}

void ns_import(Books& books)
{
    const auto path = pickFile(books, {.title = "Najděte importní soubor:", .types = {"DBF"}});
    if (!path || !QFileInfo(*path).isFile())
        return oznam(books, "Nenašel jsem soubor " + path.value_or(QString()) + ".");
    std::vector<UnitTotal> rows = readUnitFile(*path);

    bool store = false;
    Form form(books, "Import dat z podřízené složky");
    form.row(totalsGrid(rows));
    form.buttons(okButton("uložit", [&] { store = true; }), cancelButton("konec"));
    form.run();
    // An empty file is refused even after "uložit", which also lets the message below take the
    // centre from the first row.
    if (!store || rows.empty())
        throw Refusal("Data nebyla uložena.", Refusal::Style::Stop);

    // Told once stored: another station may take the next number in the meantime.
    const Idoklady stored = storeUnitPeriod(books, rows, *path);
    oznam(books, "Data za období " + stored.obdobi.toString() + " a středisko " +
                     QString::number(rows.front().str).rightJustified(3) +
                     "\nbudou uložena jako doklad číslo: " + QString::number(stored.doklad).rightJustified(10) + ".");
}

} // namespace obrix::ledger
