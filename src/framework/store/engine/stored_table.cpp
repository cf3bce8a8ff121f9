/*
 * Finds where a table lies, in the folder's database or in a DBF file, and keeps its parsed layout
 * until it may be out of date. Most calls pass through layout(), which has readLayout() look again
 * after a rollback, or once the catalogue lists a table so far read from a DBF file. Reading gets
 * a place from readingPlace(), which for a DBF file is a copy in the connection. Writing goes
 * through writingPlace(), which joins the transaction and first takes such a file into the
 * database.
 */
#include "framework/store/engine/stored_table.h"

#include "framework/values/errors.h"
#include "framework/values/paths.h"

namespace obrix::inline store::engine {

StoredTable::StoredTable(Session& session, Folder& folder, QString name)
    : session_(session), folder_(folder), name_(std::move(name)),
      locks_(std::make_shared<TableLocks>(folder.lockFilePath(), name_))
{}

std::optional<CatalogueEntry> StoredTable::entry()
{
    if (!folder_.hasDatabase())
        return std::nullopt;
    Connection& connection = session_.reader(folder_);
    // Under one read lock the catalogue stays as it is: an opening that has just found the table, and reads its
    // description next, reads the entry once.
    const std::uint64_t moment = session_.heldMoment(folder_);
    // Using the glance empties it: under lock number 3 the first call looks and keeps the entry,
    // the second uses it up, and the third looks again.
    if (glance_ && moment != 0 && glance_->moment == moment)
        return std::exchange(glance_, std::nullopt)->entry;
    auto found = findEntry({connection, connection.schemaOf(folder_.databasePath()), name_});
    if (moment != 0)
        glance_ = Glance{found, moment};
    else
        glance_.reset();
    return found;
}

bool StoredTable::exists()
{
    if (!isBareFileName(name_))
        return false;
    session_.noticeReplacement(folder_);
    const auto found = entry();
    // An entry without fields counts as no table, even where a DBF file of that name exists. The
    // file matters only when there is no entry.
    return found ? !found->fields.isEmpty() : !folder_.dbfPath(name_).isEmpty();
}

StoredTable::Layout& StoredTable::layout()
{
    // Any station can take a DBF file in at any moment, and from then on the file is out of date.
    if (readAt_ != session_.transaction.rollbacks() || (dbf_ && entry()))
        readLayout();
    return layouts_.back();
}

void StoredTable::readLayout()
{
    forget();
    dbf_.reset();
    const auto found = entry();
    if (const QString path = found ? QString() : folder_.dbfPath(name_); !path.isEmpty())
        dbf_.emplace(path);
    else if (!found || found->fields.isEmpty())
        throw FileError(folder_.databasePath(), "neobsahuje tabulku " + name_ + ".");

    const QString description = dbf_ ? fieldsText(dbf_->fields()) : found->fields;
    // An unchanged description keeps the present layout, and with it the bindings already made.
    if (layouts_.empty() || layouts_.back().description != description)
        layouts_.push_back({description, parseFields(description, dbf_ ? dbf_->path() : folder_.databasePath())});
    Layout& present = layouts_.back();
    // A changed index list is only noted here; indexes() parses it when next asked.
    if (const QString indexList = dbf_ ? QString() : found->indexes; indexList != present.indexList) {
        present.indexList = indexList;
        present.indexesRead = false;
    }
    readAt_ = session_.transaction.rollbacks();
}

const std::vector<Index>& StoredTable::indexes()
{
    Layout& present = layout();
    if (!std::exchange(present.indexesRead, true))
        present.indexes = parseIndexes(present.indexList);
    return present.indexes;
}

bool StoredTable::liesInDbf()
{
    layout();
    return dbf_.has_value();
}

const Fields& StoredTable::fields()
{
    return layout().fields;
}

RowBinding& StoredTable::binding(const Structure& structure)
{
    Layout& present = layout();
    // Bindings are found by the address of the structure, not its content, and belong to one
    // layout, so a new layout starts without them.
    return present.bindings.try_emplace(&structure, structure, present.fields).first->second;
}

qint64 StoredTable::revision()
{
    const Place place = readingPlace();
    Statement commits(place.connection, "PRAGMA " + place.schema + ".data_version");
    commits.step();
    // SQLite's data_version tells of commits by other connections and compares only within one
    // connection, so the connection is part of the mark. Writes of this session are noted in
    // joinedPlace() instead.
    const decltype(lastSeen_) now{&place.connection, commits.integer(0), session_.transaction.rollbacks()};
    if (std::exchange(lastSeen_, now) != now)
        noteChange();
    return revision_;
}

Place StoredTable::readingPlace()
{
    layout();
    return readingPlace(session_.reader(folder_));
}

Place StoredTable::readingPlace(Connection& connection)
{
    if (liesInDbf())
        return dbf_->copyIn(connection);
    return {connection, connection.schemaOf(folder_.databasePath()), name_};
}

Place StoredTable::joinedPlace()
{
    if (!isBareFileName(name_))
        throw Error("Neplatný název tabulky " + name_ + ".");
    noteChange();
    glance_.reset();
    folder_.createDatabase();
    session_.transaction.join({&folder_}, name_);
    Connection& connection = *session_.transaction.connection();
    return {connection, connection.schemaOf(folder_.databasePath()), name_};
}

Place StoredTable::writingPlace()
{
    const Place place = joinedPlace();
    // The transaction is joined before this question, so that the catalogue is read through its
    // connection when deciding whether the DBF file is still to be taken in.
    if (liesInDbf())
        session_.transaction.run([&] { dbf_->takeIn(place); });
    // The mark lasts to the end of the transaction, so further writes find it set and add no
    // second one.
    if (!locks_->isWriting())
        session_.transaction.holdToEnd(locks_->markWriting());
    return place;
}

} // namespace obrix::inline store::engine
