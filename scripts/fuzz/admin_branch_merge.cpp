// The books of a branch, merged into a central company's. Each line of the input is a row of one of the branch's
// tables (see table_lines.h); a row with a value that does not fit is left out, as no branch could have stored it.
// The centre, the company 12345678 in the year 2012, admits the desk PO, the bank account KB, the invoice types FV and
// FP and the kind ID, and holds invoice F0000000001 with 1000 Kč open. Every merge succeeds or is refused; it never
// takes a document whose ID the centre holds, and a second merge of the same books changes nothing.
#include "station.h"
#include "table_lines.h"

#include "admin/rules/branch_merge.h"
#include "framework/data/dictionary.h"

using namespace obrix;

namespace {

void createMergedTables(Store& store, const QString& folder)
{
    for (const QString& name : admin::mergedTables())
        store.create(folder, name, soubory(name)->fields());
}

/// The centre as it is before the merge, made once and copied for each input.
struct Template {
    Template()
    {
        Store store;
        store.skipDiskSyncInTemporaryFolders();
        for (const QString& folder : {centre(), branch()})
            createMergedTables(store, folder);
        for (const char* line :
             {"POKL\tDRUPO=PO\tNAZPO=Hlavní\tIMP_ANO=T", "POKL\tDRUPO=XX\tNAZPO=Vlastní", "UCTYB\tDRUUC=KB\tIMP_ANO=T",
              "DRUFAKT\tDRUFA=FV\tSMEFA=O\tIMP_ANO=T", "DRUFAKT\tDRUFA=FP\tSMEFA=D\tIMP_ANO=T",
              "DRUDOKL\tDRUH=ID\tIMP_ANO=T", "DOD\tDICO=12345678\tDOBDU1=201201\tDOBDU2=201212",
              "FAKTURY\tID=F0000000001\tDRUFA=FV\tSMEFA=O\tCISFA=1\tCASFA=1000\tZBYFA=1000\tZBYFAM=1000"})
            fuzz::applyLines(store, centre(), admin::mergedTables(), line);
    }

    QString centre() const { return root.filePath("CENTRUM"); }
    QString branch() const { return root.filePath("POBOCKA"); }

    QTemporaryDir root;
};

/// The IDs that more than one document of the table has.
template <class Row>
QStringList duplicateIds(const Table<Row>& table)
{
    QStringList ids, twice;
    for (const Row& row : table.rows())
        if (!row.id.trimmed().isEmpty())
            (ids.contains(row.id) ? twice : ids) << row.id;
    return twice;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Template made;
    const QString start = fuzz::freshFolder();
    const QString centre = start + "/CENTRUM", branchFolder = start + "/POBOCKA";
    for (const QString& folder : {centre, branchFolder}) {
        QDir().mkpath(folder);
        const QString source = (folder == centre ? made.centre() : made.branch()) + u'/' + Store::databaseFileName;
        if (!QFile::copy(source, folder + u'/' + Store::databaseFileName))
            std::abort();
    }
    fuzz::TestStation test(start);
    Store& store = test.station.store;
    // A branch that runs an older version may lay its tables out otherwise.
    fuzz::applyLines(store, branchFolder, admin::mergedTables(), QString::fromUtf8(fuzz::bytesOf(data, size)));

    Zq zq(test.station);
    Books books(zq, centre);
    Books branch(zq, branchFolder);
    try {
        admin::requireBranchBooks(branch);
        admin::mergeBranch(books, branch);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    fuzz::require(duplicateIds(books.pokladna).isEmpty() && duplicateIds(books.platby).isEmpty() &&
                  duplicateIds(books.faktury).isEmpty() && duplicateIds(books.idoklady).isEmpty());
    const QStringList merged = fuzz::tableContents(store, centre, admin::mergedTables());
    const admin::BranchMerge again = admin::mergeBranch(books, branch);
    fuzz::require(again.cash == 0 && again.bank == 0 && again.supplier == 0 && again.customer == 0 && again.other == 0);
    fuzz::require(fuzz::tableContents(store, centre, admin::mergedTables()) == merged);
    return 0;
}
