/*
 * Binds the names of the master data commands to functions that prepare a run with prginit, open
 * the tables they need and pass control to a form or list. Most are no more than that sequence.
 * The exception is pzatrid, which reads a path from the company record and then either starts an
 * application or merges foreign partners itself.
 */
#include "masterdata/commands.h"

#include "framework/data/ftp_password.h"
#include "framework/ui/messages.h"
#include "masterdata/forms/account_lists.h"
#include "masterdata/forms/centre_list.h"
#include "masterdata/forms/currency_list.h"
#include "masterdata/forms/job_list.h"
#include "masterdata/forms/partner_list.h"
#include "masterdata/forms/settings_form.h"
#include "masterdata/rules/partner_merge.h"
#include "masterdata/rules/settings.h"

namespace obrix::masterdata {

namespace {

/// Edits the company settings.
void pdod(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.dod, books.dodn, books.drufakt, books.dandok, books.syucty, books.anucty, books.str, books.uzakaz);
    // The records have to exist before adodwn works on them. The two steps after it are reached
    // only when it returns normally; an exception skips them.
    ensureSettingsRecords(books);
    adodwn(books);
    protectFtpPassword(books);
    noteSettingsEdited(books);
}

/// Keeps the register of partners.
void pafm(Books& books)
{
    prginit(books, 'C', 'K');
    books.open(books.afm, books.dod);
    showPartners(books);
}

/// Keeps the synthetic accounts.
void psuct(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.anucty, books.syucty, books.dod);
    showSyntheticAccounts(books);
}

/// Keeps the analytic accounts.
void pauct(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.anucty, books.dod, books.syucty);
    showAnalyticAccounts(books);
}

/// Keeps the cost centres.
void pstr(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.str, books.dod);
    showCentres(books);
}

/// Keeps the jobs.
void pzak(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.uzakaz, books.dod, books.afm);
    showJobs(books);
}

/// Keeps the currencies and their rates.
void pmeny(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.meny, books.dod);
    showCurrencies(books);
}

/// Merges the partners of the sales program into the register.
void pzatrid(Books& books)
{
    prginit(books, 'C', 'K');
    // A path of blanks counts as none, and the refusal ends the command before anything is asked.
    const QString path = books.dod.row().dcafm.trimmed();
    if (path.isEmpty())
        throw Refusal("Není zadaná cesta k adresáři do ORVENTu");
    if (namesMergeApplication(path)) {
        const QString application = mergeApplication(books.station, path);
        // An application is asked about once: after a yes it is recorded as confirmed and later
        // runs start it directly. A no leaves without recording or starting it.
        if (!isConfirmedApplication(books.station, application)) {
            if (!ui::jistota(books, "Spustit aplikaci " + application + " pro zatřídění adresáře ?", false))
                return;
            confirmApplication(books.station, application);
        }
        return runMergeApplication(books.station, application);
    }

    books.open(books.afm);
    // The source is read before the question, so the user agrees to a merge whose rows are already
    // at hand.
    const Dataset source = readForeignPartners(books.station, path);
    if (!ui::jistota(books, "Přejete si zatřídit nové partnery z ORVENTu ?", true))
        return;
    {
        // The inner block ends the life of the progress window before the final message is shown.
        ui::ProgressWindow window(books, "Zatřídění nových partnerů");
        mergePartners(books, source, [&](int row, qint64 number) {
            window.setText(QString("Zaříďuji partnera %1").arg(number));
            window.report(row, source.size());
        });
    }
    ui::oznam(books, "Zatřídění bylo provedeno !");
}

} // namespace

// The functions above are local to this file, so this table is the way other code reaches them.
void addCommands(Commands& commands)
{
    commands["pdod"] = pdod;
    commands["pafm"] = pafm;
    commands["psuct"] = psuct;
    commands["pauct"] = pauct;
    commands["pstr"] = pstr;
    commands["pzak"] = pzak;
    commands["pmeny"] = pmeny;
    commands["pzatrid"] = pzatrid;
}

} // namespace obrix::masterdata
