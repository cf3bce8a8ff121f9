#include "novyr/rules/run.h"

#include "framework/data/books.h"
#include "framework/data/ftp_password.h"
#include "framework/data/interrupted_restore.h"
#include "framework/data/repair.h"
#include "framework/platform/termination.h"
#include "novyr/rules/balances.h"
#include "novyr/rules/documents.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <array>

namespace obrix::novyr {

namespace {

/// The old folder's own users are taken over only where it has them, its pairing log only tells what its cash
/// documents took, and its copies of issued documents and the reverse-charge supplies of its unstored invoices follow
/// the invoices where there are any: none is missed where it is not.
bool optional(const QString& table)
{
    return table == "UZIVATEL" || table == "PLAFA" || table == "OPISY" || table == "PDP_FR" || table == "PDP_FD" ||
           table == "PDP_FN";
}

/// The old tables without which a chosen document step would carry nothing and still drop the new folder's documents.
QStringList neededTables(const Options& options)
{
    QStringList tables;
    if (options.cash)
        tables << "POKLADNA"
               << "HLAKNIF";
    if (options.bank)
        tables << "PLATBY";
    if (options.invoices)
        tables << "FAKTURY"
               << "HLAKNIF";
    tables.removeDuplicates();
    return tables;
}

QString missingText(const Options& options, const QString& table)
{
    const QString& folder = options.oldFolder;
    return "Soubor ve starém roce " + (folder.endsWith('/') || folder.endsWith('\\') ? folder : folder + '/') + table +
           " nebyl nalezen !";
}

/// Stops the run before anything is written when the old folder lacks a table that a chosen document step needs.
void requireNeededTables(Store& store, const Options& options, const Folders& folders)
{
    for (const QString& name : neededTables(options))
        if (!store.exists(folders.old, name))
            throw Refusal(missingText(options, name), Refusal::Style::Stop);
}

QStringList tablesOf(const Options& options)
{
    QStringList tables = options.codeLists ? codeListTables() : QStringList();
    if (options.cash)
        tables << cashTables();
    if (options.bank)
        tables << bankTables();
    if (options.invoices)
        tables << invoiceTables();
    tables.removeDuplicates();
    return tables;
}

/// The new folder's tables that the steps write are there before the transaction begins.
void createMissing(Store& store, const QString& folder, const QStringList& tables)
{
    for (const QString& name : tables)
        if (const Declaration* declared = soubory(name); declared && !store.exists(folder, name))
            store.create(folder, name, declared->fields());
}

/// A folder that cannot be written needs no lock: nobody can change it.
std::optional<Lock> hold(Store& store, const QString& folder)
{
    if (!QFileInfo(folder).isWritable())
        return std::nullopt;
    try {
        return store.exclusive(folder);
    } catch (const Refusal&) {
        throw Refusal("S daty ve složce " + folder + " pracuje jiná stanice. Převod nebyl proveden.",
                      Refusal::Style::Stop);
    }
}

/// A restore that was killed in either folder is finished before any of its tables is read, as the main program does
/// when it opens a company: the database's own rollback would otherwise leave the restored files beside the old tables.
/// One that cannot be finished now stops the run.
void finishRestores(Station& station, const Folders& folders)
{
    for (const QString& folder : {folders.old, folders.fresh}) {
        finishInterruptedRestore(station, folder);
        if (holdsUnfinishedRestore(folder))
            throw Refusal("Obnova dat ve složce " + folder + " nebyla dokončena. Převod nebyl proveden.",
                          Refusal::Style::Stop);
    }
}

/// A request to end the program stops the run between its steps: the transaction takes back all it wrote.
void stopIfTerminated()
{
    if (platform::terminationRequested())
        throw ProgramEnd();
}

/// Each step is announced for a second, or until a key, once the run may go on.
void step(Zq& zq, const QString& name)
{
    stopIfTerminated();
    zq.station.interaction.hold(name, 1000);
}

} // namespace

Preview preview(Zq& zq, const Options& options, const Folders& folders)
{
    Preview preview;
    finishRestores(zq.station, folders);
    Store& store = zq.station.store;
    requireNeededTables(store, options, folders);
    for (const QString& name : tablesOf(options)) {
        const AnyTable old = store.table({folders.old}, name, Access::ReadOnly);
        if (old.exists())
            old.open();
        else if (!optional(name))
            preview.missingTables << missingText(options, name);
    }
    Books old(zq, folders.old, Access::ReadOnly);
    preview.warnings = documentWarnings(old, options.firstPeriod, options.cash, options.invoices);
    if (options.codeLists) {
        if (old.dod.exists())
            preview.windowTitle = old.dod.row().fmtext;
        if (old.dodn.exists())
            preview.ftpPassword = ftpPassword(old);
    }
    return preview;
}

void repairStructures(Zq& zq, const Folders& folders)
{
    // Asked to end meanwhile, the run leaves the new folder as it found it.
    stopIfTerminated();
    finishRestores(zq.station, folders);
    // An old year with users of its own gives them to the new folder, whose users table is then repaired in place of
    // the installation's.
    Station& station = zq.station;
    const QString common = station.ccfcis;
    if (station.store.exists(folders.old, "UZIVATEL"))
        station.ccfcis = folders.fresh;
    const auto restore = qScopeGuard([&] { station.ccfcis = common; });
    Books fresh(zq, folders.fresh);
    vseoprav(fresh, Repair::Structures);
    reindex(fresh, true);
}

Outcome transfer(Zq& zq, const Options& options, const Folders& folders, const CodeListAnswers& answers)
{
    const TurnOfYear turn = checkedTurn(options);
    finishRestores(zq.station, folders);
    Store& store = zq.station.store;
    requireNeededTables(store, options, folders);
    auto fresh = hold(store, folders.fresh);
    auto old = hold(store, folders.old);
    stopIfTerminated();
    QStringList written = tablesOf(options);
    // The document steps keep there what they carried, for the next run; the old folder's is none of theirs.
    if (options.cash || options.bank || options.invoices)
        written << "PREVEDENE";
    createMissing(store, folders.fresh, written);

    Books books(zq, folders.fresh);
    Outcome outcome;
    books.transaction([&] {
        stopIfTerminated();
        outcome = {};
        Carrying carrying{.fresh = books, .oldFolder = folders.old, .firstPeriod = turn.firstPeriod};
        const CarriedSteps carried{.cash = options.cash, .bank = options.bank, .invoices = options.invoices};
        carrying.journalTypes.clear();
        if (options.cash)
            carrying.journalTypes << "P";
        if (options.bank)
            carrying.journalTypes << "B";
        if (options.invoices)
            carrying.journalTypes << "F";
        // The old cash documents that a closing moved, and the documents of the old cash lines, are sought beside the
        // code lists.
        if (options.cash) {
            seekClosedCash(carrying);
            seekCashLineIds(carrying);
        }
        if (options.bank)
            seekBankLines(carrying);
        // A desk opens the year with what it held before its documents of the year, where the run keeps it, and with
        // the old year's end where it comes from the old folder.
        const bool desksCopied = options.codeLists && store.exists(folders.old, "POKL");
        const bool accountsCopied = options.codeLists && store.exists(folders.old, "UCTYB");
        const bool seriesCopied =
            options.codeLists &&
            std::ranges::all_of(std::array{"DOD", "DODF", "POKL", "NAST_VF", "DRUFAKT"},
                                [&](const char* table) { return store.exists(folders.old, table); });
        DeskOpenings openings;
        if (options.cash && !desksCopied)
            openings = heldDeskOpenings(books, newYearOf(books, turn.firstPeriod));
        // A desk that comes from the old folder with all of its documents of the year keeps the balance and the chain
        // that they came with: the old balance is the old year's end and those documents. Only a desk that the new
        // folder held documents of its own for, or corrected carried ones of, or whose documents stay behind, is
        // chained anew.
        std::optional<std::set<QString>> rechained;
        if (options.cash)
            rechained = desksWithDocuments(books, folders.old, turn.firstPeriod);
        if (options.codeLists) {
            step(zq, "Číselníky");
            copyCodeLists(books, folders.old, turn, answers, carried);
        }
        if (desksCopied)
            openings = oldYearEndDesks(books, folders.old, turn.firstPeriod, rechained);
        if (options.cash) {
            step(zq, "POKLADNA");
            outcome.cashMisses = carryCash(carrying);
            // A desk of a carried document that stays deleted holds it no more, and so is chained anew.
            if (desksCopied)
                for (const auto& [desk, opening] :
                     oldYearEndDesks(books, folders.old, turn.firstPeriod, carrying.desksOfDeleted))
                    openings.try_emplace(desk, opening);
        }
        if (options.bank) {
            step(zq, "BANKA");
            carryBankItems(carrying);
        }
        if (options.invoices) {
            step(zq, "FAKTURY");
            outcome.invoiceMisses = carryInvoices(carrying);
        }
        // Where the code lists came over whole, their series already go on after the carried documents; otherwise the
        // new folder's own tables are raised past them.
        if (!seriesCopied)
            continueCarriedSeries(books, turn, carried);
        if (options.codeLists || options.invoices)
            continueOffsets(books);
        if (options.cash || desksCopied)
            recountDesks(books, openings, newYearOf(books, turn.firstPeriod));
        if (options.bank || accountsCopied)
            recountAccounts(books, newYearOf(books, turn.firstPeriod));
        outcome.notices = carrying.notices;
        stopIfTerminated();
    });
    // What follows is shown in windows of its own.
    zq.clearWait();
    outcome.freshHeld = std::move(fresh);
    outcome.oldHeld = std::move(old);
    return outcome;
}

} // namespace obrix::novyr
