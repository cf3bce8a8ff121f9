/*
 * Reads the field list of a DBF file when constructed and later streams its records into a
 * database, either to a given place or to a temporary table. Both ways draw on rows(), whose
 * source opens the file afresh when it runs and refuses a layout other than the one read first.
 * The copy's name doubles as the test for whether a copy is still current.
 */
#include "framework/store/engine/dbf_table.h"

#include "framework/formats/dbf.h"
#include "framework/values/errors.h"

#include <QFileInfo>

namespace obrix::inline store::engine {

DbfTable::DbfTable(QString path) : path_(std::move(path)), fields_(formats::DbfFile(path_).fields())
{
    const QFileInfo file(path_);
    copyName_ =
        path_ + u' ' + QString::number(file.size()) + u' ' + QString::number(file.lastModified().toMSecsSinceEpoch());
    // With fields A, B, A the third finds index 0 instead of 2 and is refused.
    for (int field = 0; field < std::ssize(fields_); ++field)
        if (indexOf(fields_, fields_[field].name) != field)
            throw FileError(path_, "má dvakrát pole " + fields_[field].name + ".");
}

RecordSource DbfTable::rows() const
{
    return [this](const RecordVisitor& visit) {
        const formats::DbfFile file(path_);
        if (!std::ranges::equal(file.fields(), fields_, &Field::sameLayout))
            throw FileError(path_, "se během práce změnil.");
        file.forEachRecord([&](const formats::DbfRecord& record) {
            try {
                visit({record.recno, record.deleted, record.values});
            } catch (const FileError&) {
                // A FileError already names its file; other errors gain the path and record number
                // below.
                throw;
            } catch (const Error& error) {
                throw FileError(path_, "záznam " + QString::number(record.recno) + ": " + error.text());
            }
        });
    };
}

void DbfTable::takeIn(const Place& place) const
{
    writeTable(place, fields_, {}, rows());
}

Place DbfTable::copyIn(Connection& connection) const
{
    const Place copy{connection, "temp", copyName_};
    const Cell name = copyName_.toUtf8();
    if (Statement(connection, "SELECT 1 FROM temp.sqlite_schema WHERE name = ?", {&name, 1}).step())
        return copy;

    // Outside a transaction SAVEPOINT starts one itself, so undoing it takes a full ROLLBACK;
    // inside one, only the copy may be undone.
    const bool nested = connection.inTransaction();
    connection.execute("SAVEPOINT copy");
    try {
        createAndFill(copy, fields_, rows());
        connection.execute("RELEASE copy");
    } catch (...) {
        // SQLite ends the transaction itself on some errors, and a rollback then would fail and
        // hide the first error.
        if (connection.inTransaction())
            connection.execute(nested ? "ROLLBACK TO copy" : "ROLLBACK");
        throw;
    }
    return copy;
}

} // namespace obrix::inline store::engine
