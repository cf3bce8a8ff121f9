/*
 * Merges the books of another installation into the open company. The caller's fetch function
 * fills the import folder, which is then checked, held against changes and opened read-only as a
 * second set of books. The merge runs under exclusive locks on four of the company's tables, and
 * its result is shown once locks and hold are released.
 */
#include "admin/forms/branch_merge.h"

#include "admin/rules/branch_merge.h"
#include "admin/rules/exchange.h"
#include "framework/data/drives.h"
#include "framework/ui/forms.h"
#include "framework/values/paths.h"

#include <QDir>

namespace obrix::admin {

using namespace ui;

namespace {

constexpr const char* question = "Modul pro IMPORT dat z jiné instalace účetnictví.\n\nBudou se importovat pokladní "
                                 "doklady, banky, faktury a ost. doklady.\n\nPokračovat v importu ?";

/// Holds the company's tables that nobody else may use while the merge runs.
struct MergeLocks {
    explicit MergeLocks(Books& books)
        : company(books.dod.exclusive()), settings(books.dodn.exclusive()), journal(books.hlaknif.exclusive()),
          pairings(books.plafa.exclusive())
    {}

    // Members are initialized in this order and released in reverse.
    Lock company, settings, journal, pairings;
};

} // namespace

// Gives an empty string for a blank setting, so that it is not resolved to the start folder
// itself; whether the folder exists is left to the caller.
QString importFolder(Books& books)
{
    const QString kept = books.dodn.row().imp_fld.trimmed();
    return kept.isEmpty() ? QString() : resolvePath(books.station.startFolder, kept);
}

void imp_vse(Books& books, const FetchPack& ximport)
{
    prginit(books);
    if (!jistota(books, question, true))
        throw Refusal("Import nebyl proveden.", Refusal::Style::Stop);
    const QString download = books.station.path("IMP_1");
    QDir().mkpath(download);
    std::optional<ImportFolderHold> hold;
    if (!ximport(books, download, hold))
        throw Refusal("Zatřídění dat se nepodařilo.", Refusal::Style::Stop);

    const QString folder = importFolder(books);
    if (folder.isEmpty() || !QDir(folder).exists())
        throw Refusal("Zatřídění dat se nepodařilo.", Refusal::Style::Stop);
    if (isDataFolder(books.zq, folder))
        throw Refusal("Složka pro rozbalení dat - " + folder + " nelze použít.", Refusal::Style::Stop);
    // No other station swaps the folder's files from here until the merge has read them.
    if (!hold)
        refusingFileErrors([&] { hold = settleExchangeFolder(folder); });

    // Kept outside the block so that the result outlives the locks, the branch's books and the
    // progress window.
    BranchMerge merge;
    {
        const MergeLocks locks(books);
        Books branch(books.zq, folder, Access::ReadOnly);
        requireBranchBooks(branch);
        ProgressWindow window(books, "Import z další instalace");
        merge = mergeBranch(books, branch, [&](const QString& text) { window.setText(text); });
    }
    // Released before the messages, so the import folder is not held while the user reads them.
    hold.reset();
    for (const QString& unpaired : merge.unpaired)
        stop(books, unpaired);
    oznam(books, mergeSummary(merge));
}

} // namespace obrix::admin
