// What a backup set or an exchange archive unpacks, put back into a company: a database, then a DBF table, then its
// memo file, parted by the separator; an empty part is a file that the archive lacks. The company has a cash desk
// already. Either all of the archive's tables replace the company's, and what the archive lacks stays, or it is
// refused by name and the company is as it was.
#include "station.h"

#include "admin/rules/data_files.h"

using namespace obrix;

namespace {

const Fields desks{{.name = "DRUPO", .type = FieldType::Number, .width = 3}, {.name = "NAZPO", .width = 30}};

/// The tables of the company and their rows, as text.
QStringList contents(Store& store, const QString& folder)
{
    QStringList seen;
    for (const QString& name : store.tableNames(folder)) {
        seen << name;
        store.table({folder}, name).forEachRecord({.withDeleted = true}, [&](const Record& record) {
            QStringList values{QString::number(record.recno), record.deleted ? "*" : " "};
            for (const Value& value : record.values)
                values << value.toString();
            seen << values.join(u'|');
        });
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<QByteArray> files = fuzz::pieces(data, size, 3);
    const QString start = fuzz::freshFolder();
    fuzz::TestStation test(start);
    Store& store = test.station.store;
    const QString company = start + "/FIRMA";
    store.create(company, "POKL", desks);
    store.table({company}, "POKL").appendRecord({.values = {Decimal(1), QString("Hlavní pokladna")}});
    const QStringList before = contents(store, company);

    const admin::ScratchFolder unpacked(test.station);
    QStringList names;
    const char* fileNames[] = {Store::databaseFileName, "KNIHA.DBF", "KNIHA.FPT"};
    for (std::size_t at = 0; at < files.size(); ++at)
        if (!files[at].isEmpty())
            names << fuzz::writeFile(unpacked.path(), fileNames[at], files[at]).section(u'/', -1);
    try {
        admin::restoreFiles(test.station, unpacked, names, start + "/ZAL_1.CAB", company);
    } catch (const FileError& error) {
        fuzz::refused(error);
        fuzz::require(contents(store, company) == before);
        fuzz::require(!QFileInfo::exists(company + "/KNIHA.DBF"));
        return 0;
    } catch (const Refusal& error) {
        fuzz::refused(error);
        fuzz::require(contents(store, company) == before);
        return 0;
    }
    const QStringList tables = store.tableNames(company);
    fuzz::require(tables.contains("POKL"));
    if (names.contains("KNIHA.DBF"))
        fuzz::require(tables.contains("KNIHA") && QFileInfo::exists(company + "/KNIHA.DBF"));
    return 0;
}
