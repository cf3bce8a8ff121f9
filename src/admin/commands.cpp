/*
 * Ties the names of the administration commands to the functions that carry them out. A handler
 * gets the company's books, opens the tables it needs, asks the user where the action calls for
 * it, and leaves the work itself to the rules and forms of this module. A refusal by the user ends
 * a command by a plain return, while a missing file or program is thrown as a Refusal. Backup and
 * restore share the folder and the date kept in the company's settings, and both must also work
 * when those settings are missing.
 */
#include "admin/commands.h"

#include "admin/forms/backup.h"
#include "admin/forms/branch_merge.h"
#include "admin/forms/exchange.h"
#include "admin/forms/ferrox_form.h"
#include "admin/forms/update_check.h"
#include "framework/data/repair.h"

// The care of the books: report card, cleaning, repairs, events, the firm's own programs, stations.
#include "admin/forms/event_log.h"
#include "admin/forms/journal_cleaning_form.h"
#include "admin/forms/registered_programs_forms.h"
#include "admin/forms/repair_windows.h"
#include "admin/forms/station_list.h"
#include "admin/rules/cash_journal_repair.h"
#include "admin/rules/integrity_report.h"
#include "admin/rules/registered_programs.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/values/text.h"

namespace obrix::admin {
namespace {

/// A company that has lost its settings must still be able to get them back.
QString backupFolder(Books& books)
{
    // Without the settings table the folder is empty, and the row is not read at all.
    return books.dod.exists() ? books.dod.row().dzaldata : QString();
}

// Stores the date of the last backup: today's after a backup, and after a restore the date that
// the restore returned. When the settings are missing nothing is stored and no error is raised, so
// the backup itself still counts as done.
void recordBackupDate(Books& books, QDate date)
{
    if (books.dod.exists())
        books.dod.edit([&](Dod& settings) { settings.dzaldatd = date; });
}

/// The backup of the company.
void quloz(Books& books)
{
    prginit(books);
    if (zuloz(books, books.folder, backupFolder(books)))
        recordBackupDate(books, books.station.clock.today());
}

/// The restore of the company.
void qobnov(Books& books)
{
    prginit(books);
    // Without a date the command ends here: nothing is recorded and no repair is offered.
    const auto zaldat = zobnov(books, books.folder, backupFolder(books));
    if (!zaldat)
        return;
    // Has to come after the restore, which can bring back the settings table itself; a date
    // written earlier could be overwritten by the restored one.
    recordBackupDate(books, *zaldat);
    // The date is already stored at this point, so declining the repair of the structures leaves
    // the restore complete.
    if (jistota(books.station, "Doporučuji provést opravu struktur, Provést ?", true))
        opravaw(books, true);
}

// The care of the books.

/// The report card of the books.
void t0test(Books& books)
{
    prginit(books, 'U', 'K');
    books.open(books.dod, books.drufakt, books.faktury, books.uctyb, books.platby, books.pokl, books.pokladna,
               books.hlaknif, books.kniha);
    if (!ui::jistota(books, "Přejete si vystavit vysvědčení ?", true))
        return;
    const ReportCard card = vysvedceni(books);
    ui::tiskw(books, "r0vysved", Dataset::of(gradedRows(card)),
              {{"celkz", card.celkz}, {"qqobd", card.qqobd}, {"qqrok", card.qqobd.year()}});
}

/// Deletes the postings and VAT records whose document is gone.
void cisti_hk(Books& books)
{
    if (!ui::jistota(books,
                     "P O Z O R !!!\nProgram vyčistí účtování, které nemá svůj prvotní doklad.\n\n"
                     "Např. zaúčtování faktury, která byla vyřazena ze salda,\n"
                     "zaúčtování vyřazeného interního dokladu, apod.\n\nP O K R A Č O V A T ?",
                     true)) {
        ui::oznam(books, "Akce byla ukončena.");
        return;
    }
    // The same list goes to the form and then to the deletion, which runs only when the form
    // returns true. Nothing is deleted on the strength of the first question alone.
    std::vector<OrphanLine> lines = orphanLines(books);
    if (lines.empty())
        ui::oznam(books, "Nenašel jsem žádná 'zapomenutá' účtování.");
    else if (fmcistit(books, lines))
        deleteOrphanLines(books, lines);
    // VAT records are looked for in any case, even if the user has just declined to delete the
    // journal lines. An empty result passes without a message, unlike the one for the journal.
    std::vector<OrphanVat> records = orphanVatRecords(books);
    if (!records.empty() && fmcistit(books, records))
        deleteOrphanVatRecords(books, records);
}

/// The event log of the company.
void p_akce(Books& books)
{
    prginit(books);
    // The table is only looked up here and is opened after the check, so a company without an
    // event log gets a refusal that names the file.
    const auto events = books.use<Akce>("AKCE");
    if (!events.exists())
        throw Refusal("Nebyl vytvořen soubor AKCE.DBF", Refusal::Style::Stop);
    books.open(books.uzivatel, events);
    fmakce(books, events);
}

/// The list of the firm's own programs.
void oakce(Books& books)
{
    prginit(books);
    books.open(books.dod, books.uzivatel, books.ost_akce);
    fmo_akce(books);
}

/// Runs one of the firm's own programs.
void spust_akci(Books& books)
{
    prginit(books);
    books.open(books.ost_akce);
    const auto program = fms_akce(books);
    if (!program)
        return;
    // It may have gone while the list was open.
    if (!QFileInfo(*program).isFile())
        throw Refusal("NEBYL NALEZEN PROGRAM: " + QDir::toNativeSeparators(*program) + ".", Refusal::Style::Stop);
    runRegisteredProgram(books.station, *program);
}

/// Gives every document a new ID and links the journal and the pairing log to them by the documents' keys.
void dopln_id(Books& books)
{
    if (!ui::jistota(books, "Doplnit ID - jednoznačné kódy k položkám ?", false, books.station.msgcap))
        return;
    // Runs before the tables are opened and locked below. When it returns false, the command ends
    // before any ID is planned.
    if (!addIdColumns(books))
        return;
    books.open(books.dod, books.faktury, books.pokladna, books.platby, books.hlaknif, books.plafa, books.opisy,
               books.pdp_zaz);
    // The locks last until the function returns, by whichever way. They have to cover both the
    // planning and the writing: otherwise another station could add or change a document in
    // between, and the plan would no longer fit the tables. For the same reason they are also held
    // while the messages are on the screen.
    std::vector<Lock> held;
    for (AnyTable table : std::initializer_list<AnyTable>{books.faktury, books.pokladna, books.platby, books.hlaknif,
                                                          books.plafa, books.opisy, books.pdp_zaz})
        held.push_back(table.exclusive());

    // The plan is checked before anything is applied. Journal lines and pairings find their
    // document by its key, so with two documents under one key it would be undecided which of them
    // a line belongs to; the command therefore goes on only when there are no repeated IDs and no
    // repeated keys.
    const IdPlan plan = planIds(books);
    ui::oznam(books, "Počet duplicitních ID:" + padLeft(std::ssize(plan.repeatedIds), 10) + "\n" +
                         "Počet duplicitních klíčů:" + padLeft(std::ssize(plan.repeatedKeys), 10) + ".");
    if (!plan.repeatedIds.empty())
        return ui::stop(books, "S duplicitními ID nelze pokračovat !");
    // Repeated keys are listed for the user, whereas repeated IDs end the command with their
    // number alone. When there are both, the IDs stop it first and this list is not shown.
    if (!plan.repeatedKeys.empty()) {
        showRepeated(books, "Duplicitní klíče", plan.repeatedKeys);
        return ui::stop(books, "S duplicitními klíči nelze pokračovat !");
    }
    // The misses are only reported. By then the links have been applied, and a journal line
    // without a document neither undoes them nor holds back the report on the pairings.
    const IdLinks links = applyIds(books, plan);
    ui::oznam(books, "Počet nepřiřazených položek v HLAKNIF" + padLeft(links.journalMisses, 10));
    if (links.journalMisses != 0)
        showUnlinkedLines(books, links.unlinkedLines);
    ui::oznam(books, "Počet nepřiřazených položek v PLAFA" + padLeft(links.pairingMisses, 10));
    if (links.pairingMisses != 0)
        showUnlinkedPairings(books, links.unlinkedPairings);
}

/// Links cash-desk journal lines of old versions to their cash documents.
void oprav_hkf(Books& books)
{
    if (!ui::jistota(books,
                     "P O Z O R !!!\nZde se opraví chyba v zobrazování zaúčtování pokladny,\n"
                     "která je způsobena zadáváním pokladny ve dřívější verzi programu\n"
                     "než je verze pro rok 2006.\n\nPoužití konzultujte předem s výrobcem programu.\n\n"
                     "P O K R A Č O V A T ?",
                     true))
        return ui::oznam(books, "Akce byla ukončena.");
    // An empty code ends the command before the user is asked for one. Without that test, an empty
    // answer would equal an empty code and start the repair.
    const QString code = repairAccessCode(books.station);
    if (code.isEmpty() || askAccessCode(books) != code)
        return ui::oznam(books, "Akce byla ukončena.");
    // The repair calls back with a cash desk, whose drupo is shown as a notice while the work goes
    // on.
    repairCashJournal(books, [&](const Pokl& desk) { ui::notice(books, desk.drupo); });
}

} // namespace

// Each entry is a function that takes only the books. Where a handler needs something else, such
// as a flag or the station, a lambda supplies it. Assigning to a name that is already present
// replaces its function without a warning.
void addCommands(Commands& commands)
{
    commands["quloz"] = quloz;
    commands["qobnov"] = qobnov;
    commands["zaloha_aut"] = [](Books& books) { zaloha_aut(books); };
    commands["aktual"] = aktual;
    commands["xexport"] = [](Books& books) { xexport(books); };
    commands["qpt_export"] = [](Books& books) { qpt_export(books, false); };
    // The bracketed argument is part of the name, so this is an entry separate from the one above,
    // and a further variant would need its own line.
    commands["qpt_export(true)"] = [](Books& books) { qpt_export(books, true); };
    // The import step is handed over as a function. The hold on the import folder belongs to the
    // caller of that function and reaches ximport as a pointer, so a hold set there outlasts the
    // call to ximport.
    commands["imp_vse"] = [](Books& books) {
        imp_vse(books, [](Books& of, const QString& downloads, std::optional<ImportFolderHold>& hold) {
            return ximport(of, downloads, &hold);
        });
    };

    // The care of the books.
    commands["t0test"] = t0test;
    commands["cisti_hk"] = cisti_hk;
    commands["p_akce"] = p_akce;
    commands["oakce"] = oakce;
    commands["spust_akci"] = spust_akci;
    commands["fmstanice"] = [](Books& books) { fmstanice(books.station); };
    commands["dopln_id"] = dopln_id;
    commands["oprav_hkf"] = oprav_hkf;
}

} // namespace obrix::admin
