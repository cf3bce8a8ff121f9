/*
 * Checks how tables are found along a path of folders, read in older layouts or from DBF files,
 * copied with computed fields, rebuilt, and saved to and restored from snapshots. Most tests set
 * up a second folder beside the fixture's and compare what `store` and `other` read after a
 * change. Values that the store would not write itself are put in by `runOutsideSql` through a
 * connection of its own. Many tests also keep a table handle open across a rebuild, a rollback or
 * a replaced file, since it has to follow the change without being opened again.
 */
#include "framework/formats/dbf.h"
#include "framework/store/snapshot.h"
#include "framework/store/sql.h"
#include "framework/store/tests/store_fixture.h"

#include <sqlite3.h>

namespace obrix::test {
namespace {

using namespace std::chrono_literals;
using Folders = StoreFixture;

/// Narrower, with other types and decimals, with a field too many and most missing.
Fields oldFields()
{
    // The tests below lean on the differences: CODE cuts at 2 characters, NUMBER is text and so
    // would sort "10" before "9", and AMOUNT has 3 decimals.
    return {{"EXTRA", FieldType::Text, 3},
            {"AMOUNT", FieldType::Number, 9, 3},
            {"NUMBER", FieldType::Text, 8},
            {"CODE", FieldType::Text, 2}};
}

/// The rows "b", a deleted "x" and "č".
QString writeOldDbf(const TempFolder& folder)
{
    formats::DbfWriter file(folder / "Entries.dbf", oldFields());
    // The values stand in the order of `oldFields`: EXTRA, AMOUNT, NUMBER, CODE.
    file.append(std::vector<Value>{"e", 1.5_d, "10", "b"});
    // The last argument marks the record as deleted. It keeps its number 2, so the two live
    // records are 1 and 3.
    file.append(std::vector<Value>{"e", 100, "1", "x"}, true);
    file.append(std::vector<Value>{"e", 2.25_d, "9", "č"});
    file.commit();
    return folder / "Entries.dbf";
}

QStringList filesIn(const TempFolder& folder)
{
    // Folders and hidden files are left out, as `QDir::Files` alone asks for neither.
    return QDir(folder.path()).entryList(QDir::Files);
}

// Goes past all checks of the store. No busy timeout is set, so a lock held on the file at that
// moment makes the statement, and with it the test, fail at once.
void runOutsideSql(const QString& file, const char* sql)
{
    sqlite3* connection = nullptr;
    sqlite3_open(qUtf8Printable(file), &connection);
    // SQLite gives a connection even when opening fails, so the message can be read from it and it
    // has to be closed in either case.
    EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}

TEST_F(Folders, ANameIsFoundInTheFirstFolderThatHasItAndProbingCreatesNothing)
{
    const TempFolder empty, later;
    store.createIn(later);
    // A missing folder and one without a database are passed over. The last folder has the table
    // too, but the one before it wins.
    const QStringList path{empty / "missing", empty.path(), folder.path(), later.path()};
    EXPECT_EQ(store.table(path, "Entries").folder(), folder.path());

    EXPECT_FALSE(store.table(path, "none").exists());
    // A name that reads as a path must not lead out of the folder.
    EXPECT_FALSE(store.exists(empty.path(), "../entries"));
    EXPECT_EQ(refusalOf([&] { store.table(path, "none").open(); }),
              "ZQ.USE: Nepodařilo se otevřít soubor  NONE\nZkuste to za chvíli.");
    EXPECT_THAT(store.reason, HasSubstr("NONE"));
    // An empty transaction and the drop of an unknown table are probes too: neither may leave a
    // database or a lock file in the folder, which the last line checks.
    store.transaction({empty.path()}, [] {});
    store.drop(empty.path(), "none");
    EXPECT_THAT(store.tableNames(empty.path()), IsEmpty());
    EXPECT_THAT(filesIn(empty), IsEmpty());
}

TEST_F(Folders, TwoSpellingsOfAFolderAreOneFolder)
{
    const TempFolder links;
    ASSERT_TRUE(QFile::link(folder.path(), links / "link"));
    const Lock held = entries.lockTable();
    // "LINK" differs from the folder in its path and from the link in its case, yet the append has
    // to join the lock and the transaction that `entries` already holds.
    entries.transaction([&] { Table<Entry>(store.table({links / "LINK"}, "entries")).append({.code = "a"}); });
    EXPECT_EQ(codes(entries.all()), "a");
}

TEST_F(Folders, AnOldLayoutIsReadWrittenAndSummedByFieldName)
{
    const TempFolder lastYear;
    Table<Entry> old = store.createIn(lastYear, oldFields());
    // `append` gives the row back as the table holds it: "abc" is cut to "ab", the number comes
    // back from its text, and `done` is lost for want of a field.
    EXPECT_EQ(old.append({.code = "abc", .number = 10, .amount = 1.005_d, .done = true}),
              (Entry{.code = "ab", .number = 10, .amount = 1.005_d, .recno = 1}));
    old.append({.code = "c", .number = 9, .amount = 2});
    // A change to a member that the layout has no field for is dropped without an error.
    old.edit(1, [](Entry& row) { row.note = "nowhere to go"; });

    // The text "10" has to be compared as a number: as text it would come before "9" and the row
    // would be missed. Members without a field count as false or empty in conditions, and ordering
    // by one is allowed.
    EXPECT_EQ(codes(old.where(Entry::Number > 9 && !Entry::Done && Entry::Note == "").orderBy(Entry::Day)), "ab");
    // The sum keeps the old field's three decimals: 1.005 + 2 = 3.005.
    EXPECT_EQ(old.all().sum(Entry::Amount), 3.005_d);
    EXPECT_EQ(old.all().sum(Entry::Serial), 0);
    Entry sums;
    Sql("SELECT sum(AMOUNT), max(NUMBER), max(DAY) FROM e").with("e", old.all()).forEach([&](const SqlRow& row) {
        sums = {
            .number = row.get(1, Entry::Number), .amount = row.get(0, Entry::Amount), .day = row.get(2, Entry::Day)};
    });
    // Read through `Entry::Amount`, 3.005 is rounded to 3.01. The greatest NUMBER is 10, where a
    // comparison of texts would give "9", and the missing DAY comes out empty.
    EXPECT_EQ(sums, (Entry{.number = 10, .amount = 3.01_d}));
}

TEST_F(Folders, ANumberWiderThanItsMemberIsRefusedNotWrappedRound)
{
    const TempFolder lastYear;
    Table<Entry> old = store.createIn(lastYear, {{"NUMBER", FieldType::Number, 12}, {"PERIOD", FieldType::Number, 12}});
    // Both values fit their members, month 13 included, so this row shows that a wide field as
    // such is no reason to refuse.
    AnyTable(old).appendRecord({.values = {Value(qint64(123456)), Value(qint64(201213))}});
    EXPECT_EQ(old.read(1), (Entry{.number = 123456, .period = Period(2012, 13), .recno = 1}));
    // 2^32 + 10 and 2^32 + 201201 would wrap round into 10 and into a period of 2012.
    AnyTable(old).appendRecord({.values = {Value(qint64(4'294'967'306))}});
    EXPECT_THROW(old.read(2), Refusal);
    // NUMBER is 0 here, so the refusal can only come from the period.
    AnyTable(old).appendRecord({.values = {Value(qint64(0)), Value(qint64(4'295'168'497))}});
    EXPECT_THROW(old.read(3), Refusal);
}

TEST_F(Folders, AMisfitIsFoundByRowAndFieldAmongMoreFieldsThanOneTestTakes)
{
    // More numbers than SQLite passes to one function, and a date, which may hold any integer.
    Fields wide;
    for (int at = 0; at < 130; ++at)
        wide.push_back({"N" + QString::number(at), FieldType::Number, 3});
    wide.push_back({"DAY", FieldType::Date});
    const TempFolder lastYear;
    store.create(lastYear.path(), "WIDE", wide);
    AnyTable table = store.table({lastYear.path()}, "WIDE");
    for (int row = 0; row < 3; ++row)
        table.appendRecord({.values = {Value(qint64(row))}});
    // 999 is the largest number of three characters, and a date cell may hold the smallest 64-bit
    // integer. Both lie on the edge and must not be reported.
    runOutsideSql(lastYear / Store::databaseFileName,
                  "UPDATE WIDE SET N129 = 999, DAY = -9223372036854775808 WHERE _recno = 1");
    EXPECT_EQ(table.firstMisfit({}, wide), std::nullopt);

    struct Case {
        const char* sql;
        RecordNumber recno;
        const char* field;
    };
    // The changes pile up, so the order of the cases matters: each new misfit lies in an earlier
    // row, or an earlier field of the same row, than those still there. After the third case row 2
    // has misfits in N3, N126 and N127, and N3 is the answer. Its -100 takes four characters where
    // the field has three.
    for (const auto& [sql, recno, field] : {Case{"UPDATE WIDE SET N0 = 1000 WHERE _recno = 3", 3, "N0"},
                                            Case{"UPDATE WIDE SET N127 = 'x' WHERE _recno = 2", 2, "N127"},
                                            Case{"UPDATE WIDE SET N126 = 1.5, N3 = -100 WHERE _recno = 2", 2, "N3"},
                                            Case{"UPDATE WIDE SET DAY = 'today' WHERE _recno = 1", 1, "DAY"}}) {
        runOutsideSql(lastYear / Store::databaseFileName, sql);
        const auto misfit = table.firstMisfit({}, wide);
        ASSERT_TRUE(misfit) << sql;
        EXPECT_EQ(std::pair(misfit->recno, misfit->field), std::pair(recno, QString(field))) << sql;
    }
}

TEST_F(Folders, BoundsThatAreNoPairsOfNumbersStopTheMisfitTest)
{
    // The test reads the bounds of its cells from a text; one that is not pairs of numbers is an error, not a loop.
    const TempFolder folder;
    store.create(folder.path(), "ONE", {{"N", FieldType::Number, 3}});
    AnyTable one = store.table({folder.path()}, "ONE");
    one.appendRecord({.values = {Value(qint64(1))}});
    // Gives the integer of the last row, or nothing when there is no row or the cell is empty.
    const auto run = [&](const char* sql) {
        std::optional<qint64> found;
        Sql::ofCheckedNames(sql).with("t", one).forEach([&](const SqlRow& row) { found = row.integer(0); });
        return found;
    };
    // In turn: a bound that is no number, a lower bound without its upper one, and one pair for
    // two cells.
    for (const char* sql :
         {"SELECT misfit('0 9 x', N, 2) FROM t", "SELECT misfit('0', N) FROM t", "SELECT misfit('0 9', N, 2) FROM t"})
        EXPECT_THROW(run(sql), Error) << sql;
    // N is 1 and lies within 0 to 9, while -6 lies below -5. The answer is the place of the first
    // cell out of its bounds, counted from 0, hence 1.
    EXPECT_EQ(run("SELECT misfit('0 9 -5 5', N, -6) FROM t"), 1);
}

using Copied = std::pair<RecordNumber, RecordNumber>;

TEST_F(Folders, RowsAreCopiedFromAnotherFolderWithTheirComputedFieldsInOneTransaction)
{
    const TempFolder lastYear;
    Table<Entry> old = store.createIn(lastYear);
    old.append({.code = "a", .number = 1, .amount = 1.25_d, .period = Period(201112)});
    old.append({.code = "b", .number = 2, .amount = 2, .period = Period(201201)});
    old.append({.code = "c", .number = 3, .amount = 3, .period = Period(201202)});
    old.append({.code = "x", .number = 4, .period = Period(201201)});
    // "x" has a period that the copy below selects, so only its deletion keeps it out.
    old.remove(4);
    add({"own"});
    const AnyTable::Copying copying{.computed = {{"AMOUNT", "AMOUNT * 2"}, {"NOTE", "given(CODE, NUMBER)"}},
                                    .given = [](const QStringList& texts) { return texts.join(u'/'); }};

    ASSERT_TRUE(entries.canCopyFrom(old));
    // The pair holds the first and the last record number of the copies. "own" is record 1, so "b"
    // and "c" become 2 and 3, whatever their numbers were in `old`.
    EXPECT_EQ(entries.appendCopies(old, {.condition = (Entry::Period_ >= Period(201201)).condition}, copying),
              Copied(2, 3));
    EXPECT_EQ(codes(entries.all()), "own b c");
    // The computed fields replace the stored ones: AMOUNT is 3 * 2 = 6, and `given` gets CODE and
    // NUMBER as texts and joins them to "c/3".
    EXPECT_EQ(entries.read(3),
              (Entry{.code = "c", .number = 3, .amount = 6, .period = Period(201202), .note = "c/3", .recno = 3}));
    // Nothing matches, so the last number comes before the first: 4 would have been next and 3 is
    // still the last.
    EXPECT_EQ(entries.appendCopies(old, {.condition = (Entry::Number > 9).condition}), Copied(4, 3));

    // Into an empty table, whose indexes take the copies as they come.
    const TempFolder fresh;
    Table<Entry> copies = store.createIn(fresh);
    EXPECT_EQ(copies.appendCopies(old, {}), Copied(1, 3));
    EXPECT_EQ(codes(copies.where(Entry::Code == "c")), "c");

    // Sought through the index of periods, in record order, the selection's own values bound after the index's.
    const TempFolder sought;
    Table<Entry> found = store.createIn(sought);
    EXPECT_EQ(found.appendCopies(old, {.condition = (Entry::Number >= 2).condition},
                                 {.soughtBy = (Entry::Period_ >= Period(201201)).condition}),
              Copied(1, 2));
    EXPECT_EQ(codes(found.all()), "b c");
    // Of one period, in record order, deleted rows aside.
    old.append({.code = "d", .number = 5, .period = Period(201201)});
    const TempFolder samePeriod;
    Table<Entry> alike = store.createIn(samePeriod);
    EXPECT_EQ(alike.appendCopies(old, {.condition = (Entry::Number >= 2).condition},
                                 {.soughtBy = (Entry::Period_ == Period(201201)).condition}),
              Copied(1, 2));
    EXPECT_EQ(codes(alike.all()), "b d");

    // A failing copy leaves nothing behind in the transaction that it is a part of.
    const AnyTable::Copying failing{.computed = {{"NOTE", "given(CODE)"}},
                                    .given = [](const QStringList&) -> QString { throw Error("no"); }};
    // The error thrown in `given`, deep within the running statement, reaches the caller as a
    // `FileError`.
    EXPECT_THROW(store.transaction({folder.path()}, [&] { entries.appendCopies(old, {}, failing); }), FileError);
    EXPECT_EQ(codes(entries.all()), "own b c");

    // An old layout, whose values would have to be fitted one by one, is not copied this way.
    const TempFolder older;
    EXPECT_FALSE(entries.canCopyFrom(store.createIn(older, oldFields())));
}

// found() answers by number whatever order it is asked in, and nothing for a number that it has no text of.
TEST_F(Folders, CopiesFindTheTextsOfTheirNumbers)
{
    const TempFolder lastYear;
    Table<Entry> old = store.createIn(lastYear);
    for (const char* code : {"a", "b", "c"})
        old.append({.code = code});
    const AnyTable::Copying copying{
        .computed = {{"NOTE", "coalesce(found(_recno), '') || '|' || coalesce(found(10 - _recno), '')"}},
        .found = std::make_shared<const AnyTable::TextsByRecord>(
            AnyTable::TextsByRecord{{1, "one"}, {3, "three"}, {7, "seven"}, {9, "nine"}})};

    // For records 1, 2 and 3 the first call asks for 1, 2, 3 and the second for 9, 8, 7, so one
    // runs upwards and the other down. Record 2 finds neither 2 nor 8, and its note is the bare
    // "|" in the middle of the expected text.
    entries.appendCopies(old, {}, copying);
    QStringList notes;
    for (const Entry& entry : entries.rows())
        notes << entry.note;
    EXPECT_EQ(notes.join(u' '), "one|nine | three|seven");
}

TEST_F(Folders, CopiesWithComputedCellsAreCheckedWhileTheyAreMade)
{
    const TempFolder lastYear;
    Table<Entry> old = store.createIn(lastYear);
    old.append({.code = "a", .number = 1, .amount = 1.25_d, .period = Period(201201)});
    old.append({.code = "b", .number = 2, .amount = 2, .period = Period(201202)});
    // Only the second row's computed cells differ from its stored ones.
    const AnyTable::Copying copying{
        .computed = {{"AMOUNT", "iif(NUMBER = 2, AMOUNT * 2, AMOUNT)"}, {"NOTE", "iif(NUMBER = 2, given(CODE), NOTE)"}},
        .given = [](const QStringList& texts) { return "of " + texts.join(u'/'); }};
    // Each copy goes into a table of its own, as the expected numbers 1 and 2 hold only for an
    // empty one. The caller keeps the folder, because the returned table still reads from it.
    const auto copyInto = [&](const TempFolder& fresh) {
        Table<Entry> copies = store.createIn(fresh);
        EXPECT_EQ(copies.appendCopies(old, {.condition = (Entry::Period_ >= Period(201201)).condition}, copying),
                  Copied(1, 2));
        return copies;
    };

    const TempFolder fresh;
    Table<Entry> copies = copyInto(fresh);
    EXPECT_EQ(copies.read(2),
              (Entry{.code = "b", .number = 2, .amount = 4, .period = Period(201202), .note = "of b", .recno = 2}));
    // A search by CODE has to find the copied rows too, not just a reading by record number.
    EXPECT_EQ(codes(copies.where(Entry::Code == "a")), "a");
    EXPECT_EQ(copies.read(1).amount, 1.25_d);

    // A text too long is cut, as in any copy.
    runOutsideSql(lastYear / Store::databaseFileName, "UPDATE ENTRIES SET CODE = 'abcdefgh' WHERE _recno = 1");
    // CODE holds six characters, so "abcdefgh" arrives as "abcdef" although the source row was
    // never valid.
    const TempFolder cut;
    EXPECT_EQ(codes(copyInto(cut).all()), "abcdef b");
    // So is one whose length a NUL byte hides from SQLite, which would have copied it whole.
    runOutsideSql(lastYear / Store::databaseFileName,
                  "UPDATE ENTRIES SET CODE = 'ab' || char(0) || 'cdefgh' WHERE _recno = 1");
    // SQLite's `length` stops at the NUL and gives 2 for this text, so a test by length alone
    // would pass it.
    const TempFolder hidden;
    EXPECT_EQ(codes(copyInto(hidden).all()), "ab b");
    // A computed text is held as its field holds it: so many characters, up to a NUL byte, without blanks at the end.
    for (const auto& [sql, held] : {std::pair{"CODE || '  '", "b"},
                                    {"'abcde    x'", "abcde"},
                                    {"'čřžýáíé'", "čřžýáí"},
                                    {"'ab' || char(0) || 'cd'", "ab"},
                                    {"NUMBER * 1000000", "200000"}}) {
        // Cutting comes before trimming: "abcde    x" is cut to six characters, "abcde ", and then
        // loses its blank. The accented text is counted in characters, not bytes. 2 * 1000000 is a
        // number for a text field, and its digits "2000000" are cut like any text.
        const TempFolder fresh;
        Table<Entry> copies = store.createIn(fresh);
        copies.appendCopies(old, {.condition = (Entry::Number == 2).condition}, {.computed = {{"CODE", sql}}});
        EXPECT_EQ(copies.read(1).code, held) << sql;
    }

    // A misfit, computed or stored, stops the copy with nothing copied.
    for (const char* sql : {"UPDATE ENTRIES SET AMOUNT = 600000000000000000 WHERE _recno = 2",
                            "UPDATE ENTRIES SET NUMBER = 'two' WHERE _recno = 2"}) {
        runOutsideSql(lastYear / Store::databaseFileName, sql);
        const TempFolder refused;
        Table<Entry> copies = store.createIn(refused);
        EXPECT_THROW(copies.appendCopies(old, {}, copying), Refusal) << sql;
        // Deleted rows are counted as well, so that no half-made copy can hide among them.
        EXPECT_EQ(copies.count({.withDeleted = true}), 0) << sql;
    }
}

TEST_F(Folders, WhetherThereAreRowsIsSoughtAsideAsOfItsMoment)
{
    const TempFolder lastYear;
    Table<Entry> old = store.createIn(lastYear);
    old.append({.code = "a", .number = 1});
    old.append({.code = "b", .number = 2});
    // Many at once, so that most find the folder's second connection taken and read by connections of their own.
    std::vector<std::future<bool>> found;
    // Even searches ask for numbers above 1 and find "b"; odd ones ask for numbers above 2 and
    // find nothing. All are started before the first answer is waited for, or they would run one
    // after another.
    for (int search = 0; search < 16; ++search)
        found.push_back(old.hasRowsAside({.condition = (Entry::Number > 1 + search % 2).condition}));
    for (int search = 0; search < 16; ++search)
        EXPECT_EQ(found[search].get(), search % 2 == 0) << search;

    // Within a transaction that writes the table, the answer is that of the rows it wrote.
    store.transaction({lastYear.path()}, [&] {
        old.append({.code = "c", .number = 3});
        EXPECT_TRUE(old.hasRowsAside({.condition = (Entry::Number > 2).condition}).get());
    });
    // A limit of 0 admits no row, so the answer is no, although "c" with number 3 fits the
    // condition.
    EXPECT_FALSE(old.hasRowsAside({.condition = (Entry::Number > 2).condition, .limit = 0}).get());
}

TEST_F(Folders, CopiesReadATableOfTheirFolderBesideTheirSource)
{
    const TempFolder lastYear;
    Table<Entry> old = store.createIn(lastYear);
    for (const auto& [code, number] : {std::pair{"a", 1}, {"b", 2}, {"c", 3}})
        old.append({.code = code, .number = number});
    store.create(folder.path(), "NAMES", Entry::structure().fields(), {{"NUMBER"}});
    Table<Entry> names(store.table({folder.path()}, "names"));
    for (const auto& [code, number] : {std::pair{"gone", 1}, {"one", 1}, {"first", 2}, {"second", 2}})
        names.append({.code = code, .number = number});
    // "gone" would be the first name for number 1. Once deleted it must not be seen by the query
    // inside the computed field either.
    names.remove(1);

    // Both tables have CODE and NUMBER: the copied row's own are reached through `source`.
    const AnyTable::Copying copying{.computed = {{"NOTE", "coalesce((SELECT names.CODE FROM names WHERE names.NUMBER = "
                                                          "source.NUMBER ORDER BY names.recno LIMIT 1), source.CODE)"}},
                                    .with = {{"names", names}}};
    // Row "a" finds "one", row "b" finds "first", the lower record number of two, and row "c" has
    // no name and falls back to its own code.
    EXPECT_EQ(entries.appendCopies(old, {}, copying), Copied(1, 3));
    QStringList notes;
    entries.all().forEach([&](const Entry& row) { notes << row.note; });
    EXPECT_EQ(notes, QStringList({"one", "first", "c"}));
}

TEST_F(Folders, ARebuildIsAllOrNothingAndOpenTablesFollowIt)
{
    const TempFolder lastYear;
    Table<Entry> old = store.createIn(lastYear, oldFields());
    old.append({.code = "a", .number = 1});
    old.append({.code = "b", .number = 123456});
    old.append({.code = "c", .number = 3, .amount = 1.5_d});
    const auto rebuild = [&](std::vector<RecordNumber> rows) {
        store.rebuild(lastYear.path(), "entries", Entry::structure().fields(), rows);
    };

    // Row 2 is what stops this: 123456 fits the old text field but not the new NUMBER. Without
    // that row the rebuilds below go through.
    EXPECT_THROW(rebuild({1, 2}), Refusal);
    // Within the transaction the new layout counts at once, so EXTRA is gone. The refusal then
    // takes back the layout together with the rows, and the same handle sees EXTRA again.
    EXPECT_THROW(old.transaction([&] {
        rebuild({1});
        EXPECT_FALSE(old.hasField(u"EXTRA"));
        throw Refusal("");
    }),
                 Refusal);
    EXPECT_EQ(codes(old.all()), "a b c");
    EXPECT_TRUE(old.hasField(u"EXTRA"));

    // The list gives both the choice and the order of the rows: record 3 becomes 1, record 1
    // becomes 2, and record 2 is left out.
    rebuild({3, 1});
    EXPECT_THAT(old.rows(), ElementsAre(Entry{.code = "c", .number = 3, .amount = 1.5_d, .recno = 1},
                                        Entry{.code = "a", .number = 1, .recno = 2}));
    EXPECT_TRUE(std::ranges::equal(old.fields(), Entry::structure().fields(), &Field::sameLayout));
    // No helper table of the rebuild may remain in the folder.
    EXPECT_THAT(store.tableNames(lastYear.path()), ElementsAre("ENTRIES"));
    // `createIn` on a folder that already has the table keeps its rows.
    EXPECT_EQ(store.createIn(lastYear).count(), 2);
}

TEST_F(Folders, ADbfFileIsReadWhereItLiesAndTakenInAtItsFirstOpeningForWriting)
{
    const TempFolder lastYear;
    const QString file = writeOldDbf(lastYear);
    const QByteArray bytes = readFile(file);
    add({"č"});

    Table<Entry> reader = other.entriesIn(lastYear, Access::ReadOnly);
    EXPECT_THAT(other.tableNames(lastYear.path()), ElementsAre("ENTRIES"));
    EXPECT_THAT(reader.all().recordNumbers(), ElementsAre(1, 3));
    // A deleted record is passed over in `all()`, but can still be fetched by its number.
    EXPECT_EQ(reader.records(std::vector<RecordNumber>{2}).at(0).deleted, true);
    Decimal joined;
    Sql("SELECT sum(old.AMOUNT) FROM old JOIN new USING (CODE)")
        .with("old", reader.all())
        .with("new", theirs.all())
        .forEach([&](const SqlRow& row) { joined = row.get(0, Entry::Amount); });
    // Only "č" is in both tables, so the sum is its 2.25. This also shows that the accented letter
    // from the DBF file equals the one in the database.
    EXPECT_EQ(joined, 2.25_d);
    EXPECT_THROW(reader.append({}), FileError);
    // All the reading so far, the join included, was done from the DBF file itself.
    EXPECT_FALSE(QFile::exists(lastYear / Store::databaseFileName));

    Table<Entry> writer = store.entriesIn(lastYear);
    EXPECT_THROW(entries.transaction([&] {
        writer.append({.code = "no"});
        throw Refusal("");
    }),
                 Refusal);
    // The append is rolled back, yet the rows of the DBF file are there: the refusal must not cost
    // the table its content.
    EXPECT_EQ(codes(writer.all()), "b č");
    // The deleted record 2 was taken in with the others, so the next number is 4 and not 3.
    EXPECT_EQ(writer.append({.code = "d"}).recno, 4);
    // This handle began on the DBF file and now has to read the database, where "d" was written.
    EXPECT_EQ(codes(reader.all().withDeleted()), "b x č d");
    EXPECT_EQ(readFile(file), bytes);
}

TEST_F(Folders, TablesOpenedAtOnceReadOneMomentTakeTheirDbfFilesInAndHideNothingAfterwards)
{
    QFile::rename(writeOldDbf(folder), folder / "old.DBF");
    // The append below is meant to be turned away, and a short patience keeps the test from
    // waiting long for it.
    other.setPatience(20ms);
    store.atOnce([&] {
        entries.open();
        store.table({folder.path()}, "OLD").open();
        // While the tables are being opened, the other store cannot write, so they all show the
        // same moment.
        EXPECT_EQ(failingFile([&] { theirs.append({.code = "lost"}); }), database);
    });
    QFile::copy(folder / "old.DBF", folder / "Later.dbf");
    // With the file gone, "b č" can only come from the database.
    QFile::remove(folder / "old.DBF");
    EXPECT_EQ(codes(Table<Entry>(other.table({folder.path()}, "OLD")).all()), "b č");

    // A failure ends the moment too, and what lies there by then is found.
    EXPECT_THROW(store.atOnce([&] { store.table({folder.path()}, "SOON").open(); }), Refusal);
    // This append would fail as the one above did if the refusal had left the folder locked.
    theirs.append({.code = "kept"});
    EXPECT_EQ(codes(entries.all()), "kept");
    folder.write("Soon.dbf", readFile(folder / "Later.dbf"));
    // SOON was missing at the last attempt. That finding must not be remembered, now that its file
    // has come.
    store.atOnce([&] {
        EXPECT_EQ(codes(Table<Entry>(store.table({folder.path()}, "later")).all()), "b č");
        EXPECT_TRUE(store.exists(folder.path(), "SOON"));
    });
}

TEST_F(Folders, ADroppedTableDoesNotComeBackFromItsDbfFile)
{
    writeOldDbf(folder);
    // The database has an empty ENTRIES, which goes before the DBF file of the same name with its
    // two live rows.
    EXPECT_EQ(entries.count(), 0);
    store.drop(folder.path(), "entries");
    // The DBF file still lies in the folder, so the database has to know that its table was
    // dropped.
    EXPECT_FALSE(theirs.exists());
    EXPECT_THAT(store.tableNames(folder.path()), IsEmpty());
    EXPECT_EQ(store.createIn(folder).count(), 0);
}

TEST_F(Folders, ADamagedDbfFileIsNamedAndNothingOfItIsTakenIn)
{
    const TempFolder lastYear;
    const QString file = writeOldDbf(lastYear);
    const QByteArray sound = readFile(file);
    // First the last record is cut short, then an amount is no longer a number. The bytes are
    // copied before `replace`, which would otherwise change `sound` itself.
    for (const QByteArray& damaged : {sound.chopped(10), QByteArray(sound).replace("2.250", "2.x50")}) {
        lastYear.write("Entries.dbf", damaged);
        EXPECT_THROW(store.entriesIn(lastYear).open(), Refusal);
        // Empties the reason as it is read, so that the second round cannot pass on the first
        // one's text.
        EXPECT_THAT(std::exchange(store.reason, {}), HasSubstr(file.toStdString()));
    }
    lastYear.write("Entries.dbf", sound);
    // An opening that had taken in part of the damaged file would show its rows here instead of
    // reading the sound file.
    EXPECT_EQ(codes(store.entriesIn(lastYear).all()), "b č");
}

TEST_F(Folders, ASnapshotRestoresEveryRowAndTakesDbfTablesAlong)
{
    const TempFolder backups, restored;
    QFile::rename(writeOldDbf(folder), folder / "old.DBF");
    entries.append({.code = "a", .amount = 1.5_d, .note = "memo"});
    entries.append({.code = "b", .deleted = true});
    // In an SQLite URI the characters ?, # and % have a meaning of their own; here they must stay
    // part of the file's name.
    const QString file = backups.write("a copy?#%.db", "an older backup");

    // Progress is reported during the copy, and throwing from it is how a copy is given up. The
    // older backup under that name must then still be whole.
    const Progress cancel([](qint64, qint64) { throw Refusal(""); });
    EXPECT_THROW(store.snapshot(folder.path(), file, cancel), Refusal);
    EXPECT_EQ(readFile(file), "an older backup");
    store.snapshot(folder.path(), file);
    // Neither the cancelled copy nor the finished one leaves a second file beside it.
    EXPECT_EQ(filesIn(backups).size(), 1);

    const Snapshot snapshot(file);
    EXPECT_THAT(snapshot.tableNames(), ElementsAre("ENTRIES", "OLD"));
    EXPECT_THAT(snapshot.indexes("entries"), ElementsAre(Index{"CODE"}, Index{"PERIOD", "NUMBER"}));
    Table<Entry> target = store.createIn(restored, oldFields());
    // The target starts with another layout and a row of its own; `replace` has to do away with
    // both.
    target.append({.code = "z"});
    // One transaction for all tables, so that a failure in a later one leaves the folder as it was
    // and not half restored.
    store.transaction({restored.path()}, [&] {
        for (const QString& name : snapshot.tableNames())
            store.replace(restored.path(), name, snapshot.fields(name), snapshot.indexes(name), snapshot.rows(name));
    });
    // `target` was opened on the old layout and follows the restored one. Deleted rows are
    // compared too, as they are part of the backup.
    EXPECT_EQ(target.all().withDeleted().rows(), entries.all().withDeleted().rows());
    EXPECT_EQ(codes(Table<Entry>(store.table({restored.path()}, "OLD")).all()), "b č");
}

TEST_F(Folders, ASnapshotWithSqlOfItsOwnIsRefused)
{
    // Each statement leaves a readable SQLite database: a view, a computed column or a virtual
    // table where a plain table belongs, or altered names and fields in `_tables`. Reading such a
    // file must not run what it brings along.
    const char* const forgeries[] = {
        "ALTER TABLE ENTRIES RENAME TO t; CREATE VIEW ENTRIES AS SELECT * FROM t",
        "ALTER TABLE _tables RENAME TO t; CREATE VIEW _tables AS SELECT * FROM t",
        "ALTER TABLE ENTRIES DROP NOTE; ALTER TABLE ENTRIES ADD NOTE AS (hex(zeroblob(9)))",
        "DROP TABLE ENTRIES; CREATE VIRTUAL TABLE ENTRIES USING rtree(_recno, _deleted, CODE)",
        "UPDATE _tables SET name = '../ENTRIES'",
        "UPDATE _tables SET fields = replace(fields, '19\t2', '19\t2000000000')",
        "UPDATE _tables SET fields = replace(fields, 'CODE', 'CODE\", (SELECT 1) AS \"X')",
    };
    const TempFolder backups;
    for (const char* forgery : forgeries) {
        // A fresh copy for each round, written over the last one, so that no two changes come
        // together.
        store.snapshot(folder.path(), backups / "copy");
        runOutsideSql(backups / "copy", forgery);
        // The refusal may come on opening or only while rows are read, so every table is read to
        // its end.
        const auto read = [&] {
            const Snapshot snapshot(backups / "copy");
            for (const QString& name : snapshot.tableNames())
                snapshot.rows(name)([](const Record&) {});
        };
        EXPECT_EQ(failingFile(read), backups / "copy") << forgery;
    }
}

TEST_F(Folders, ADatabaseReplacedBetweenTwoOpeningsIsReadAnew)
{
    const TempFolder source;
    store.createIn(source).append({.code = "new"});
    store.entriesIn(folder).append({.code = "old"});
    other.snapshot(source.path(), database);
    // `store` had this database open when its file was replaced. Asking for the table again has to
    // give the new file's row, not "old".
    EXPECT_EQ(codes(store.entriesIn(folder).all()), "new");
}

/// A database replaced while another folder's connection still has it attached takes what is written next, not the
/// file that was put aside.
TEST_F(Folders, ADatabaseReplacedWhileAttachedTakesTheNextWrite)
{
    const TempFolder second, source;
    Table<Entry> seconds = store.createIn(second);
    // A transaction over both folders makes one connection hold both databases, and the second
    // stays attached to it afterwards.
    store.transaction({folder.path(), second.path()}, [&] {
        entries.append({.code = "a"});
        seconds.append({.code = "b"});
    });
    other.createIn(source).append({.code = "new"});
    other.snapshot(source.path(), second / Store::databaseFileName);

    // Only the first folder is named, and the write to the second goes through the connection that
    // still has the replaced file attached.
    store.transaction({folder.path()}, [&] { seconds.append({.code = "after"}); });
    // A store that had nothing open before reads what now lies under the path. A write to the file
    // put aside would be missing here, and "b" went with that file.
    TestStore third;
    EXPECT_EQ(codes(third.entriesIn(second).all()), "new after");
}

} // namespace
} // namespace obrix::test
