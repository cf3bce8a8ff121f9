#include "admin/commands.h"

#include "admin/forms/backup.h"
#include "admin/forms/exchange.h"
#include "admin/forms/ferrox_form.h"
#include "admin/forms/update_check.h"
#include "framework/data/repair.h"

namespace obrix::admin {
namespace {

/// A company that has lost its settings must still be able to get them back.
QString backupFolder(Books& books)
{
    return books.dod.exists() ? books.dod.row().dzaldata : QString();
}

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
    const auto zaldat = zobnov(books, books.folder, backupFolder(books));
    if (!zaldat)
        return;
    recordBackupDate(books, *zaldat);
    if (jistota(books.station, "Doporučuji provést opravu struktur, Provést ?", true))
        opravaw(books, true);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["quloz"] = quloz;
    commands["qobnov"] = qobnov;
    commands["zaloha_aut"] = [](Books& books) { zaloha_aut(books); };
    commands["aktual"] = aktual;
    commands["xexport"] = [](Books& books) { xexport(books); };
    commands["qpt_export"] = [](Books& books) { qpt_export(books, false); };
    commands["qpt_export(true)"] = [](Books& books) { qpt_export(books, true); };
}

} // namespace obrix::admin
