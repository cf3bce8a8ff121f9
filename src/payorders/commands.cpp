#include "payorders/commands.h"

#include "framework/data/access.h"
#include "framework/ui/messages.h"
#include "payorders/forms/run_form.h"
#include "payorders/forms/settings_form.h"
#include "payorders/rules/export_settings.h"

namespace obrix::payorders {

namespace {

/// Prepares a batch of payment orders, writes its file or prints it, and records the ordered invoices.
void ppriks(Books& books)
{
    prginit(books, 'D', 'U');
    books.open(books.dod, books.dodf, books.drufakt, books.faktury, books.fakturyd, books.nastimp, books.uhradyo,
               books.uhradyk, books.afm);
    // Only one station of a company prepares payment orders at a time.
    const Lock otherPayments = books.uhradyo.exclusive();
    const Lock templates = books.uhradyk.exclusive();
    tidyOtherPayments(books);
    ui::notice(books, "Probíhá výběr faktur");
    PaymentRun run = startRun(books);
    books.zq.clearWait();
    showRun(books, run);
    if (run.dotaz == u'M')
        return;
    if (run.dotaz != u'A') {
        ui::oznam(books, "Faktury byly ponechány jako neuhrazené");
        return;
    }
    // The recording empties the other payments, which the archive lists after the invoices.
    const std::vector<Uhradyo> others = books.uhradyo.rows();
    // Archived once recorded: a recording that fails leaves no archive of a run that was never recorded, and the run
    // tried again takes the day's name that it would have taken.
    recordRun(books, run);
    try {
        writeArchive(books, run, others);
    } catch (const FileError& error) {
        // The archive is a convenience: the batch is recorded all the same.
        ui::warn(books, error.text());
    }
    run.held.clear();
    ui::oznam(books, "Vybrané faktury byly označeny jako uhrazené");
}

/// Edits the payment exports. No station can export meanwhile, so the pack at the end is safe.
void nastpdf(Books& books)
{
    prginit(books, 'D', 'U');
    books.open(books.dod, books.nastimp);
    const Lock exports = books.nastimp.exclusive();
    showExportSettings(books);
    removeUnnamedExports(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["ppriks"] = ppriks;
    commands["nastpdf"] = nastpdf;
}

} // namespace obrix::payorders
