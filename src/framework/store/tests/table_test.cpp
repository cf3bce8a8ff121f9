/*
 * Checks the table layer through one station's `entries` and, where a second view matters, through
 * `theirs`: how values are stored, which rows conditions select, how record numbers move, and how
 * batches and indexes behave. Conditions are compared in two ways, run by the database and called
 * on rows in memory, and both must agree. Speed is checked by counting SQLite's own steps rather
 * than time. The two guard types act only on connections opened during their life, so tests that
 * measure create the guard before the measured station first opens the table.
 */
#include "framework/store/sql.h"
#include "framework/store/tests/store_fixture.h"

#include <sqlite3.h>

namespace obrix::test {
namespace {

using Tables = StoreFixture;

TEST_F(Tables, EveryTypeComesBackAsItWasStored)
{
    // These are values at the edges of their fields: -9999 is the smallest number taken and the
    // amount is the largest. The zero character is added as a QChar, because a literal would end
    // the text there. The last 1 is the record number that the first append gives.
    const Entry full{"Žluť'\"",
                     -9999,
                     999'999'999'999'999'999,
                     9999999999999999.99_d,
                     Period(2012, 13),
                     QDate(2012, 2, 29),
                     QDateTime(QDate(2012, 3, 15), QTime(23, 59, 58)),
                     true,
                     QString("a\r\nb") + QChar(0) + "c  ",
                     "a/b",
                     1};
    EXPECT_EQ(entries.append(full), full);
    EXPECT_EQ(entries.append({}), Entry{.recno = 2});
    EXPECT_THAT(theirs.rows(), ElementsAre(full, Entry{.recno = 2}));
    EXPECT_EQ(theirs.dataset().at(0, u"period").toString(), "2012/13");

    // There is no record 7, so it is passed over and the first entry returned is record 1.
    // Appended as a plain record, it must come back equal but for its number, 3.
    entries.appendRecord(entries.records(std::vector<RecordNumber>{7, 1}).at(0));
    Entry copy = full;
    copy.recno = 3;
    EXPECT_EQ(entries.read(3), copy);
}

TEST_F(Tables, TextsAreCutAndNumbersRoundedButWhatDoesNotFitIsRefused)
{
    // The returned row shows what was stored, not what was passed: the code keeps five characters,
    // and -0.005 is rounded away from zero to -0.01.
    const Entry row = entries.append({.code = "12345 789", .number = 99999, .amount = -0.005_d});
    EXPECT_EQ(row, (Entry{.code = "12345", .number = 99999, .amount = -0.01_d, .recno = 1}));
    EXPECT_EQ(entries.read(1), row);

    // A day past the year 9999 has no eight digits, and would come back as none.
    const QDate pastTheLastDay = QDate(9999, 12, 31).addDays(14);
    // Each value lies just outside its field or far beyond it. The amount ending in .995 has the
    // right number of whole digits, but rounding to two decimals would carry it over the limit. A
    // file name that is too long is refused, whereas a long code is cut.
    for (const Entry& tooBig : {Entry{.number = 100000}, Entry{.number = -10000}, Entry{.file = "123456789"},
                                Entry{.amount = 9999999999999999.995_d}, Entry{.amount = 1000000000000000000000.0_d},
                                Entry{.day = pastTheLastDay}, Entry{.moment = QDateTime(pastTheLastDay, {})}}) {
        EXPECT_THROW(entries.append(tooBig), Refusal);
        // An update must refuse the same values as an append and leave the row as it was, which
        // the last check of this test confirms.
        EXPECT_THROW(entries.update(row, tooBig), Refusal);
    }
    EXPECT_THROW(entries.set(1, u"NUMBER", 100000), Refusal);
    EXPECT_THAT([&] { entries.set(1, u"DAY", pastTheLastDay); },
                testing::ThrowsMessage<Refusal>("Hodnota 14.01.10000 se nevejde do pole DAY."));
    // A day that cannot be stored may still be compared with. The row has no day, and no day
    // counts as earlier than any.
    EXPECT_EQ(entries.where(Entry::Day < pastTheLastDay).count(), 1);
    EXPECT_THAT(entries.rows(), ElementsAre(row));
}

TEST_F(Tables, SumsAreExactBeyondSixtyFourBits)
{
    // The twenty amounts make 199999999999999999.80, and the -0.07 brings that to .73. Counted in
    // hundredths this is nearly 2 * 10^19, more than 64 bits hold, and a floating-point sum would
    // lose the last digits.
    for (int row = 0; row < 20; ++row)
        entries.append({.amount = 9999999999999999.99_d});
    entries.append({.amount = -0.07_d});
    // Sums leave deleted rows out; with this one the result would be 5 higher.
    entries.append({.amount = 5, .deleted = true});
    EXPECT_EQ(entries.all().sum(Entry::Amount), 199999999999999999.73_d);
    // A sum over no rows is 0.
    EXPECT_EQ(entries.where(Entry::Done).sum(Entry::Amount), 0);
}

TEST_F(Tables, ConditionsSelectTheSameInTheDatabaseAndInMemory)
{
    entries.append({.code = "ch", .amount = 1.01_d, .day = QDate(2012, 1, 1), .note = "x  "});
    entries.append({.code = "h", .amount = 1, .done = true});
    entries.append({.code = "č%", .amount = -1.01_d, .day = QDate(2011, 1, 1)});
    entries.append({.code = "h 1"});
    // Joins 200 alternatives into one deeply nested condition. Only the first selects a row, since
    // the one done row has the number 0.
    Where<Entry> alternatives = Entry::Code == "h";
    for (int number = 1; number < 200; ++number)
        alternatives = alternatives || (Entry::Number == number && Entry::Done);

    // Blanks at the end do not count when texts are compared, and "ch" sorts after "h", as in
    // Czech. An amount with three decimals is compared as it is, not rounded: 1.005 equals neither
    // 1.00 nor 1.01 and lies between them. Rows without a day count as earlier than any day. An
    // empty condition selects all rows, so its negation selects none; an empty list also selects
    // none.
    const std::pair<Where<Entry>, const char*> cases[] = {
        {Entry::Code == "h  ", "h"},
        {Entry::Code == "H", ""},
        {Entry::Code == "' OR 1 --", ""},
        {Entry::Code > "h 1", "ch"},
        {Entry::Code < "d", "č%"},
        {startsWith(Entry::Code, "č"), "č%"},
        {startsWith(Entry::Code, "h "), "h h 1"},
        {!startsWith(Entry::Code, "h"), "ch č%"},
        {contains(Entry::Code, "%"), "č%"},
        {contains(Entry::Code, ""), "ch h č% h 1"},
        {Entry::Note == "x", "ch"},
        {Entry::Amount == 1.005_d, ""},
        {Entry::Amount > 1.005_d, "ch"},
        {between(Entry::Amount, -1.005_d, 1.005_d), "h h 1"},
        {Entry::Amount < -1.005_d, "č%"},
        {Entry::Amount < 100000000000000000000000.0_d, "ch h č% h 1"},
        {oneOf(Entry::Amount, {1, 1.005_d}), "h"},
        {oneOf(Entry::Code, {}), ""},
        {Entry::Day < QDate(2012, 1, 1), "h č% h 1"},
        {Entry::Day != QDate(), "ch č%"},
        {(Entry::Done || Entry::Amount < 0) && after(Entry{.recno = 2}), "č%"},
        {!Where<Entry>(), ""},
        {alternatives, "h"},
    };
    // Each condition is used twice, as part of a statement and as a function called on each row,
    // and both results must match the same expected codes.
    for (const auto& [condition, expected] : cases) {
        QStringList inMemory;
        for (const Entry& row : entries.rows())
            if (condition(row))
                inMemory << row.code;
        EXPECT_EQ(codes(entries.where(condition)), expected);
        EXPECT_EQ(inMemory.join(u' '), expected);
    }
}

TEST_F(Tables, ATextContainedInAnyCaseIsFoundInTheDatabaseAsInMemory)
{
    // Every Czech letter in both cases, some of their neighbours, and a text in capitals longer than it is in small
    // letters ("ß" is "SS"); the memo keeps its trailing blanks. What is sought has none, as the filter trims it.
    const QString small = "áčďéěíňóřšťúůýž", capital = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
    QStringList texts{"abc", "ABC", "aBc d", "cz", "ß", "SS", "äöü", "ÄÖÜ", "%_*", ""};
    // Each letter is stored in small form before an x, in capital form after an X, and within a
    // run of capitals made of its pair and itself, so it is met at the start, in the middle and at
    // the end of a text.
    for (qsizetype at = 0; at < small.size(); ++at)
        texts << small[at] + QString("x") << QString("X") + capital[at]
              << small.mid(at, 2).toUpper() + capital.mid(at, 1);
    for (const QString& text : texts)
        entries.append({.code = text.left(6), .note = text + "  "});
    QStringList sought{"", "a", "B", "bc", "c d", "cz", "CZ", "ss", "ß", "Ä", "ö", "%", "_", "*", "x", "X"};
    // Besides the single letters and small pairs, a capital followed by a small letter is sought,
    // which rules out a search that merely tries the text in all small and all capital letters.
    for (qsizetype at = 0; at < small.size(); ++at)
        sought << small.mid(at, 1) << capital.mid(at, 1) << small.mid(at, 2)
               << capital.mid(at, 1) + small.mid(at + 1, 1);
    // The rows are read once, and the expected codes come from the stored values, with any cutting
    // of the field already applied.
    const std::vector<Entry> rows = entries.rows();
    for (const QString& text : sought)
        for (const auto column : {Entry::Code, Entry::Note}) {
            // What the lists tested in memory before the store could: the text and the value in capitals.
            QStringList expected, inMemory;
            for (const Entry& row : rows) {
                // Both sides are put in capitals, so "ß" and "ss" each find a row with "SS" and
                // one with "ß".
                if (column(row).toUpper().contains(text.toUpper()))
                    expected << row.code;
                if (containsAnyCase(column, text)(row))
                    inMemory << row.code;
            }
            EXPECT_EQ(codes(entries.where(containsAnyCase(column, text))), expected.join(u' ')) << text;
            EXPECT_EQ(inMemory, expected) << text;
        }
}

/// Lowers the number of parameters that a statement may have on connections opened during its life.
struct FewParameters {
    // SQLite runs a registered extension on each connection opened afterwards; those already open
    // keep their limit.
    FewParameters() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(lower)); }
    // The reset drops all registered extensions, not only this one, so two guards of this kind
    // must not be alive at the same time.
    ~FewParameters() { sqlite3_reset_auto_extension(); }

    static int lower(sqlite3* connection)
    {
        sqlite3_limit(connection, SQLITE_LIMIT_VARIABLE_NUMBER, 20);
        // Any other result would make the opening of the connection fail.
        return SQLITE_OK;
    }
};

TEST_F(Tables, LongListsSelectWhateverTheLimitOfParameters)
{
    entries.transaction([&] {
        // Odd rows have their number as the code and even rows have none. The memo consists of a
        // quote, a backslash and a line break, characters that are easily spoiled when a list is
        // passed as one text.
        for (int row = 0; row < 300; ++row)
            entries.append({.code = row % 2 ? QString::number(row) : QString(), .number = row, .note = "\"\\\n"});
    });
    // The first three values match no code; the quotes among them must not disturb the statement.
    std::vector<QString> odd{"none", "'", "\"\\"};
    std::vector<int> even;
    std::vector<RecordNumber> recnos;
    // Only 250 of the 300 rows are listed, 125 by code and 125 by number. Record numbers start at
    // 1, hence the `row + 1`.
    for (int row = 0; row < 250; ++row) {
        (row % 2 ? odd.push_back(QString::number(row)) : even.push_back(row));
        recnos.push_back(row + 1);
    }
    const FewParameters limited;
    // This station must be made after the guard: the fixture's own has its connection already and
    // would keep the usual limit, so the test would prove nothing.
    TestStore station;
    const Table<Entry> table = station.entriesIn(folder);
    const Where<Entry> listed = oneOf(Entry::Code, odd) || (Entry::Code == "" && oneOf(Entry::Number, even));
    EXPECT_EQ(table.where(listed).count(), 250);
    EXPECT_EQ(table.where(listed && Where<Entry>(Condition::recordNumbers(recnos))).count(), 250);
    // Row 250 is the first one not listed: it has no code, and its number is not among the even
    // ones.
    EXPECT_EQ(table.where(!listed).rows().front().number, 250);
    // The same value given 200 times must select each row once, so the count is 300.
    EXPECT_EQ(table.where(oneOf(Entry::Note, std::vector<QString>(200, "\"\\\n"))).count(), 300);
    EXPECT_EQ(table.where(oneOf(Entry::Code, {"1", "3"})).count(), 2);
}

/// The condition that a field holds one of the values, in its short form and in the long one that binds the list as
/// one value: repeating the values changes nothing but the form.
template <typename T>
std::pair<Where<Entry>, Where<Entry>> bothForms(Column<Entry, T> column, const std::vector<T>& values)
{
    std::vector<T> repeated;
    // With 101 copies even a single value makes a list of 101, long enough for the long form.
    for (int times = 0; times < 101; ++times)
        repeated.insert(repeated.end(), values.begin(), values.end());
    return {oneOf(column, values), oneOf(column, repeated)};
}

TEST_F(Tables, ALongListSelectsWhatTheShortOneDoesForEveryType)
{
    const QDateTime moment(QDate(2012, 3, 15), QTime(23, 59, 58));
    entries.append({.code = "a",
                    .number = -5,
                    .serial = 999'999'999'999'999'999,
                    .amount = 1.01_d,
                    .period = Period(2012, 13),
                    .day = QDate(2012, 2, 29),
                    .moment = moment,
                    .done = true,
                    .note = "x  ",
                    .file = "a/b"});
    entries.append({.code = "Žluť", .number = 7, .serial = -1, .amount = -0.5_d, .note = "ž"});
    entries.append({.code = "12", .number = 12, .amount = 12, .note = "a\r\n\"b\\"});
    entries.append({.code = "a  b", .note = "x", .file = "A/B"});

    // The lists mix values that are there with near misses: "žluť" differs from the stored code in
    // case, "A/B" from "a/b", and 1.005 lies between two storable amounts. Blanks at the end are
    // ignored, so the memo "x" finds records 1 and 4, but blanks inside "a  b" count. Empty texts,
    // days and marks are listed too, since an empty value must be found like any other.
    const std::pair<Where<Entry>, Where<Entry>> cases[] = {
        bothForms(Entry::Code, {"a  ", "Žluť", "12"}),
        bothForms(Entry::Code, {"", "žluť", "a  b"}),
        bothForms(Entry::Number, {0, -5, 12}),
        bothForms(Entry::Serial, {999'999'999'999'999'999, -1}),
        bothForms(Entry::Amount, {1.01_d, -0.5_d, 0, 1.005_d}),
        bothForms(Entry::Amount, {12, -0.50_d}),
        bothForms(Entry::Period_, {Period(2012, 13)}),
        bothForms(Entry::Day, {QDate(2012, 2, 29), QDate(2012, 3, 1)}),
        bothForms(Entry::Day, {QDate()}),
        bothForms(Entry::Moment, {moment}),
        bothForms(Entry::Done, {true}),
        bothForms(Entry::Done, {false}),
        bothForms(Entry::Note, {"ž", "a\r\n\"b\\"}),
        bothForms(Entry::Note, {"x"}),
        bothForms(Entry::File, {"a/b"}),
    };
    for (const auto& [shortForm, longForm] : cases) {
        const std::vector<RecordNumber> selected = entries.where(shortForm).recordNumbers();
        // A case that selected nothing or everything could pass even if the list were ignored, so
        // such a case is not accepted.
        EXPECT_FALSE(selected.empty() || std::ssize(selected) == entries.all().count());
        std::vector<RecordNumber> inMemory;
        for (const Entry& row : entries.rows())
            if (longForm(row))
                inMemory.push_back(row.recno);
        EXPECT_EQ(entries.where(longForm).recordNumbers(), selected);
        EXPECT_EQ(inMemory, selected);
        // The negation must select exactly the remaining rows. A row with an empty field must not
        // drop out of both, as it would if the comparison gave neither true nor false.
        EXPECT_EQ(entries.where(!longForm).count(), entries.all().count() - std::ssize(selected));
    }
}

TEST_F(Tables, OrderIsCzechAndEndsWithTheRecordNumber)
{
    add({"i", "ch", "h", "A2", "a1", "č", "ch", "z"});
    // Record 8, the "z", is only marked as deleted. It is left out of the orders and the maximum
    // below until deleted rows are asked for.
    entries.remove(8);
    const auto byCode = entries.all().orderBy(Entry::Code);
    // The order is a1, A2, č, h, ch, ch, i: case does not separate the first two, and "ch" follows
    // "h". The two equal codes stand by record number, 2 before 7.
    EXPECT_THAT(byCode.recordNumbers(), ElementsAre(5, 4, 6, 3, 2, 7, 1));
    // Only the codes are turned round; among the equal ones record 2 still comes before 7.
    EXPECT_THAT(entries.all().orderByDescending(Entry::Code).recordNumbers(), ElementsAre(1, 2, 7, 3, 6, 4, 5));
    // "ha" sorts after "h" but before "ch", so the first row from there on is record 2.
    EXPECT_EQ(byCode.where(Entry::Code >= "ha").first()->recno, 2);
    EXPECT_EQ(byCode.where(Entry::Code < "i").last()->recno, 7);
    // The smallest code is asked for, whatever field the query is ordered by.
    EXPECT_EQ(entries.all().orderBy(Entry::Number).min(Entry::Code), "a1");
    EXPECT_EQ(entries.all().max(Entry::Code), "i");
    EXPECT_EQ(entries.all().withDeleted().max(Entry::Code), "z");
}

TEST_F(Tables, RecordNumbersChangeOnlyByInsertReorderAndPack)
{
    add({"a", "b", "c"});
    entries.remove(3);
    // The deleted record 3 keeps its place, so the new row gets 4.
    EXPECT_EQ(entries.append({.code = "d"}).recno, 4);
    // The rows from 2 on move up by one, so the deleted "c" is now record 4, the one recalled
    // next.
    EXPECT_EQ(entries.insertBefore(2, {.code = "x"}).recno, 2);
    entries.recall(4);
    EXPECT_EQ(codes(entries.all()), "a x b c d");

    // A record named twice and a place beyond the end are refused, and neither attempt may change
    // the order checked below.
    EXPECT_THROW(entries.reorder(std::vector<RecordNumber>{2, 2}), Error);
    EXPECT_THROW(entries.insertBefore(9, {}), Error);
    // The records named come first, here "d" and "b"; the others follow in the order they had.
    entries.reorder(std::vector<RecordNumber>{5, 3});
    EXPECT_EQ(codes(entries.all()), "d b a x c");

    entries.where(Entry::Code < "c").remove();
    // Packing drops the deleted "b" and "a" for good and numbers the rest from 1, so record 4 no
    // longer exists.
    entries.pack();
    EXPECT_EQ(codes(entries.all()), "d x c");
    EXPECT_THAT(entries.all().withDeleted().recordNumbers(), ElementsAre(1, 2, 3));
    EXPECT_THROW(entries.set(4, u"CODE", "lost"), Error);

    entries.zap();
    // In an empty table there is no row to edit, so one is added and passed to the function.
    EXPECT_EQ(entries.edit([](Entry& row) { row.number = 7; }), (Entry{.number = 7, .recno = 1}));
}

TEST_F(Tables, AnEditOfARowThatAnotherStationDeletedIsRefusedAndUndoesNoMoreThanItself)
{
    add({"a", "b"});
    // The first station is not told of this, so its next edit of record 2 must find the mark by
    // itself.
    theirs.remove(2);
    const auto tryDeleted = [&] { entries.editExisting(2, [](Entry& row) { row.number = 2; }); };
    entries.transaction([&] {
        entries.edit(1, [](Entry& row) { row.number = 1; });
        // The refusal is caught inside the transaction, so the change of record 1 before it is
        // kept.
        EXPECT_THROW(tryDeleted(), Refusal);
    });
    // Here the refusal leaves the transaction, and the 5 is undone with it. The number 1 read back
    // below proves both cases.
    EXPECT_THROW(entries.transaction([&] {
        entries.edit(1, [](Entry& row) { row.number = 5; });
        tryDeleted();
    }),
                 Refusal);
    EXPECT_EQ(entries.editExisting(1, [](Entry& row) { row.code = "c"; }).number, 1);
    EXPECT_EQ(std::pair(entries.read(1).code, entries.read(1).number), std::pair(QString("c"), 1));
    // The refused edits must not have written to the deleted row or recalled it.
    EXPECT_EQ(std::pair(entries.read(2).deleted, entries.read(2).number), std::pair(true, 0));
}

TEST_F(Tables, TheRevisionTellsOfChangesByAnyStation)
{
    qint64 seen = entries.revision();
    // Puts the current revision into `seen` and compares it with the one from the previous call,
    // so each call tells of the changes since the last. That is why the final call, with no write
    // in between, gives false.
    const auto changed = [&] { return std::exchange(seen, entries.revision()) != entries.revision(); };
    // Opening the table again and reading it must not count as a change.
    store.entriesIn(folder).rows();
    EXPECT_FALSE(changed());
    add({"a"});
    EXPECT_TRUE(changed());
    theirs.remove(1);
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());
}

TEST_F(Tables, SqlSumsAndJoinsOverFoldersAndSeesTheRunningTransaction)
{
    const TempFolder work;
    Table<Entry> names = store.createIn(work);
    entries.append({.code = "a", .amount = 1.10_d});
    entries.append({.code = "a", .amount = 2.25_d});
    entries.append({.code = "a", .amount = 100, .deleted = true});
    entries.append({.code = "b", .amount = 3});

    QStringList totals;
    // The transaction names just the work folder, while the statement in it also reads the entries
    // of the other folder. The names are not yet committed and must be seen all the same.
    store.transaction({work.path()}, [&] {
        names.append({.code = "a", .note = "první"});
        names.append({.code = "b", .note = "druhý"});
        // For "a" the sum is 1.10 + 2.25 = 3.35 from two rows, since the deleted 100 is left out,
        // and that passes the bound of 3.30. For "b" it is 3.00, so the group is dropped. The lone
        // quote is bound as a value, and no note equals it.
        Sql("SELECT n.NOTE, sum(e.AMOUNT), count(*) FROM e JOIN n USING (CODE) WHERE n.NOTE <> ? "
            "GROUP BY CODE HAVING sum(e.AMOUNT) > ?")
            .with("e", entries.where(Entry::Amount > 0))
            .with("n", names.all())
            .bind(QString("'"))
            .bind(Entry::Amount, 3.30_d)
            .forEach([&](const SqlRow& row) {
                totals << row.text(0) << row.get(1, Entry::Amount).toString() << QString::number(row.integer(2));
            });
    });
    EXPECT_THAT(totals, ElementsAre("první", "3,35", "2"));

    const auto readFirst = [](const SqlRow& row) { row.integer(0); };
    // Three statements are refused: one that writes, one that uses avg, and one whose parameter
    // was given no value.
    EXPECT_THROW(Sql("DELETE FROM ENTRIES").with("e", entries.all()).forEach(readFirst), Error);
    EXPECT_THROW(Sql("SELECT avg(AMOUNT) FROM e").with("e", entries.all()).forEach(readFirst), Error);
    EXPECT_THROW(Sql("SELECT ? FROM e").with("e", entries.all()).forEach(readFirst), Error);
    // A refused statement must not leave a read open, which would make writers wait.
    EXPECT_TRUE(store.isIdle());
}

TEST_F(Tables, FieldsWithAccentsOrQuotesInTheirNamesAreReadAndWrittenByName)
{
    const TempFolder other;
    const Fields fields{
        {"CODE", FieldType::Text, 3}, {"ČÁSTKA", FieldType::Number, 9, 2}, {"PO\"ZN", FieldType::Text, 5}};
    Table<Entry> odd = store.createIn(other, fields);
    // These fields are not those of Entry, so the row is written as a plain record, with its
    // values in the order of the fields.
    AnyTable(odd).appendRecord({.values = {Value(QString("a")), Value(12.5_d), Value(QString("x\"y"))}});
    QStringList read;
    // Within a quoted name SQL writes a quote twice, so "PO\"\"ZN" stands for the field PO"ZN.
    // Entry::Amount only lends its type and its two decimals for reading the second column.
    Sql::ofCheckedNames("SELECT CODE, \"ČÁSTKA\", \"PO\"\"ZN\" FROM o")
        .with("o", AnyTable(odd))
        .forEach(
            [&](const SqlRow& row) { read << row.text(0) << row.get(1, Entry::Amount).toString() << row.text(2); });
    EXPECT_THAT(read, ElementsAre("a", "12,50", "x\"y"));
}

/// Counts the instructions that SQLite runs on connections opened during its life.
struct WorkMeter {
    // As with the guard above, connections opened earlier are not counted. In the fixture the
    // first station has its connection already, so the measured look-ups go through `theirs`,
    // which connects at its first use.
    WorkMeter() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(attach)); }
    ~WorkMeter() { sqlite3_reset_auto_extension(); }

    static int attach(sqlite3* connection)
    {
        // SQLite calls the function each time a statement has finished, when its number of steps
        // is complete.
        return sqlite3_trace_v2(connection, SQLITE_TRACE_PROFILE, count, nullptr);
    }
    static int count(unsigned, void*, void* statement, void*)
    {
        // The last argument sets the statement's counter back to zero, so a statement that is run
        // again adds only its new steps.
        steps += sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, true);
        return 0;
    }

    // Shared by all the connections counted, so a test sets it to zero just before what it
    // measures.
    static inline int steps = 0;
};

TEST_F(Tables, ABatchIsAppendedInOrderWithItsIndexesWhetherTheTableIsHeldAloneOrNot)
{
    constexpr int size = 3000;
    const WorkMeter meter;
    add({"a"});
    std::vector<Entry> batch;
    for (int row = 0; row < size; ++row)
        batch.push_back({.code = row % 2 ? "same 12345" : QString::number(row), .number = row});
    // The append writes the record numbers and stored values back into the rows it is given, so it
    // gets a copy and `batch` stays as it was for the second round.
    std::vector<Entry> alone = batch;
    // Only this station has the table open: its indexes are built anew after the batch.
    store.entriesIn(folder).transaction([&] { entries.appendAll(alone); });
    // Record 1 is the "a" added before, so the batch takes 2 to 3001.
    EXPECT_EQ(alone.front().recno, 2);
    EXPECT_EQ(alone.back().recno, size + 1);
    // The code "same 12345" is cut to five characters, and blanks within them count, hence "same
    // 1" is what the field keeps of it.
    EXPECT_EQ(alone.back().code, "same 1");
    EXPECT_EQ(entries.read(size + 1), alone.back());

    // The other station has it open now: the batch goes in beside its indexes.
    EXPECT_EQ(theirs.count(), size + 1);
    std::vector<Entry> shared(batch.begin(), batch.begin() + size / 2);
    entries.appendAll(shared);
    EXPECT_EQ(shared.back().recno, size + size / 2 + 1);
    EXPECT_EQ(theirs.count(), size + size / 2 + 1);

    WorkMeter::steps = 0;
    // Row 1000 of the batch became record 1002 in the first round, and in the second one 3001 +
    // 1001 = 4002. Both must be found through the index, whichever way it was kept.
    const std::vector<Entry> found = theirs.where(Entry::Code == "1000").rows();
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].recno, 1002);
    EXPECT_EQ(found[1].recno, size + 1002);
    // Going through all 4501 rows would take well over 600 steps. The lower bound shows that the
    // meter was attached at all; without it, a count of 0 would pass as fast.
    EXPECT_THAT(WorkMeter::steps, testing::AllOf(testing::Gt(0), testing::Lt(size / 5)));
}

TEST_F(Tables, BatchesAppendedAsOneFindTheirRowsAndHaveTheirIndexesAfterwardsOrWhenTheyFail)
{
    constexpr int size = 1500;
    const WorkMeter meter;
    std::vector<Entry> first(size, Entry{.code = "first"}), second(size, Entry{.code = "second"});
    // One row in the middle has a code of its own, so that it can be looked up once the indexes
    // are there again.
    second[size / 2].code = "1000";
    // Asks the file itself through a separate connection, so it sees what has been committed and
    // not what the store believes. A failure gives -1, which equals no expected count.
    const auto indexes = [&] {
        sqlite3* file = nullptr;
        sqlite3_stmt* statement = nullptr;
        sqlite3_open_v2(database.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(file, "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'ENTRIES'", -1,
                           &statement, nullptr);
        const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        // The statement has to go before the connection, which cannot be closed while one is left.
        sqlite3_finalize(statement);
        sqlite3_close(file);
        return count;
    };

    entries.appendAll(first);
    ASSERT_EQ(indexes(), 2);
    EXPECT_THROW(entries.transaction([&] {
        // The total of rows to come is given at the start. The refusal strikes after the first
        // half of them, and the table must have its two indexes and just the 1500 old rows
        // afterwards.
        entries.appendInBatches(2 * size, [&] {
            entries.appendAll(second);
            throw Refusal("Nic.");
        });
    }),
                 Refusal);
    EXPECT_EQ(indexes(), 2);
    EXPECT_EQ(entries.count(), size);

    entries.transaction([&] {
        entries.appendInBatches(2 * size, [&] {
            entries.appendAll(second);
            // Rows must be found while the batches are still under way. One of the 1500 has the
            // code "1000", so one fewer is expected.
            EXPECT_EQ(entries.where(Entry::Code == "second").count(), size - 1);
            entries.appendAll(second);
        });
    });
    EXPECT_EQ(indexes(), 2);
    // The same rows are appended twice, and each time their record numbers are overwritten; the
    // last one ends at 3 * 1500 = 4500.
    EXPECT_EQ(second.back().recno, 3 * size);
    // In the last batch, which starts after record 3000, the row with its own code is the 751st,
    // so it is record 3751.
    EXPECT_EQ(theirs.read(2 * size + size / 2 + 1).code, "1000");
    WorkMeter::steps = 0;
    EXPECT_EQ(theirs.where(Entry::Code == "1000").count(), 2);
    EXPECT_LT(WorkMeter::steps, size / 5);
}

TEST_F(Tables, EachRowOfABatchKeepsItsOwnValuesWhereTheRowBeforeDiffers)
{
    // A batch leaves a value bound that the row before bound already: every change between rows must reach the row.
    const Entry full{"Žluť", -9999, 7, 0.01_d, Period(2012, 13), QDate(2012, 2, 29), {}, true, "memo", "a/b"};
    // The order matters here: an empty row after full ones has to clear every field, equal
    // neighbours have to stay equal, and a text or number that returns after another has to be
    // written again.
    std::vector<Entry> batch{{},
                             {},
                             full,
                             full,
                             full,
                             {},
                             {.code = "x"},
                             {.code = ""},
                             {.code = "x"},
                             {.number = 99999},
                             {.number = 99999},
                             {.number = -1},
                             {},
                             {.period = Period(2012, 1)},
                             full};
    // Taken before the append, which changes the rows of `batch`.
    const std::vector<Entry> stored = batch;
    entries.appendAll(batch);
    const std::vector<Entry> read = theirs.rows();
    ASSERT_EQ(read.size(), stored.size());
    for (std::size_t row = 0; row < read.size(); ++row) {
        Entry expected = stored[row];
        // Rows are stored in the order given, so the place in the batch tells the record number.
        expected.recno = RecordNumber(row + 1);
        EXPECT_EQ(read[row], expected) << "row " << row + 1;
        // Each row is left as it was stored, an amount with the field's decimals, also where the row before had it.
        EXPECT_EQ(batch[row].amount.decimals(), 2) << "row " << row + 1;
    }
}

TEST_F(Tables, LookUpsOnIndexedFieldsDoNotScan)
{
    constexpr int size = 5000;
    entries.transaction([&] {
        // Every second row has the code "same" and the period 1, so a look-up that read all rows
        // with an equal key would pass through 2500 of them and exceed the limit.
        for (int row = 0; row < size; ++row)
            entries.append({.code = row % 2 ? "same" : QString::number(row), .number = row, .period = Period(row % 2)});
    });
    // Made after the rows are in but before `theirs` is first used, so that its connection is
    // counted.
    const WorkMeter meter;
    const auto period = theirs.where(Entry::Period_ == Period(1));
    // Six codes begin with "400": 400 itself and the even numbers 4000 to 4008. The last row with
    // "same" must be reached from the end of the index, and the greatest number of period 1, 4999,
    // from the index over period and number. The first number from 4000 on in that period is 4001,
    // as it holds only odd ones.
    const std::function<bool()> lookUps[] = {
        [&] { return theirs.find(Entry::Code == "4000")->number == 4000; },
        [&] { return theirs.where(Entry::Code == "same").orderBy(Entry::Code).last()->recno == size; },
        [&] { return theirs.where(Entry::Code == "4000").withDeleted().exists(); },
        [&] { return theirs.where(startsWith(Entry::Code, "400")).rows().size() == 6; },
        [&] {
            return theirs.where(oneOf(Entry::Code, {"2", "4000"})).rows().size() == 2;
        },
        [&] { return theirs.where(between(Entry::Period_, Period(2), Period(3))).rows().empty(); },
        [&] { return period.max(Entry::Number) == size - 1; },
        [&] { return period.where(Entry::Number >= 4000).orderBy(Entry::Number).first()->number == 4001; },
    };
    for (const auto& lookUp : lookUps) {
        WorkMeter::steps = 0;
        EXPECT_TRUE(lookUp());
        // The limit is 1000 steps for 5000 rows. The difference of the two addresses tells which
        // look-up failed.
        EXPECT_THAT(WorkMeter::steps, testing::AllOf(testing::Gt(0), testing::Lt(size / 5))) << &lookUp - lookUps;
    }
    const QString plan = Sql("SELECT PERIOD, sum(NUMBER) FROM e GROUP BY PERIOD").with("e", theirs.all()).plan();
    // The sums must come from an index alone, already in the order of the groups: neither the
    // table is visited nor a temporary tree built for sorting.
    EXPECT_THAT(plan.toStdString(), testing::AllOf(HasSubstr("COVERING INDEX"), Not(HasSubstr("TEMP B-TREE"))));
}

TEST_F(Tables, AnEmptyTableGetsBackAnIndexThatItsDatabaseLost)
{
    // Works on the file behind the store's back and returns the first column of the first row, or
    // nothing for a statement that yields no row, such as the DROP below.
    const auto run = [&](const char* sql) {
        sqlite3* file = nullptr;
        sqlite3_open_v2(database.toUtf8().constData(), &file, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(file, sql, -1, &statement, nullptr);
        const QString result = sqlite3_step(statement) == SQLITE_ROW
                                   ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                                   : QString();
        sqlite3_finalize(statement);
        sqlite3_close(file);
        return result;
    };
    const char* indexes =
        "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = "
        "'ENTRIES' ORDER BY name)";
    store.reindex(folder.path(), "ENTRIES", {{"CODE"}, {"PERIOD", "NUMBER"}});
    // The indexes are named after the table and their place in the list, starting at 1. The colon
    // is why the name has to be quoted in the DROP.
    ASSERT_EQ(run(indexes), "ENTRIES:1 ENTRIES:2");
    run("DROP INDEX \"ENTRIES:2\"");
    // The table holds no rows, and even so the missing index has to be noticed and made.
    store.reindex(folder.path(), "ENTRIES", {{"CODE"}, {"PERIOD", "NUMBER"}});
    EXPECT_EQ(run(indexes), "ENTRIES:1 ENTRIES:2");
}

TEST_F(Tables, AnOlderTableGetsTheIndexesItLacksAndOneThatHasThemIsLeftToItsReaders)
{
    // Returns the definitions and not just the names, so that an index made over other fields
    // would be noticed as well.
    const auto indexes = [&] {
        sqlite3* file = nullptr;
        sqlite3_open_v2(database.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(file,
                           "SELECT group_concat(sql, ' | ') FROM (SELECT sql FROM sqlite_schema WHERE type = 'index' "
                           "AND tbl_name = 'ENTRIES' ORDER BY name)",
                           -1, &statement, nullptr);
        const QString result = sqlite3_step(statement) == SQLITE_ROW
                                   ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                                   : QString();
        sqlite3_finalize(statement);
        sqlite3_close(file);
        return result;
    };
    // Brings the table to the state of an older one, which has rows but lacks the second index.
    store.reindex(folder.path(), "ENTRIES", {{"CODE"}});
    entries.append({.code = "a", .number = 1});
    entries.append({.code = "b", .number = 2});
    const std::vector<Index> wanted{{"CODE"}, {"PERIOD", "NUMBER"}};
    store.upgradeIndexes(folder.path(), "ENTRIES", wanted);
    const QString upgraded = indexes();
    EXPECT_THAT(upgraded.toStdString(), testing::AllOf(HasSubstr("\"CODE\""), HasSubstr("\"PERIOD\", \"NUMBER\"")));
    // Besides checking the rows, this opens the table at the other station, which the checks below
    // depend on.
    EXPECT_EQ(theirs.where(Entry::Number == 2).rows().at(0).code, "b");

    // Another station has the table open now: asking for what it holds already goes through and changes nothing.
    EXPECT_NO_THROW(store.upgradeIndexes(folder.path(), "ENTRIES", wanted));
    EXPECT_EQ(indexes(), upgraded);
    // This list differs from what the table has, so something would have to change. That takes the
    // table alone, so it is refused and the indexes stay as they are.
    EXPECT_THROW(store.upgradeIndexes(folder.path(), "ENTRIES", {{"CODE"}}), Refusal);
    EXPECT_EQ(indexes(), upgraded);
}

TEST_F(Tables, TheFewRowsWithoutAMarkAreListedThroughAnIndexOfThemAlone)
{
    constexpr int size = 5000;
    // The third index holds only the rows that are not done, here five of 5000.
    store.reindex(folder.path(), "ENTRIES", {{"CODE"}, {"PERIOD", "NUMBER"}, {"!DONE"}});
    entries.transaction([&] {
        for (int row = 1; row <= size; ++row)
            entries.append({.code = QString::number(row), .number = row, .done = row % 1000 != 0});
    });
    const WorkMeter meter;
    // Some of these conditions join the mark with a code. They too must stay within the limit,
    // whether the row with that code is done, as 4001 is, or not, as 4000 is.
    const std::function<bool()> lookUps[] = {
        [&] { return theirs.where(!Entry::Done).first()->number == 1000; },
        [&] { return theirs.where(!Entry::Done && Entry::Number > 3000).first()->number == 4000; },
        [&] { return theirs.where(Entry::Code == "4000" && !Entry::Done).exists(); },
        [&] { return theirs.where(Entry::Code == "4001" && !Entry::Done).rows().empty(); },
        [&] { return theirs.where(Entry::Code == "4001" && Entry::Done).rows().size() == 1; },
    };
    for (const auto& lookUp : lookUps) {
        WorkMeter::steps = 0;
        EXPECT_TRUE(lookUp());
        EXPECT_THAT(WorkMeter::steps, testing::AllOf(testing::Gt(0), testing::Lt(size / 5))) << &lookUp - lookUps;
    }
    std::vector<int> open;
    for (const Entry& row : theirs.where(!Entry::Done).rows())
        open.push_back(row.number);
    EXPECT_THAT(open, ElementsAre(1000, 2000, 3000, 4000, 5000));
    // The done rows are nearly the whole table, so their count is checked but not their steps.
    EXPECT_EQ(theirs.where(Entry::Done).count(), size - 5);
}

TEST_F(Tables, ACountThroughAnIndexOfTheDeletedRowsLeavesOutJustThoseDeletedNow)
{
    // Made before `theirs` is first used, so that the steps of its connection are counted.
    const WorkMeter meter;
    store.reindex(folder.path(), "ENTRIES", {{"CODE"}, {"CODE", onlyDeleted}});
    constexpr int size = 300;
    entries.transaction([&] {
        for (int row = 1; row <= size; ++row)
            entries.append({.code = row % 3 ? "a" : "b", .number = row});
    });
    // Deleted by either station, and some of them recalled.
    for (RecordNumber recno = 5; recno <= size; recno += 7)
        (recno % 2 ? entries : theirs).remove(recno);
    // Of the 43 rows deleted, from 5 to 299 in steps of 7, records 12 and 40 come back, which
    // leaves 41. A recalled row must also leave the index of the deleted ones.
    theirs.recall(12);
    entries.recall(40);
    // Record 41 is not deleted and had the code "a", so the counts of both codes have to follow
    // the change.
    entries.set(41, u"CODE", "b");
    // Taken aside, where the second connection is free, the count is the same.
    const auto counts = [&](const Table<Entry>& table, bool aside = false) {
        const Where<Entry> wheres[] = {
            Entry::Code == "a",
            oneOf(Entry::Code, {"a", "b"}),
            Entry::Code != "a",
            Entry::Code == "b" && before(Entry{.recno = 150}),
            (Entry::Code == "a" || Entry::Code == "b") && after(Entry{.recno = 40}),
            // NUMBER is not in the index, so this one reads each mark.
            Entry::Code == "a" && Entry::Number > 100,
        };
        std::vector<qint64> found;
        for (const auto& where : wheres) {
            const Query<Entry> rows = table.where(where);
            // Where no count could be taken aside, -1 stands in for it, which no expected count
            // equals.
            found.push_back(aside ? rows.table().countAside(rows.selection()).get().value_or(-1) : rows.count());
        }
        return found;
    };
    // Counts in memory from the rows as read, without either index, in the same order as the
    // conditions above.
    const auto expected = [&] {
        std::vector<qint64> found(6);
        for (const Entry& row : entries.all().rows()) {
            const bool a = row.code == "a", b = row.code == "b";
            found[0] += a;
            found[1] += a || b;
            found[2] += !a;
            found[3] += b && row.recno < 150;
            found[4] += (a || b) && row.recno > 40;
            found[5] += a && row.number > 100;
        }
        return found;
    };
    const std::vector<qint64> before = expected();
    // Every row has the code "a" or "b", so the second condition selects all that are not deleted.
    // This checks the expected counts themselves before they are relied on.
    EXPECT_EQ(before[1], size - 41);
    EXPECT_EQ(counts(entries), before);
    EXPECT_EQ(counts(theirs), before);
    EXPECT_EQ(counts(entries, true), before);
    EXPECT_EQ(counts(theirs, true), before);
    // Each row counted takes the few steps of passing it, and none to read its mark.
    WorkMeter::steps = 0;
    EXPECT_EQ(theirs.where(Entry::Code == "a").count(), before[0]);
    // Two thirds of the 300 rows were given the code "a", so the bound of 800 allows about four
    // steps for each.
    EXPECT_LT(WorkMeter::steps, 4 * size * 2 / 3);

    // Within a transaction that writes the table, the rows are counted by the caller, which sees what it wrote.
    entries.transaction([&] {
        entries.append({.code = "a"});
        const Query<Entry> rows = entries.where(Entry::Code == "a");
        EXPECT_EQ(rows.table().countAside(rows.selection()).get(), std::nullopt);
    });
}

} // namespace
} // namespace obrix::test
