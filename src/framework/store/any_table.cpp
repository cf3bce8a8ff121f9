#include "framework/store/any_table.h"

#include "framework/store/engine/condition_node.h"
#include "framework/store/engine/opening.h"
#include "framework/store/engine/refusals.h"
#include "framework/store/engine/schema.h"
#include "framework/store/engine/selection_sql.h"
#include "framework/store/engine/sql_functions.h"

#include <QScopeGuard>
#include <algorithm>
#include <future>
#include <mutex>
#include <sqlite3.h>

namespace obrix::inline store {

using namespace engine;

namespace {

/// A selection from a table as it can be read at this moment.
struct Reading {
    Reading(StoredTable& table, const Selection& selection)
        : place(table.readingPlace()), fields(table.fields()), sql(place.sql(), fields, selection)
    {}

    Statement rows(const std::string& columns) const { return {place.connection, sql.ordered(columns), sql.values()}; }
    Statement total(const std::string& sums) const { return {place.connection, sql.unordered(sums), sql.values()}; }

    Place place;
    const Fields& fields;
    SelectionSql sql;
};

Statement byNumber(const Place& place, const std::string& columns)
{
    return {place.connection, "SELECT " + columns + " FROM " + place.sql() + " WHERE _recno = ?"};
}

/// A copied value as appendRecord() would store it: a text longer than its field, which another program may have left
/// in the source, is cut to its width in characters and loses the blanks at the cut. A field's text that fits is
/// copied as it is, which keeps the usual copy quick; a computed one is cut in any case, so that it is computed once.
std::string fittedSql(const Field& field, const std::string& value, bool computed)
{
    if (field.type != FieldType::Text || field.width <= 0)
        return value;
    const std::string cut = "cut(" + value + ", " + std::to_string(field.width) + ")";
    // SQLite's length() ends at a text's first NUL byte, which a file that another program wrote may hold; overlong()
    // counts every character.
    return computed ? cut
                    : "iif(overlong(" + value + ", " + std::to_string(field.width) + ") IS NOT NULL, " + cut + ", " +
                          value + ")";
}

/// Whether an index of the source begins with the field that `soughtBy` tests.
bool isSought(const Place& source, const std::optional<Condition>& soughtBy)
{
    const Condition::Node* node = soughtBy ? soughtBy->root() : nullptr;
    if (!node || node->kind != Condition::Node::Kind::Field)
        return false;
    const auto entry = findEntry(source);
    return entry && std::ranges::any_of(parseIndexes(entry->indexes), [&](const Index& index) {
               return !index.isEmpty() && index.front().compare(node->field.name, Qt::CaseInsensitive) == 0;
           });
}

/// The one stored value of the field that `soughtBy` tests, an integer or a text, where all the rows that it picks
/// have it; found through the index of the field.
std::optional<Cell> onlyValue(const Place& source, const Fields& fields, const Condition& soughtBy, bool withDeleted)
{
    const int at = indexOf(fields, soughtBy.root()->field.name);
    if (at < 0)
        return std::nullopt;
    const std::string field = quoted(fields[at].name);
    const SelectionSql sought(source.sql(), fields, {.condition = soughtBy, .withDeleted = withDeleted});
    const auto end = [&](const char* order) -> std::optional<Cell> {
        Statement value(source.connection, sought.unordered(field) + " ORDER BY " + field + order + " LIMIT 1",
                        sought.values());
        if (!value.step())
            return std::nullopt;
        sqlite3_value* cell = value.cell(0);
        if (sqlite3_value_type(cell) == SQLITE_INTEGER)
            return Cell(qint64(sqlite3_value_int64(cell)));
        if (sqlite3_value_type(cell) == SQLITE_TEXT)
            return Cell(QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(cell)), sqlite3_value_bytes(cell)));
        return std::nullopt;
    };
    const auto lowest = end("");
    return lowest && lowest == end(" DESC") ? lowest : std::nullopt;
}

/// The rows that a copy takes from a table, as the SQL of one connection names it, and the values to bind.
struct Picked {
    SelectionSql rows;
    std::vector<Cell> values;
};

/// How the rows of a selection are sought in a large table: through the index that begins with the field that
/// `soughtBy` tests, where there is one.
class Seeking {
public:
    Seeking(const Place& reading, const Fields& fields, const Selection& selection,
            const std::optional<Condition>& soughtBy)
        : fields_(fields), selection_(selection), soughtBy_(soughtBy), sought_(isSought(reading, soughtBy)),
          alone_(sought_ ? onlyValue(reading, fields, *soughtBy, selection.withDeleted) : std::nullopt)
    {}

    /// The rows in `table`, the SQL name of the source on some connection, as `source`.
    Picked picked(const std::string& table) const
    {
        std::string source = table;
        std::vector<Cell> values;
        if (alone_) {
            // Equal in the index, the rows lie in record order there.
            source = "(SELECT * FROM " + table + " WHERE " + quoted(soughtBy_->root()->field.name) + " = ?)";
            values = {*alone_};
        } else if (sought_) {
            // Flattened by SQLite into one search of the index and of the rows that it picks, in record order.
            const SelectionSql index(table, fields_, {.condition = *soughtBy_, .withDeleted = selection_.withDeleted});
            source = "(SELECT * FROM " + table + " WHERE _recno IN (" + index.unordered("_recno") + "))";
            values = index.values();
        }
        Picked picked{SelectionSql(source + " AS source", fields_, selection_), std::move(values)};
        picked.values.insert(picked.values.end(), picked.rows.values().begin(), picked.rows.values().end());
        return picked;
    }

private:
    const Fields& fields_;
    const Selection& selection_;
    const std::optional<Condition>& soughtBy_;
    bool sought_;
    std::optional<Cell> alone_;
};

/// Whether `sql` finds no row in the folder's database, read beside its first connection: by its second one, or where
/// another search holds that, by one of its own, so that neither waits for the other.
bool findsNone(Folder& folder, const std::string& sql, const std::vector<Cell>& values)
{
    if (const std::unique_lock alone(folder.asideInUse(), std::try_to_lock); alone.owns_lock())
        return !Statement(folder.aside(), sql, values).step();
    const Settings settings{.patience = {}};
    Connection own(folder.databasePath(), Connection::Mode::Own, settings);
    return !Statement(own, sql, values).step();
}

/// Whether the table's rows can be read on another thread: they lie in a database file that this station's transaction
/// does not write, and SQLite serves threads. A read here first keeps, within a transaction, every other station from
/// changing the file until it ends.
bool readsAside(StoredTable& table, const Place& reading)
{
    if (table.liesInDbf() || !sqlite3_threadsafe() || table.session().transaction.includes(table.folder()))
        return false;
    Statement(reading.connection, "SELECT 1 FROM " + reading.sql() + " LIMIT 1").step();
    return true;
}

/// Rows change their numbers by way of negative ones, so that no two ever have the same.
void finishMoving(const Place& place)
{
    place.connection.execute("UPDATE " + place.sql() + " SET _recno = -_recno WHERE _recno < 0");
}

void numberInOrder(const Place& place, const std::vector<RecordNumber>& order)
{
    const bool closesGaps = std::ranges::is_sorted(order);
    Statement move(place.connection, "UPDATE " + place.sql() + " SET _recno = ? WHERE _recno = ?");
    RecordNumber next = 0;
    for (const RecordNumber recno : order) {
        if (++next == recno)
            continue;
        move.bind(closesGaps ? next : -next);
        move.bind(recno);
        move.run();
    }
    finishMoving(place);
}

void updateCell(AnyTable::Opening& opening, RecordNumber recno, const std::string& column, const Cell& cell)
{
    opening.write([&](const Place& place) {
        opening.checkRecord(recno);
        const Cell values[] = {cell, recno};
        place.connection.execute("UPDATE " + place.sql() + " SET " + column + " = ? WHERE _recno = ?", values);
        if (sqlite3_changes(place.connection.handle()) == 0)
            opening.missingRecord(recno);
    });
}

void checkHeader(StoredTable& table)
{
    if (!table.locks().mayWrite(TableLocks::header))
        throw cannotLockHeader(table.name());
}

/// Below this the indexes are cheaper to keep up than to build again.
constexpr std::size_t fewRows = 1000;

/// Runs `append`, and where it brings many rows and the table can be held alone, builds the indexes after it rather
/// than keeping them up row by row.
void appendingMany(AnyTable::Opening& opening, const Place& place, bool many, const std::function<void()>& append)
{
    StoredTable& table = *opening.table;
    Lock alone = many ? table.locks().openExclusively() : Lock();
    if (!alone)
        return append();
    opening.session.transaction.holdToEnd(std::move(alone));
    const std::vector<Index> indexes = parseIndexes(findEntry(place).value().indexes);
    replaceIndexes(place, table.fields(), {});
    append();
    replaceIndexes(place, table.fields(), indexes);
}

/// The first of the rows that `rows` selects whose cells `test` finds a misfit among.
std::optional<AnyTable::Misfit> firstMisfitIn(Connection& connection, const std::string& with, const SelectionSql& rows,
                                              std::span<const Cell> values, const MisfitTest& test)
{
    if (test.fields.empty())
        return std::nullopt;
    Statement found(connection,
                    with + "SELECT * FROM (" + rows.ordered("_recno, " + test.sql() + " AS misfit") +
                        ") WHERE misfit IS NOT NULL LIMIT 1",
                    values);
    if (!found.step())
        return std::nullopt;
    return AnyTable::Misfit{.recno = found.integer(0), .field = test.fields.at(std::size_t(found.integer(1)))};
}

/// Whether each field that the condition tests is one of those of the index, and it tests one at least.
bool testsOnlyFieldsOf(const Condition::Node* condition, const Index& index)
{
    bool testsAny = false;
    const std::function<bool(const Condition::Node*)> within = [&](const Condition::Node* node) {
        if (!node)
            return true;
        if (node->kind == Condition::Node::Kind::Field) {
            testsAny = true;
            return index.contains(node->field.name, Qt::CaseInsensitive);
        }
        return within(node->left.get()) && within(node->right.get());
    };
    return within(condition) && testsAny;
}

/// The name of an index of only the deleted rows that holds every field the selection tests, where the selection
/// counts the other rows; otherwise none.
std::optional<std::string> deletedRowsIndex(StoredTable& table, const Selection& selection)
{
    if (selection.withDeleted || selection.limit || table.liesInDbf())
        return std::nullopt;
    const std::vector<Index>& indexes = table.indexes();
    for (std::size_t at = 0; at < indexes.size(); ++at) {
        const Index& index = indexes[at];
        const bool ofDeleted = index.contains(onlyDeleted) &&
                               std::ranges::none_of(index, [](const QString& entry) { return entry.startsWith(u'!'); });
        if (ofDeleted && testsOnlyFieldsOf(selection.condition.root(), index))
            return quoted(table.name() + u':' + QString::number(at + 1));
    }
    return std::nullopt;
}

/// The statement that counts the rows that `selection` picks in the table, known by `name` on its connection.
std::pair<std::string, std::vector<Cell>> countingSql(StoredTable& table, const std::string& name,
                                                      const Selection& selection)
{
    if (const auto deleted = deletedRowsIndex(table, selection)) {
        // Stepping through all the rows, the mark of none is read; the deleted ones are few.
        Selection all = selection;
        all.withDeleted = true;
        const SelectionSql rows(name, table.fields(), all),
            marked(name + " INDEXED BY " + *deleted, table.fields(), all);
        std::vector<Cell> values = rows.values();
        values.insert(values.end(), marked.values().begin(), marked.values().end());
        return {"SELECT (" + rows.unordered("count(*)") + ") - (" + marked.unordered("count(*)") +
                    " AND _deleted <> 0)",
                std::move(values)};
    }
    const SelectionSql rows(name, table.fields(), selection);
    return {rows.unordered("count(*)"), rows.values()};
}

Lock granted(Lock lock, Refusal (*refusal)(const QString&), const QString& table)
{
    if (!lock)
        throw refusal(table);
    return lock;
}

} // namespace

DeletedMeanwhile::DeletedMeanwhile() : Refusal("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.") {}

void refuseDeletedMeanwhile()
{
    throw DeletedMeanwhile();
}

QString indexedField(const QString& entry)
{
    if (entry == onlyDeleted)
        return {};
    return entry.startsWith(u'!') ? entry.mid(1) : entry;
}

AnyTable::AnyTable(std::shared_ptr<Opening> opening) : opening_(std::move(opening)) {}

const QString& AnyTable::name() const
{
    return opening_->name;
}

bool AnyTable::exists() const
{
    try {
        return opening_->table ? opening_->table->exists() : opening_->find() != nullptr;
    } catch (const FileError&) {
        // A damaged database must not pass for an empty one. The opening tells what is wrong.
        return true;
    }
}

void AnyTable::open() const
{
    opening_->opened();
}

QString AnyTable::folder() const
{
    return opening_->opened().folder().path();
}

const Fields& AnyTable::fields() const
{
    return opening_->opened().fields();
}

bool AnyTable::hasField(QStringView name) const
{
    return indexOf(fields(), name) >= 0;
}

qint64 AnyTable::revision() const
{
    return opening_->opened().revision();
}

std::vector<RecordNumber> AnyTable::recordNumbers(const Selection& selection) const
{
    std::vector<RecordNumber> numbers;
    for (Statement rows = Reading(opening_->opened(), selection).rows("_recno"); rows.step();)
        numbers.push_back(rows.integer(0));
    return numbers;
}

qint64 AnyTable::count(const Selection& selection) const
{
    StoredTable& table = opening_->opened();
    const Place place = table.readingPlace();
    const auto [sql, values] = countingSql(table, place.sql(), selection);
    Statement total(place.connection, sql, values);
    total.step();
    return total.integer(0);
}

bool AnyTable::hasRows(const Selection& selection) const
{
    if (selection.limit && *selection.limit <= 0)
        return false;
    Selection anyOrder = selection;
    anyOrder.limit.reset();
    return Reading(opening_->opened(), anyOrder).total("1").step();
}

std::future<std::optional<qint64>> AnyTable::countAside(const Selection& selection) const
{
    StoredTable& table = opening_->opened();
    const Place reading = table.readingPlace();
    if (!readsAside(table, reading))
        return std::async(std::launch::deferred, [] { return std::optional<qint64>(); });
    auto [sql, values] = countingSql(table, Place{reading.connection, "main", reading.name}.sql(), selection);
    return std::async(std::launch::async, [&folder = table.folder(), sql = std::move(sql), values = std::move(values)] {
        // Where the connection is held by another search, or cannot count, the caller's own count decides.
        try {
            if (const std::unique_lock alone(folder.asideInUse(), std::try_to_lock); alone.owns_lock()) {
                Statement total(folder.aside(), sql, values);
                if (total.step())
                    return std::optional(total.integer(0));
            }
        } catch (const std::exception&) {
        }
        return std::optional<qint64>();
    });
}

std::future<bool> AnyTable::hasRowsAside(const Selection& selection) const
{
    StoredTable& table = opening_->opened();
    const Place reading = table.readingPlace();
    if ((selection.limit && *selection.limit <= 0) || !readsAside(table, reading))
        return std::async(std::launch::deferred, [table = *this, selection] { return table.hasRows(selection); });
    Selection anyOrder = selection;
    anyOrder.limit.reset();
    const SelectionSql sql(Place{reading.connection, "main", reading.name}.sql(), table.fields(), anyOrder);
    return std::async(std::launch::async, [&folder = table.folder(), sql = sql.unordered("1"), values = sql.values()] {
        return !findsNone(folder, sql, values);
    });
}

std::optional<std::future<AnyTable::TextsByRecord>> AnyTable::textsAside(const Selection& selection,
                                                                         const Texts& texts) const
{
    StoredTable& table = opening_->opened();
    const Place reading = table.readingPlace();
    if (!readsAside(table, reading))
        return std::nullopt;
    // The other connection names the tables of its own database as the main ones.
    const auto theirs = [&](const Place& place) { return Place{place.connection, "main", place.name}.sql(); };
    std::string with;
    std::vector<Cell> values;
    for (const auto& [name, other, condition] : texts.with) {
        StoredTable& read = other.opening_->opened();
        if (&read.folder() != &table.folder() || read.liesInDbf())
            return std::nullopt;
        const SelectionSql rows(theirs(read.readingPlace()), read.fields(), {.condition = condition});
        with += (with.empty() ? "WITH " : ", ") + name + " AS NOT MATERIALIZED (" +
                rows.unordered("_recno AS recno, *") + ") ";
        values.insert(values.end(), rows.values().begin(), rows.values().end());
    }
    const Seeking seeking(reading, table.fields(), selection, texts.soughtBy);
    const Picked picked = seeking.picked(theirs(reading));
    values.insert(values.end(), picked.values.begin(), picked.values.end());
    return std::async(std::launch::async, [path = table.folder().databasePath(),
                                           sql = with + picked.rows.unordered("_recno, " + texts.sql),
                                           values = std::move(values)] {
        // Of its own, so that it waits for no other reader: like the folder's second connection, it never waits for a
        // lock.
        const Settings settings{.patience = {}};
        Connection connection(path, Connection::Mode::Own, settings);
        TextsByRecord found;
        for (Statement rows(connection, sql, values); rows.step();)
            if (sqlite3_value* text = rows.cell(1); sqlite3_value_type(text) != SQLITE_NULL)
                found.emplace_back(rows.integer(0), QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(text)),
                                                               sqlite3_value_bytes(text)));
        std::ranges::sort(found, {}, &TextsByRecord::value_type::first);
        return found;
    });
}

Decimal AnyTable::sum(const Selection& selection, const Field& field) const
{
    ensure(field.type == FieldType::Number, "only numbers are summed");
    const Reading reading(opening_->opened(), selection);
    const Operand operand = operandOf(reading.fields, field);
    // In two halves, because SQLite adds in 64 bits.
    constexpr qint64 half = 1'000'000'000;
    const std::string divisor = std::to_string(half);
    Statement total =
        reading.total("sum(" + operand.sql + " / " + divisor + "), sum(" + operand.sql + " % " + divisor + ")");
    total.step();
    const int decimals = operand.field.decimals;
    return Decimal::fromScaled(total.integer(0), decimals) * half + Decimal::fromScaled(total.integer(1), decimals);
}

std::vector<Record> AnyTable::records(std::span<const RecordNumber> numbers) const
{
    const Place place = opening_->opened().readingPlace();
    const Fields& stored = fields();
    const ReadLock moment(place.connection, place.schema);
    Statement row = byNumber(place, recordColumns(stored));
    std::vector<Record> records;
    for (const RecordNumber recno : numbers) {
        row.bind(recno);
        if (row.step())
            readRecord(row, stored, records.emplace_back());
        row.reset();
    }
    return records;
}

void AnyTable::forEachRecord(const Selection& selection, const RecordVisitor& visit) const
{
    const Reading reading(opening_->opened(), selection);
    Record record;
    for (Statement rows = reading.rows(recordColumns(reading.fields)); rows.step();) {
        readRecord(rows, reading.fields, record);
        visit(record);
    }
}

Dataset AnyTable::dataset(const Selection& selection) const
{
    std::vector<std::vector<Value>> rows;
    forEachRecord(selection, [&](const Record& record) { rows.push_back(record.values); });
    return {fields(), std::move(rows)};
}

void AnyTable::read(const Structure& structure, const Selection& selection, const std::function<void*()>& nextRow,
                    const std::function<void()>& rowRead) const
{
    StoredTable& table = opening_->opened();
    const Reading reading(table, selection);
    const RowBinding& binding = table.binding(structure);
    for (Statement rows = reading.rows(binding.columns()); rows.step();) {
        binding.read(rows, nextRow());
        if (rowRead)
            rowRead();
    }
}

void AnyTable::reread(const Structure& structure, void* row) const
{
    StoredTable& table = opening_->opened();
    const Place place = table.readingPlace();
    const RowBinding& binding = table.binding(structure);
    Statement stored = byNumber(place, binding.columns());
    stored.bind(structure.recno(row));
    if (!stored.step())
        opening_->missingRecord(structure.recno(row));
    binding.read(stored, row);
}

RecordNumber AnyTable::appendRecord(const Record& record)
{
    RecordNumber recno = 0;
    opening_->write([&](const Place& place) {
        checkHeader(*opening_->table);
        const Fields& stored = fields();
        ensure(record.values.size() <= stored.size(), "a record has no more values than its table has fields");
        Statement insert(place.connection, insertSql(place, stored));
        insert.bind(qint64(record.deleted));
        for (std::size_t field = 0; field < stored.size(); ++field)
            insert.bind(encode(stored[field],
                               stored[field].fitted(field < record.values.size() ? record.values[field] : Value())));
        insert.run();
        recno = sqlite3_last_insert_rowid(place.connection.handle());
    });
    return recno;
}

std::optional<AnyTable::Misfit> AnyTable::firstMisfit(const Selection& selection, const Fields& into) const
{
    const Reading reading(opening_->opened(), {.condition = selection.condition, .withDeleted = selection.withDeleted});
    return firstMisfitIn(reading.place.connection, {}, reading.sql, reading.sql.values(),
                         misfitTest(reading.fields, into));
}

bool AnyTable::canCopyFrom(const AnyTable& source) const
{
    StoredTable& from = source.opening_->opened();
    if (from.liesInDbf() || !from.folder().hasDatabase())
        return false;
    return std::ranges::all_of(fields(), [&](const Field& field) {
        const int old = indexOf(from.fields(), field.name);
        return old < 0 || (from.fields()[old].sameLayout(field) && from.fields()[old].path == field.path);
    });
}

std::pair<RecordNumber, RecordNumber> AnyTable::appendCopies(const AnyTable& source, const Selection& selection,
                                                             const Copying& copying)
{
    ensure(canCopyFrom(source), "a copy's source lies in a database, laid out alike");
    std::pair<RecordNumber, RecordNumber> copied;
    opening_->write([&](const Place& place) {
        checkHeader(*opening_->table);
        StoredTable& from = source.opening_->opened();
        const Place reading = from.readingPlace(place.connection);
        // The texts are copied as they are while none is too long, and cut in a copy of its own where one is.
        std::string columns = "_deleted", asTheyAre, cut;
        MisfitTest test;
        for (const Field& field : fields()) {
            const auto computed = copying.computed.find(field.name);
            const int old = indexOf(from.fields(), field.name);
            if (computed == copying.computed.end() && old < 0)
                continue;
            columns += ", " + quoted(field.name);
            if (computed == copying.computed.end()) {
                asTheyAre += ", " + quoted(field.name);
                cut += ", " + fittedSql(field, quoted(field.name), false);
                test.add(quoted(field.name), from.fields()[old], field);
                if (isText(from.fields()[old]))
                    test.addText(quoted(field.name), field);
            } else {
                asTheyAre += ", " + fittedSql(field, computed->second, true);
                cut += ", " + fittedSql(field, computed->second, true);
                test.add("(" + computed->second + ")", field, field);
            }
        }
        // A misfit or a text too long leaves the deleted mark empty, which its column refuses, and so stops the copy
        // at no further cost.
        const std::string fits = test.fields.empty() ? "" : test.sql() + " IS NULL", textsFit = test.textsFitSql();
        const auto mark = [](const std::string& condition) {
            return condition.empty() ? std::string("0") : "iif(" + condition + ", 0, NULL)";
        };
        const std::string unchecked = asTheyAre;
        cut = mark(fits) + cut;
        asTheyAre = mark(fits.empty() || textsFit.empty() ? fits + textsFit : fits + " AND " + textsFit) + asTheyAre;
        std::string with;
        for (const auto& [name, table] : copying.with) {
            StoredTable& read = table.opening_->opened();
            const SelectionSql all(read.readingPlace(place.connection).sql(), read.fields(), {});
            ensure(all.values().empty(), "a table read beside the copies binds no value");
            with += (with.empty() ? "WITH " : ", ") + name + " AS NOT MATERIALIZED (" +
                    all.unordered("_recno AS recno, *") + ") ";
        }
        const Seeking seeking(reading, from.fields(), selection, copying.soughtBy);
        const auto picked = [&](const std::string& table) { return seeking.picked(table); };
        const Picked mine = picked(reading.sql());
        const SelectionSql& rows = mine.rows;
        const std::vector<Cell>& copiedValues = mine.values;
        // Where the source lies in a file that this transaction does not write, its misfits and texts too long are
        // sought on another thread while the rows are copied, unchecked; only a copy that turns out to hold one is
        // made again as below. This connection reads the source first, and so keeps every other station from
        // changing it until the transaction ends.
        std::future<bool> aside;
        if (!test.fields.empty() && readsAside(from, reading)) {
            const Picked theirs = picked(Place{place.connection, "main", reading.name}.sql());
            const std::string textsFit = test.textsFitSql();
            aside = std::async(std::launch::async, findsNone, std::ref(from.folder()),
                               "SELECT 1 FROM (" +
                                   theirs.rows.unordered("_recno, " + test.sql() + " AS misfit" +
                                                         (textsFit.empty() ? "" : ", " + textsFit + " AS fits")) +
                                   ") WHERE misfit IS NOT NULL" + (textsFit.empty() ? "" : " OR NOT fits") + " LIMIT 1",
                               theirs.values);
        }
        {
            Statement last(place.connection, "SELECT ifnull(max(_recno), 0) FROM " + place.sql());
            last.step();
            copied.first = last.integer(0) + 1;
        }
        const Connection::GivenFor given(place.connection, copying.given);
        const Connection::FoundIn found(place.connection, copying.found.get());
        // The indexes are kept up as the copies come, even into an empty table: the copies follow the source's record
        // order, in which most keys rise, so that each lands at the end of its index, and that is quicker than building
        // the indexes again from a fresh reading of all the rows.
        const auto copy = [&](const std::string& values) {
            place.connection.execute(with + "INSERT INTO " + place.sql() + " (" + columns + ") " + rows.ordered(values),
                                     copiedValues);
        };
        if (aside.valid()) {
            copy("0" + unchecked);
            const qint64 copies = sqlite3_changes64(place.connection.handle());
            const bool fits = [&] {
                try {
                    return aside.get();
                } catch (const std::exception&) {
                    // Sought again below.
                    return false;
                }
            }();
            if (fits) {
                copied.second = copied.first + copies - 1;
                return;
            }
            const Cell first = copied.first;
            place.connection.execute("DELETE FROM " + place.sql() + " WHERE _recno >= ?", {&first, 1});
        }
        try {
            copy(asTheyAre);
        } catch (const FileError&) {
            std::optional<Misfit> found;
            try {
                found = firstMisfitIn(place.connection, with, rows, copiedValues, test);
            } catch (const Error&) {
                // The copy failed for some other reason, which its own error tells.
            }
            if (found && copying.misfit)
                copying.misfit(*found);
            if (found)
                throw Refusal("Hodnota ve větě " + QString::number(found->recno) + " tabulky " + from.name() +
                              " se nevejde do pole " + found->field + ".");
            if (asTheyAre == cut)
                throw;
            copy(cut);
            if (copying.cut)
                copying.cut();
        }
        copied.second = copied.first + sqlite3_changes64(place.connection.handle()) - 1;
    });
    return copied;
}

void AnyTable::insert(const Structure& structure, void* row, std::optional<RecordNumber> before)
{
    const auto append = [&](const Place& place) {
        checkHeader(*opening_->table);
        structure.recno(row) = opening_->table->binding(structure).insert(place, row);
    };
    if (!before)
        return opening_->write(append);

    opening_->renumber(cannotLockTable, [&](const Place& place) {
        append(place);
        if (*before < 1 || *before > structure.recno(row))
            opening_->missingRecord(*before);
        const Cell values[] = {structure.recno(row), *before};
        place.connection.execute(
            "UPDATE " + place.sql() + " SET _recno = -iif(_recno = ?1, ?2, _recno + 1) WHERE _recno >= ?2", values);
        finishMoving(place);
        structure.recno(row) = *before;
    });
}

void AnyTable::insertAll(const Structure& structure, std::size_t count, const std::function<void*(std::size_t)>& rowAt)
{
    if (count == 0)
        return;
    StoredTable& table = opening_->opened();
    const bool many = !opening_->appendsInBatches && isMany(count);
    opening_->write([&](const Place& place) {
        checkHeader(table);
        RowBinding& binding = table.binding(structure);
        appendingMany(*opening_, place, many, [&] { binding.insertAll(place, count, rowAt); });
    });
}

bool AnyTable::isMany(std::size_t rows) const
{
    // Counting no further than the rows keeps a large table from being counted whole.
    return rows >= fewRows && qint64(rows) > count({.withDeleted = true, .limit = qint64(rows)});
}

void AnyTable::appendInBatches(std::size_t expected, const std::function<void()>& appends)
{
    if (opening_->appendsInBatches || !isMany(expected))
        return appends();
    StoredTable& table = opening_->opened();
    opening_->write([&](const Place& place) {
        checkHeader(table);
        appendingMany(*opening_, place, true, [&] {
            opening_->appendsInBatches = true;
            const auto ended = qScopeGuard([&] { opening_->appendsInBatches = false; });
            appends();
        });
    });
}

void AnyTable::writeChanges(const Structure& structure, const void* old, void* row)
{
    StoredTable& table = opening_->opened();
    const RecordNumber recno = structure.recno(row) = structure.recno(old);
    table.binding(structure).blankUnstored(row);
    if (!table.binding(structure).differs(old, row))
        return;
    opening_->write([&](const Place& place) {
        opening_->checkRecord(recno);
        if (!table.binding(structure).update(place, old, row))
            opening_->missingRecord(recno);
    });
}

void AnyTable::set(RecordNumber recno, QStringView field, const Value& value)
{
    const int index = indexOf(fields(), field);
    if (index < 0)
        throw Error("Tabulka " + name() + " nemá pole " + field.toString() + ".");
    const Field& stored = fields()[index];
    updateCell(*opening_, recno, quoted(stored.name), encode(stored, stored.fitted(value)));
}

void AnyTable::remove(RecordNumber recno)
{
    updateCell(*opening_, recno, "_deleted", qint64(1));
}

void AnyTable::recall(RecordNumber recno)
{
    updateCell(*opening_, recno, "_deleted", qint64(0));
}

void AnyTable::zap()
{
    opening_->renumber(cannotZap, [](const Place& place) { place.connection.execute("DELETE FROM " + place.sql()); });
}

void AnyTable::pack()
{
    opening_->renumber(cannotLockTable, [&](const Place& place) {
        place.connection.execute("DELETE FROM " + place.sql() + " WHERE _deleted <> 0");
        numberInOrder(place, recordNumbers());
    });
}

void AnyTable::reorder(std::span<const RecordNumber> order)
{
    opening_->renumber(cannotLockTable, [&](const Place& place) {
        const std::vector<RecordNumber> present = recordNumbers({.withDeleted = true});
        std::vector<RecordNumber> all(order.begin(), order.end()), listed = all;
        std::ranges::sort(listed);
        ensure(std::ranges::includes(present, listed), "a new order lists existing rows, each once");
        std::ranges::set_difference(present, listed, std::back_inserter(all));
        numberInOrder(place, all);
    });
}

Lock AnyTable::lockRecord(RecordNumber recno, Patience patience)
{
    TableLocks& locks = opening_->opened().locks();
    if (recno <= 0)
        throw cannotLockRecord(name());
    return granted(locks.lockRecord(recno, patience), cannotLockRecord, name());
}

Lock AnyTable::lockHeader(Patience patience)
{
    return granted(opening_->opened().locks().lockRecord(TableLocks::header, patience), cannotLockHeader, name());
}

Lock AnyTable::lockTable(Patience patience)
{
    return granted(opening_->opened().locks().lockTable(patience), cannotLockTable, name());
}

Lock AnyTable::exclusive()
{
    return granted(opening_->opened().locks().openExclusively(), cannotOpen, name());
}

void AnyTable::transaction(const std::function<void()>& action)
{
    StoredTable& table = opening_->opened();
    opening_->session.transaction.run([&] {
        if (opening_->access != Access::ReadOnly)
            table.joinedPlace();
        action();
    });
}

} // namespace obrix::inline store
