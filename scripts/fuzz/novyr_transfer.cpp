// The old year's folder that the year transfer reads, described by lines (see table_lines.h): rows of its tables, and
// tables laid out as an older version had them. The old folder starts with one company record and every table that
// the steps read; the new folder has those tables, empty. The transfer of every step is refused by name or stored;
// the old folder is only read, and a second run carries nothing twice.
#include "station.h"
#include "table_lines.h"

#include "framework/data/dictionary.h"
#include "framework/data/zq.h"
#include "novyr/rules/documents.h"
#include "novyr/rules/run.h"

using namespace obrix;

namespace {

QStringList transferredTables()
{
    QStringList tables = novyr::codeListTables();
    tables << novyr::cashTables() << novyr::bankTables() << novyr::invoiceTables();
    tables.removeDuplicates();
    return tables;
}

/// The old folder before the lines, made once and copied for each input.
struct OldYear {
    OldYear()
    {
        Store store;
        store.skipDiskSyncInTemporaryFolders();
        for (const QString& name : transferredTables())
            for (const QString& folder : {old(), fresh()})
                store.create(folder, name, soubory(name)->fields());
        fuzz::applyLines(store, old(), {"DOD"}, "DOD\tFMTEXT=Truhlářství 2011");
    }

    /// The new folder has its tables, as the structure repair that the transfer begins with leaves it.
    QString old() const { return root.filePath("UCTO2011"); }
    QString fresh() const { return root.filePath("UCTO2012"); }

    QTemporaryDir root;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const OldYear made;
    static const QStringList tables = transferredTables();
    const QString start = fuzz::freshFolder();
    const novyr::Folders folders{start + "/UCTO2011", start + "/UCTO2012"};
    for (const auto& [from, to] : {std::pair(made.old(), folders.old), {made.fresh(), folders.fresh}})
        if (!QDir().mkpath(to) ||
            !QFile::copy(from + u'/' + Store::databaseFileName, to + u'/' + Store::databaseFileName))
            std::abort();
    fuzz::TestStation test(start);
    Store& store = test.station.store;
    fuzz::applyLines(store, folders.old, tables, QString::fromUtf8(fuzz::bytesOf(data, size)));
    const QStringList old = fuzz::tableContents(store, folders.old, tables);

    Zq zq(test.station);
    novyr::Options options = novyr::Options::of(novyr::turnOfYear(2012));
    options.oldFolder = "UCTO2011";
    options.newFolder = "UCTO2012";
    const novyr::CodeListAnswers answers{.windowTitle = "Truhlářství 2012", .previousYear = "UCTO2011/"};
    try {
        (void)novyr::preview(zq, options, folders);
        novyr::transfer(zq, options, folders, answers);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        fuzz::require(fuzz::tableContents(store, folders.old, tables) == old);
        return 0;
    }
    const QStringList carried = fuzz::tableContents(store, folders.fresh, tables);
    novyr::transfer(zq, options, folders, answers);
    fuzz::require(fuzz::tableContents(store, folders.fresh, tables) == carried);
    fuzz::require(fuzz::tableContents(store, folders.old, tables) == old);
    return 0;
}
