#include "ledger/forms/posting_import.h"

#include "framework/formats/files.h"
#include "framework/store/scratch_folder.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/values/paths.h"
#include "ledger/forms/outside_program.h"
#include "ledger/rules/posting_import.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/import_choice.h"
#include "posting/rules/taken_files.h"

#include <QFileInfo>

namespace obrix::ledger {

using namespace ui;

namespace {

const char* const notDone = "Import nebyl proveden";

/// `import`: which of several settings to read.
Nastimp chooseSetting(Books& books, const std::vector<Nastimp>& settings)
{
    const auto chosen = masterdata::chooseImport(books, "Výběr importu účetního deníku", settings);
    if (!chosen)
        throw Refusal(notDone);
    return *chosen;
}

/// The last period to take.
Period askPeriod(Books& books, const QString& title, const QString& caption, Period proposed, const QString& ok,
                 const QString& cancel)
{
    Form form(books, title);
    form.row(caption, ui::period(proposed));
    form.buttons(okButton(ok), cancelButton(cancel));
    if (!form.run())
        throw Refusal(notDone);
    return proposed;
}

/// `impuc`: for the journal table and the asset program, proposed as the ledger period.
Period impuc(Books& books)
{
    return askPeriod(books, "Import zaúčtovaných pohybů", "Období (RRRR/MM):", books.dod.row().dobdu, "OK", "Zrušit");
}

/// `importd`: for the warehouse journal, proposed as the month before the ledger period.
Period importd(Books& books, Period proposed)
{
    return askPeriod(books, "Import do hlavní knihy", "Období (RR/MM):", proposed, "import", "konec");
}

/// An empty path of a setting is asked for.
SourceFile askedSource(Books& books, SourceFile source, const QString& title, const QString& button,
                       const QStringList& types)
{
    if (source.path.isEmpty())
        source.path = pickFile(books, {.title = title, .types = types, .buttonCaption = button}).value_or(QString());
    return source;
}

/// `rzakazs`: the accounts, centres and weights of one distribution. The weights are stored as they are typed.
std::optional<Distribution> rzakazs(Books& books)
{
    Distribution settings = proposedDistribution(books);
    Form form(books, "Import do hlavní knihy");
    form.row(label("Rozpuštění režijních nákladů na zakázkách", TextStyle::Heading));
    form.row("Období (RR/MM):", ui::period(settings.period));
    form.table([&] {
        form.row("", label("Účty MD / DAL:"), "", "", label("Středisko:"));
        form.row("Náklady:", masterdata::aucet(books, settings.costDebit), caption("/"),
                 masterdata::aucet(books, settings.costCredit), masterdata::str(books, settings.costCentre));
        form.row("Výnosy:", masterdata::aucet(books, settings.revenueDebit), caption("/"),
                 masterdata::aucet(books, settings.revenueCredit), masterdata::str(books, settings.revenueCentre));
    });
    const Grid<Uzakaz> jobs(books.uzakaz.all().orderBy(Uzakaz::Zcis));
    jobs.editable();
    jobs.column("Zakázka", Uzakaz::Zcis).readOnly();
    jobs.column("Název zakázky", Uzakaz::Znaz).readOnly();
    const auto costBearing = [](const Uzakaz& job) { return job.ntyp == 3; };
    const auto revenueBearing = [](const Uzakaz& job) { return job.vtyp == 3; };
    jobs.column("Rozp.nákl.", Uzakaz::Nvaha)
        .editableIf(costBearing)
        .markIf([&](const Uzakaz& job) { return !costBearing(job); }, marks::grey);
    jobs.column("Rozp.výnos.", Uzakaz::Vvaha)
        .editableIf(revenueBearing)
        .markIf([&](const Uzakaz& job) { return !revenueBearing(job); }, marks::grey);
    form.row(jobs.lines(10));
    form.buttons(okButton("import"), cancelButton("konec"));
    if (!form.run())
        return std::nullopt;
    return settings;
}

/// The lines of an outside program, which runs in a folder of its own on an empty table of the work table's layout.
Reading readByProgram(Books& books, const Nastimp& setting)
{
    const QString name = setting.soubex.trimmed();
    const QString program = resolvePath(books.station.startFolder, name);
    if (!QFileInfo(program).isFile())
        throw Refusal("Soubor " + name.toUpper() + " nenalezen. Import nebyl proveden !");
    const ScratchFolder scratch;
    const QString table = scratch.path() + "/DOKLAD2.DBF";
    writeProgramTable(table);
    // The program works in a folder of its own, so it is given its source as seen from here.
    const SourceFile source = sourceFile(books.station, setting.soubuc);
    const int code = runOutsideProgram(books, program, {source.path}, scratch.path());
    const QString failed = "Program " + name + " skončil s chybou %1. " + notDone;
    if (code != 0)
        throw Refusal(failed.arg(code));
    Reading reading;
    try {
        reading.lines = readProgramTable(table);
    } catch (const Refusal& refusal) {
        throw Refusal("Program " + name + " zapsal chybnou tabulku, " + refusal.text() + " " + notDone);
    } catch (const Error&) {
        throw Refusal(failed.arg(code));
    }
    // What the program read is known by its bytes, when it is a file.
    if (QFileInfo(source.path).isFile() && QFileInfo(source.path).size() <= largestSource)
        reading.fingerprint = posting::fingerprintOf(formats::readBytes(source.path, largestSource));
    return reading;
}

/// `passAgain`: rows of a file that keeps no marks that were taken before each on its own are passed over.
Reading readSource(Books& books, const Nastimp& setting, SourceFile& source, bool passAgain)
{
    const Period ledger = books.dod.row().dobdu;
    switch (readerOf(setting.soubex)) {
    case Reader::Retired:
        throw Refusal("Import z financí se již neprovádí.");
    case Reader::Payroll:
        return readPayroll(source, posting::takenFingerprints(books), passAgain);
    case Reader::Sales:
        return readSales(source, 10, 20, posting::takenFingerprints(books), passAgain);
    case Reader::Warehouse: {
        if (!isWarehouseJournal(source.path))
            return readSales(source, 14, 15, posting::takenFingerprints(books), passAgain);
        Period period;
        if (!source.diskette) {
            period = importd(books, ledger.previous());
            notice(books, "Importuji položky");
        }
        return readWarehouse(source, period, posting::takenFingerprints(books), passAgain);
    }
    case Reader::Journal:
    case Reader::DosJournal: {
        source = askedSource(books, source, "Vyhledej importní soubor:", "Import", {"DBF"});
        Period period;
        if (!source.diskette && QFileInfo(source.path).isFile()) {
            period = impuc(books);
            notice(books, "Exportuji položky");
        }
        return impucto(source, period, readerOf(setting.soubex) == Reader::DosJournal,
                       posting::takenFingerprints(books), passAgain);
    }
    case Reader::Assets:
        return i_kvw1(source, impuc(books));
    case Reader::Distribution: {
        const auto settings = rzakazs(books);
        if (!settings)
            throw Refusal(notDone);
        return {.lines = distribute(books, *settings)};
    }
    case Reader::Text:
        source = askedSource(books, source, "Vyhledej importní soubor", "IMPORT", {"TXT"});
        return imptxt(books, source.path, passAgain);
    case Reader::Program:
        return readByProgram(books, setting);
    }
    return {};
}

/// Asks, where the reader asks, and marks the rows read in the source. False when they stay unmarked.
bool markSource(Books& books, const Reader reader, const QString& path, const Reading& reading)
{
    if (reader == Reader::Assets) {
        if (reading.counted == 0) {
            stop(books, "Nebyly importovány žádné položky.");
            return false;
        }
        if (!jistota(books,
                     "Bylo nataženo " + QString::number(reading.counted) +
                         " řádků.\n\nOznačit položky jako exportované ?",
                     true)) {
            oznam(books, "Položky nebyly označené jako exportované.\n\nPři následujícím importu se nahrají znovu.");
            return false;
        }
    } else if (reading.asksToMark) {
        if (!jistota(books, "Proběhl import bez chyb ?", true))
            return false;
        notice(books, "Označuji importované položky");
    } else {
        notice(books, "Označuji exportované položky");
    }
    try {
        markExported(path, reading.marks);
    } catch (const FileError& error) {
        warn(books, "Položky nebyly označené jako exportované: " + error.text());
        return false;
    }
    if (reader == Reader::Assets)
        oznam(books, "Položky byly označeny jako exportované.");
    return true;
}

void runImport(Books& books, WorkTables& work)
{
    const std::vector<Nastimp> settings = books.nastimp.where(Nastimp::Typimp == postingImport).rows();
    if (settings.empty())
        return notice(books, "Není nastavena žádná cesta pro import ");
    const Nastimp setting = settings.size() == 1 ? settings.front() : chooseSetting(books, settings);
    SourceFile source = sourceFile(books.station, setting.soubuc);
    // Rows that a source could not take back would be missed by its next reading, and their marks lost.
    const auto refuseHeldMarks = [&] {
        if (holdsMarks(books, source.path))
            throw Refusal(notDone);
    };
    refuseHeldMarks();
    Reading reading = readSource(books, setting, source, true);
    refuseHeldMarks();
    // The same rows in other bytes, such as a table whose header its program wrote again, were taken as well.
    for (const QString& fingerprint : {reading.fingerprint, reading.rows})
        if (!fingerprint.isEmpty())
            posting::refuseTakenBefore(books, source.path, fingerprint);
    // So were rows that its program wrote again among new ones or in another order. The same rows of another
    // source are rare, but a row of the same bytes may be new, so the user decides.
    if (reading.alone.again > 0) {
        const auto taken = posting::takenBefore(books, reading.alone.againRow);
        const QString when = taken ? taken->datum.toString("dd.MM.yyyy") : QString();
        if (reading.alone.fresh == 0)
            throw Refusal("Soubor " + source.path + " byl již načten " + when + ". Import nebyl proveden");
        if (!jistota(books,
                     "Řádků souboru " + source.path + ", které byly načteny již " + when + ": " +
                         QString::number(reading.alone.again) + ".\n\nVynechat je ?",
                     true))
            reading = readSource(books, setting, source, false);
    }

    settleCentres(books, reading.lines);
    work.fill(reading.lines);
    const Reader reader = readerOf(setting.soubex);
    const bool marked =
        (!reading.marks.empty() || reader == Reader::Assets) && markSource(books, reader, source.path, reading);
    rememberMarks(books, source.path, marked ? reading.marks : std::vector<RecordNumber>{});
    // A source that keeps no marks of its own is known by its bytes once its document is stored.
    if (marked || reading.fingerprint.isEmpty())
        posting::forgetWaiting(books, importBuffer);
    else
        posting::recordWaiting(books, importBuffer, source.path,
                               QStringList{reading.fingerprint, reading.rows} + reading.alone.fingerprints);
    if (const auto taken = reading.rowsTakenBefore > 0 ? posting::takenBefore(books, reading.takenRows) : std::nullopt)
        oznam(books, "Soubor " + source.path + " byl do řádku " + QString::number(reading.rowsTakenBefore) +
                         " načten již " + taken->datum.toString("dd.MM.yyyy") + ". Načteny jsou jen další řádky.");
    oznam(books, "Import byl proveden !");
}

/// What a settings form keeps as a picked file: the shortest path from the start folder.
std::optional<QString> pickedFile(Books& books, const QString& title)
{
    const auto path = pickFile(books, {.title = title, .buttonCaption = "Vybrat"});
    return path ? std::optional(mincesta(books.station.startFolder, *path)) : std::nullopt;
}

} // namespace

bool giveBackImported(Books& books)
{
    try {
        takeBackMarks(books);
        return true;
    } catch (const FileError& error) {
        warn(books, "Položky nebyly vráceny k dalšímu importu: " + error.text());
        return false;
    }
}

void importPostings(Books& books, WorkTables& work)
{
    // The work table holds nothing: what the input before it marked was never stored. A source that cannot take its
    // rows back yet keeps them for the next input, and is not read meanwhile; the others are.
    giveBackImported(books);
    try {
        runImport(books, work);
    } catch (const Refusal& refusal) {
        books.zq.show(refusal);
    }
}

void nimp(Books& books)
{
    const Lock held = books.nastimp.exclusive();
    const Grid<Nastimp> grid(books.nastimp.where(Nastimp::Typimp == postingImport));
    grid.editable();
    // A name is at most ten capitals.
    grid.column("Název", Nastimp::Nazev, QString(10, u'!')).chars(10);
    const auto program = [&](Nastimp& row) {
        if (const auto path = pickedFile(books, "Aplikaci s importem"))
            row.soubex = *path;
    };
    grid.column("Název EXE", Nastimp::Soubex).onDoubleClick(program).onLeave([&](Nastimp& row) {
        const QString typed = row.soubex.trimmed();
        if (!isAcceptableKeyword(typed, QFileInfo(resolvePath(books.station.startFolder, typed)).isFile()))
            throw Refusal("Program " + typed + " nenalezen.");
    });
    const auto source = [&](Nastimp& row) {
        if (const auto path = pickedFile(books, "Najděte importní soubor"))
            row.soubuc = *path;
    };
    grid.column("Cesta k účetnímu deníku", Nastimp::Soubuc).onDoubleClick(source);

    Form form(books, "Nastavení importů účetních deníků");
    form.row(grid.lines(12));
    const Nastimp fresh{.typimp = postingImport};
    form.buttons(button("vlož", [&] { grid.current() ? grid.insertBefore(fresh) : grid.append(fresh); }),
                 button("přidej", [&] { grid.append(fresh); }),
                 button("vymaž",
                        [&] {
                            if (grid.current() && jistota(books, "Vymazat nastavený import ?"))
                                grid.remove();
                        }),
                 gap(), cancelButton("konec"));
    form.run();
    books.transaction([&] {
        books.nastimp.where(Nastimp::Typimp == postingImport && Nastimp::Nazev == "").remove();
        books.nastimp.pack();
    });
}

} // namespace obrix::ledger
