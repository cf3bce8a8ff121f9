/*
 * Keeps a table's catalogue row in step with its SQL table and indexes. The field list is written
 * as text by fieldsText() and read back by parseFields(); column definitions, insert statement and
 * select list all follow its order, so values are bound and read by position. writeTable() fills
 * the table, stores its entry and then has replaceIndexes() build the indexes and record them. No
 * transaction is opened here, so a change of several statements is atomic only within one that the
 * caller runs.
 */
#include "framework/store/engine/schema.h"

#include "framework/values/errors.h"

#include <algorithm>

namespace obrix::inline store::engine {
namespace {

constexpr int widestField = 65535;
constexpr int mostDecimals = 18;

std::optional<Field> parseField(const QString& line)
{
    const QStringList words = line.split(u'\t');
    // The length test is needed because contains() looks for substrings and would also find an
    // empty word or CN.
    if (words.size() != 4 || words[0].isEmpty() || words[0].contains(QChar::Null) || words[1].size() != 1 ||
        !QString("CNDTLMPF").contains(words[1]))
        return std::nullopt;
    const char letter = words[1][0].toLatin1();
    // P and F are a number and a text with a mark; the other letters are FieldType's own values,
    // to which fieldsText() casts back. A line with P, 6 and 0 becomes a number of width 6 with
    // `period` set.
    const auto type = letter == 'P' ? FieldType::Number : letter == 'F' ? FieldType::Text : FieldType(letter);
    const Field field{words[0], type, words[2].toInt(), words[3].toInt(), letter == 'P', letter == 'F'};
    if (field.width < 0 || field.width > widestField || field.decimals < 0 || field.decimals > mostDecimals)
        return std::nullopt;
    return field;
}

std::string columnDefinitions(const Fields& fields)
{
    // _recno is SQLite's rowid under another name, so an insert that leaves it out is given a
    // number.
    std::string sql = " (_recno INTEGER PRIMARY KEY, _deleted INTEGER NOT NULL DEFAULT 0";
    for (const Field& field : fields)
        sql += ", " + quoted(field.name.toUpper()) +
               (isText(field) ? " TEXT NOT NULL DEFAULT ''" : " INTEGER NOT NULL DEFAULT 0");
    return sql + ")";
}

std::string columnList(const Fields& fields)
{
    std::string sql;
    for (const Field& field : fields)
        sql += ", " + quoted(field.name);
    return sql;
}

std::string indexName(const Place& place, std::size_t number)
{
    return place.schema + '.' + quoted(place.name + u':' + QString::number(number));
}

/// The store never makes a database without its list of tables, so one that lacks it is damaged.
Statement onCatalogue(Connection& connection, const std::string& schema, const std::string& sql)
{
    try {
        return Statement(connection, sql);
    } catch (const FileError&) {
        // Damage is reported only when _tables itself is missing; otherwise the first error goes
        // on as it was.
        Statement catalogue(connection, "SELECT 1 FROM " + schema + ".sqlite_schema WHERE name = '_tables'");
        if (!catalogue.step())
            throw DamagedDatabase(connection.path(), "databáze je poškozena (chybí seznam tabulek).");
        throw;
    }
}

void storeEntry(const Place& place, const CatalogueEntry& entry)
{
    const Cell values[] = {place.name.toUtf8(), entry.fields.toUtf8(), entry.indexes.toUtf8()};
    // REPLACE rewrites the whole row of that name, so an entry given without indexes clears the
    // list that was there.
    place.connection.execute("REPLACE INTO " + place.schema + "._tables VALUES (?, ?, ?)", values);
}

} // namespace

std::string catalogueDefinition()
{
    return "CREATE TABLE _tables (name TEXT PRIMARY KEY, fields TEXT NOT NULL, indexes TEXT NOT NULL)";
}

std::string tableDefinition(const QString& name, const Fields& fields)
{
    // SQLite keeps the statement without a schema name, so none is given here. Apart from that,
    // the text must stay the same as the one that createAndFill() runs.
    return "CREATE TABLE " + quoted(name) + columnDefinitions(fields);
}

std::optional<CatalogueEntry> findEntry(const Place& place)
{
    Statement entry = onCatalogue(place.connection, place.schema,
                                  "SELECT fields, indexes FROM " + place.schema + "._tables WHERE name = ?");
    entry.bind(place.name.toUtf8());
    if (!entry.step())
        return std::nullopt;
    return CatalogueEntry{entry.text(0), entry.text(1)};
}

std::map<QString, bool> catalogueNames(Connection& connection, const std::string& schema)
{
    std::map<QString, bool> names;
    // Empty fields mark a dropped table. NOT INDEXED has SQLite scan the rows themselves rather
    // than the index behind the primary key, so a name that a damaged file holds twice turns up
    // twice and fails emplace() below.
    Statement entries =
        onCatalogue(connection, schema, "SELECT name, fields <> '' FROM " + schema + "._tables NOT INDEXED");
    while (entries.step())
        if (!names.emplace(entries.text(0), entries.integer(1) != 0).second)
            throw DamagedDatabase(connection.path(), "databáze je poškozena (seznam tabulek se opakuje).");
    return names;
}

QString fieldsText(const Fields& fields)
{
    QStringList lines;
    for (const Field& field : fields) {
        const QChar letter = QLatin1Char(field.period ? 'P' : field.path ? 'F' : static_cast<char>(field.type));
        lines << QStringList{field.name.toUpper(), letter, QString::number(field.width),
                             QString::number(field.decimals)}
                     .join(u'\t');
    }
    return lines.join(u'\n');
}

Fields parseFields(const QString& text, const QString& file)
{
    Fields fields;
    // split() keeps empty parts, so an empty text gives one empty line and is refused. The entry
    // of a dropped table must therefore be recognised before its fields come here.
    for (const QString& line : text.split(u'\n')) {
        const auto field = parseField(line);
        if (!field)
            throw FileError(file, "popis polí tabulky je chybný.");
        fields.push_back(*field);
    }
    return fields;
}

std::vector<Index> parseIndexes(const QString& text)
{
    std::vector<Index> indexes;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        indexes.push_back(line.split(u'\t'));
    return indexes;
}

std::string insertSql(const Place& place, const Fields& fields)
{
    // With two fields this ends in VALUES (?, ?, ?): the first is the deleted mark, and callers
    // bind the rest in field order.
    std::string sql = "INSERT INTO " + place.sql() + " (_deleted" + columnList(fields) + ") VALUES (?";
    for (std::size_t field = 0; field < fields.size(); ++field)
        sql += ", ?";
    return sql + ")";
}

std::string recordColumns(const Fields& fields)
{
    return "_recno, _deleted" + columnList(fields);
}

void readRecord(const Statement& statement, const Fields& fields, Record& record)
{
    record.recno = statement.integer(0);
    record.deleted = statement.integer(1) != 0;
    record.values.resize(fields.size());
    for (int field = 0; field < std::ssize(fields); ++field)
        record.values[field] = decode(fields[field], statement.cell(field + 2));
}

void createAndFill(const Place& place, const Fields& fields, const RecordSource& rows)
{
    place.connection.execute("CREATE TABLE " + place.sql() + columnDefinitions(fields));
    if (!rows)
        return;
    Statement insert(place.connection, insertSql(place, fields));
    // The records' own numbers are not stored: records 2, 5 and 9 become 1, 2 and 3.
    rows([&](const Record& record) {
        ensure(record.values.size() == fields.size(), "a record has a value for each field");
        insert.bind(qint64(record.deleted));
        for (std::size_t field = 0; field < fields.size(); ++field)
            insert.bind(encode(fields[field], record.values[field]));
        insert.run();
    });
}

void writeTable(const Place& place, const Fields& fields, const std::vector<Index>& indexes, const RecordSource& rows)
{
    // Reading the description back refuses one that could be stored but never opened.
    const QString description = fieldsText(fields);
    createAndFill(place, parseFields(description, place.connection.path()), rows);
    // Must come before replaceIndexes(), which reads the entry and throws when there is none.
    storeEntry(place, {description});
    replaceIndexes(place, fields, indexes);
}

void dropTable(const Place& place, bool leaveMark)
{
    // SQLite drops a table's indexes with it, so only the catalogue is left to change.
    place.connection.execute("DROP TABLE IF EXISTS " + place.sql());
    const Cell name = place.name.toUtf8();
    if (leaveMark)
        storeEntry(place, {});
    else
        place.connection.execute("DELETE FROM " + place.schema + "._tables WHERE name = ?", {&name, 1});
}

namespace {

/// The indexes that replaceIndexes() builds, in the catalogue's words, and for each the name and the rest of the
/// statement that builds it: "CREATE INDEX", the name and the rest are the statement as SQLite keeps it.
struct PlannedIndexes {
    QStringList lines;
    std::vector<std::pair<QString, std::string>> statements;
};

PlannedIndexes plannedIndexes(const Place& place, const Fields& fields, const std::vector<Index>& indexes)
{
    PlannedIndexes planned;
    for (const Index& index : indexes) {
        const QString line = index.join(u'\t').toUpper();
        const auto lacks = [&](const QString& entry) {
            return entry != onlyDeleted && indexOf(fields, indexedField(entry)) < 0;
        };
        // Leaves out an empty index, one that repeats another apart from letter case, and one over
        // a field that the table lacks.
        if (index.isEmpty() || planned.lines.contains(line) || std::ranges::any_of(index, lacks))
            continue;
        planned.lines << line;
        // With the record number equal keys lie in record order, and with the deleted mark sums need no table row.
        std::string sql = " ON " + quoted(place.name) + " (";
        std::string only;
        for (const QString& entry : index) {
            const std::string name = quoted(indexedField(entry).toUpper());
            // Marks become conditions of a partial index, not key columns. Quoting aside, the
            // entries KOD and !STORNO give (KOD, _recno, _deleted) WHERE STORNO = 0.
            if (entry == onlyDeleted)
                only += (only.empty() ? " WHERE " : " AND ") + std::string("_deleted <> 0");
            else if (entry.startsWith(u'!'))
                only += (only.empty() ? " WHERE " : " AND ") + name + " = 0";
            else
                sql += name + ", ";
        }
        // Numbered by the indexes kept, not by their place in the request: when the second of
        // three is left out, the others are 1 and 2. replaceIndexes() relies on this when it drops
        // 1 to n, n being the count of catalogue lines.
        planned.statements.emplace_back(place.name + u':' + QString::number(planned.lines.size()),
                                        sql + "_recno, _deleted)" + only);
    }
    return planned;
}

} // namespace

void replaceIndexes(const Place& place, const Fields& fields, const std::vector<Index>& indexes)
{
    const CatalogueEntry entry = findEntry(place).value();
    // The old indexes must go first, since the new ones take the same names from 1 up.
    for (std::size_t number = parseIndexes(entry.indexes).size(); number > 0; --number)
        place.connection.execute("DROP INDEX IF EXISTS " + indexName(place, number));

    const PlannedIndexes planned = plannedIndexes(place, fields, indexes);
    for (const auto& [name, rest] : planned.statements)
        place.connection.execute("CREATE INDEX " + place.schema + '.' + quoted(name) + rest);
    storeEntry(place, {entry.fields, planned.lines.join(u'\n')});
}

bool holdsIndexes(const Place& place, const Fields& fields, const std::vector<Index>& indexes)
{
    const std::optional<CatalogueEntry> entry = findEntry(place);
    const PlannedIndexes planned = plannedIndexes(place, fields, indexes);
    if (!entry || entry->indexes != planned.lines.join(u'\n'))
        return false;
    std::map<QString, std::string> expected, found;
    // Compared letter for letter with what SQLite has stored, which lacks the schema name. Any
    // change to the wording in plannedIndexes(), even a space, makes tables already indexed answer
    // false.
    for (const auto& [name, rest] : planned.statements)
        expected[name] = "CREATE INDEX " + quoted(name) + rest;
    const Cell table = place.name.toUtf8();
    Statement stored(place.connection,
                     "SELECT name, ifnull(sql, '') FROM " + place.schema +
                         ".sqlite_schema WHERE type = 'index' AND tbl_name = ?",
                     {&table, 1});
    while (stored.step())
        found[stored.text(0)] = stored.text(1).toStdString();
    // An index too many, one missing or one built differently makes the maps unequal.
    return found == expected;
}

} // namespace obrix::inline store::engine
