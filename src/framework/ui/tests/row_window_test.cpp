#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/grid/row_list.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::ui {
namespace {

/// A long journal of which the list takes every other line, so that the keys it holds are a window of a few blocks
/// among thousands, and what it counts before them must agree with what it would have read.
class RowWindow : public testing::Test, public test::Company {
public:
    RowWindow()
    {
        books.transaction([&] {
            for (int line = 1; line <= 6000; ++line)
                books.hlaknif.append({.ucet = line % 2 == 0 ? 31100 : 60200, .md = line});
        });
        listed = books.hlaknif.where(Hlaknif::Ucet == 31100).recordNumbers();
    }

    /// What the list shows at that place; 0 where it shows nothing.
    RecordNumber shownAt(int place)
    {
        const auto row = list.rowAt(place);
        return row ? static_cast<const Hlaknif*>(row.get())->recno : 0;
    }

    /// The place, the key and the row on it agree with the list read whole.
    void expectAt(int place)
    {
        SCOPED_TRACE(place);
        EXPECT_EQ(list.place(), place);
        EXPECT_EQ(list.key(), listed[place]);
        EXPECT_EQ(shownAt(place), listed[place]);
        EXPECT_LE(list.sizeRead(), std::ssize(listed));
    }

    RowList list{rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100))};
    std::vector<RecordNumber> listed;
};

TEST_F(RowWindow, GoesFarDownAndBackUpAsTheWholeListWould)
{
    ASSERT_EQ(listed.size(), 3000u);
    // Located by key far down, it knows the place without holding the keys before it.
    ASSERT_TRUE(list.moveToKey(listed[1600]));
    expectAt(1600);
    EXPECT_LT(list.sizeRead(), 3000);

    // Paging up a screen at a time reads the keys before those held, block by block, up to the first row.
    for (int place = 1600; place >= 0; place -= 37) {
        list.moveTo(place);
        expectAt(place);
        EXPECT_EQ(shownAt(place + 1), listed[place + 1]);
        if (place > 0) {
            EXPECT_EQ(shownAt(place - 1), listed[place - 1]);
        }
    }
    // Ends, the middle, and back again, as Home, End, Ctrl+End and a dragged scroll bar go.
    for (const int place : {2999, 0, 1500, 2998, 1, 2000, 1999}) {
        list.moveTo(place);
        expectAt(place);
    }
    EXPECT_EQ(list.size(), 3000);
    EXPECT_TRUE(list.isWhole());
    EXPECT_EQ(shownAt(3000), 0);
    EXPECT_EQ(shownAt(-1), 0);
}

TEST_F(RowWindow, SearchesPastTheKeysItHoldsBothWays)
{
    ASSERT_TRUE(list.moveToKey(listed[2500]));
    const auto amountIs = [](int amount) {
        return [amount](const void* row) { return static_cast<const Hlaknif*>(row)->md == amount; };
    };
    // Line 2 is the first listed, 5998 the one before last.
    EXPECT_EQ(list.find(amountIs(2), 2500, -1), 0);
    EXPECT_EQ(list.find(amountIs(5998), 0, 1), 2998);
    EXPECT_EQ(list.find(amountIs(3), 0, 1), RowList::nowhere);
    EXPECT_EQ(list.findFirst((Hlaknif::Md == 4000).condition, amountIs(4000)), 1999);
    list.moveTo(1999);
    expectAt(1999);
}

TEST_F(RowWindow, KeepsItsRowWhenRowsComeAndGoAroundTheWindow)
{
    ASSERT_TRUE(list.moveToKey(listed[2000]));
    const RecordNumber current = listed[2000];
    // Before the window one listed line goes and two others come into the list; after it one more is appended.
    books.hlaknif.remove(listed[10]);
    for (const RecordNumber other : {listed[20] + 1, listed[30] + 1})
        books.hlaknif.edit(other, [](Hlaknif& line) { line.ucet = 31100; });
    books.hlaknif.append({.ucet = 31100, .md = 9999});
    listed = books.hlaknif.where(Hlaknif::Ucet == 31100).recordNumbers();
    ASSERT_EQ(listed.size(), 3002u);

    list.reload();
    const int place = static_cast<int>(std::ranges::find(listed, current) - listed.begin());
    expectAt(place);
    EXPECT_EQ(shownAt(place - 1), listed[place - 1]);
    EXPECT_EQ(shownAt(0), listed[0]);
    EXPECT_EQ(list.size(), 3002);

    // The row removed from the list leaves its place to the next one, not to a row counted from the top.
    list.moveTo(place);
    list.remove();
    listed = books.hlaknif.where(Hlaknif::Ucet == 31100).recordNumbers();
    expectAt(place);
    list.moveTo(std::ssize(listed) - 1);
    list.remove();
    expectAt(std::ssize(listed) - 2);
    EXPECT_EQ(list.size(), 3000);
}

/// As many journal lines of one account, their amounts counting up from 1.
void appendLines(Books& books, int lines)
{
    books.transaction([&] {
        for (int line = 1; line <= lines; ++line)
            books.hlaknif.append({.ucet = 31100, .md = line});
    });
}

/// More keys than a list holds at once: walking it lets go of those far behind and reads them again on the way back.
TEST(RowWindowOfManyKeys, StaysRightWhileItLetsKeysGo)
{
    test::Company company;
    Books& books = company.books;
    constexpr int lines = 20000;
    appendLines(books, lines);
    RowList list(rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100)));
    const auto amountAt = [&](int place) {
        const auto row = list.rowAt(place);
        return row ? static_cast<const Hlaknif*>(row.get())->md : Decimal(-1);
    };
    const auto expectAt = [&](int place) {
        SCOPED_TRACE(place);
        EXPECT_EQ(list.place(), place);
        EXPECT_EQ(list.key(), place + 1);
        EXPECT_EQ(amountAt(place), place + 1);
    };
    for (int place = 0; place < lines; place += 997) {
        list.moveTo(place);
        expectAt(place);
    }
    for (int place = lines - 1; place >= 0; place -= 1499) {
        list.moveTo(place);
        expectAt(place);
    }
    // A search runs through all of them, and a key far behind is found again.
    const auto amountIs = [](int amount) {
        return [amount](const void* row) { return static_cast<const Hlaknif*>(row)->md == amount; };
    };
    EXPECT_EQ(list.find(amountIs(lines - 5), 0, 1), lines - 6);
    EXPECT_EQ(list.find(amountIs(7), lines - 1, -1), 6);
    ASSERT_TRUE(list.moveToKey(lines - 2));
    expectAt(lines - 3);
    ASSERT_TRUE(list.moveToKey(3));
    expectAt(2);
    EXPECT_EQ(list.size(), lines);
}

/// A list sorted by record number, either way, takes its keys from the store in that order, and reads no row whole to
/// put them in it: the register of a busy year sorts so at once.
TEST_F(RowWindow, SortsByRecordNumberWithoutReadingTheRows)
{
    RowField order = RowField::recordOrder<Hlaknif>();
    int valuesTaken = 0;
    order.get = [&valuesTaken, get = order.get](const void* row) {
        ++valuesTaken;
        return get(row);
    };
    const std::vector<RecordNumber> ascending = listed;
    for (const bool descending : {true, false}) {
        SCOPED_TRACE(descending);
        list.choose({.order = order, .descending = descending});
        listed = ascending;
        if (descending)
            std::ranges::reverse(listed);
        for (const int place : {0, 1, 1500, 2999}) {
            list.moveTo(place);
            expectAt(place);
        }
        EXPECT_EQ(list.size(), 3000);
    }
    EXPECT_EQ(valuesTaken, 0);
}

/// Keeps count of the keys and rows its list reads.
class CountedSource : public RowSource {
public:
    explicit CountedSource(std::shared_ptr<RowSource> stored) : stored_(std::move(stored)) {}

    std::vector<RowKey> select(const RowChoice& choice) const override { return counted(stored_->select(choice)); }
    std::optional<std::vector<RowKey>> selectAfter(const RowChoice& choice, const KeyRange& range) const override
    {
        ++keyReads;
        auto keys = stored_->selectAfter(choice, range);
        return keys ? std::optional(counted(std::move(*keys))) : std::nullopt;
    }
    std::optional<qint64> countKeys(const RowChoice& choice, const KeyRange& range) const override
    {
        ++counts;
        if (failing)
            throw std::runtime_error("the count failed");
        return stored_->countKeys(choice, range);
    }
    /// Waits for the count, so that whatever the test does next comes after it; a busy source gives none.
    std::optional<std::future<std::optional<qint64>>> countKeysAside(const RowChoice& choice,
                                                                     const KeyRange& range) const override
    {
        ++asideCounts;
        auto count = stored_->countKeysAside(choice, range);
        if (count)
            count->wait();
        if (!busy)
            return count;
        std::promise<std::optional<qint64>> none;
        none.set_value(std::nullopt);
        return none.get_future();
    }
    std::vector<std::shared_ptr<const void>> fetch(std::span<const RowKey> keys) const override
    {
        ++reads;
        rowsRead += keys.size();
        return stored_->fetch(keys);
    }
    std::optional<qint64> revision() const override { return stored_->revision(); }
    AnyRow blank() const override { return stored_->blank(); }
    void edit(RowKey key, const RowChange& change) override { stored_->edit(key, change); }
    RowKey insert(RowKey before, void* row) override { return stored_->insert(before, row); }
    void remove(RowKey key) override { stored_->remove(key); }

    mutable std::size_t keysRead = 0, reads = 0, rowsRead = 0, keyReads = 0, counts = 0, asideCounts = 0;
    bool busy = false, failing = false;

private:
    std::vector<RowKey> counted(std::vector<RowKey> keys) const
    {
        keysRead += keys.size();
        return keys;
    }

    std::shared_ptr<RowSource> stored_;
};

/// A row that goes or comes far down a long list is found again from the keys around it, not by reading the keys
/// before it.
TEST(RowWindowOfManyKeys, FindsItsPlaceAgainWithoutReadingTheKeysBefore)
{
    test::Company company;
    Books& books = company.books;
    constexpr int lines = 20000;
    appendLines(books, lines);
    test::Workstation other(company);
    struct Case {
        const char* what;
        int from;
        std::function<void(RowList&)> change;
        /// Where the list stands after it.
        int place;
        RecordNumber key;
    };
    const std::vector<Case> cases = {
        {"the last row removed", lines - 1, [](RowList& list) { list.remove(); }, lines - 2, lines - 1},
        {"the current row removed by another station", 15000,
         [&](RowList& list) {
             other.books.hlaknif.remove(15001);
             list.reload();
         },
         15000, 15002},
        {"a row appended that the list does not show", 10000,
         [](RowList& list) { list.append([](void* row) { static_cast<Hlaknif*>(row)->ucet = 60200; }); }, 10000, 10001},
    };
    for (const Case& at : cases) {
        SCOPED_TRACE(at.what);
        auto source = std::make_shared<CountedSource>(rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100)));
        RowList list(source);
        list.moveTo(at.from);
        source->keysRead = 0;
        at.change(list);
        EXPECT_EQ(list.place(), at.place);
        EXPECT_EQ(list.key(), at.key);
        EXPECT_LT(source->keysRead, 3000u);
    }
}

/// A list goes to a key near the keys it holds by reading those on the way; to one far down by counting the keys before
/// it once and reading those around it, and to one that it does not list without counting. The place, the rows around
/// it and the size are those of the whole list.
TEST(RowWindowOfManyKeys, GoesToAKeyAnywhereByOneCountAtMost)
{
    test::Company company;
    Books& books = company.books;
    appendLines(books, 20000);
    // Line 20001 is of another account; 20002 is listed last.
    books.hlaknif.append({.ucet = 60200, .md = -1});
    books.hlaknif.append({.ucet = 31100, .md = 20001});
    struct Case {
        RecordNumber key;
        int place;
        std::size_t keyReads, counts;
    };
    const std::vector<Case> cases = {{1, 0, 0, 0},
                                     {50, 49, 0, 0},
                                     {200, 199, 1, 0},
                                     {10000, 9999, 2, 1},
                                     {20000, 19999, 2, 1},
                                     {20002, 20000, 2, 1},
                                     {20001, RowList::nowhere, 1, 0}};
    for (const Case& at : cases) {
        SCOPED_TRACE(at.key);
        auto source = std::make_shared<CountedSource>(rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100)));
        RowList list(source);
        ASSERT_EQ(list.place(), 0);
        source->keyReads = source->counts = 0;
        EXPECT_EQ(list.moveToKey(at.key), at.place != RowList::nowhere);
        EXPECT_EQ(source->keyReads, at.keyReads);
        EXPECT_EQ(source->counts, at.counts);
        if (at.place == RowList::nowhere) {
            EXPECT_EQ(list.place(), 0);
            continue;
        }
        EXPECT_EQ(list.place(), at.place);
        EXPECT_EQ(list.key(), at.key);
        for (const int place : {at.place - 1, at.place, at.place + 1}) {
            const auto row = list.rowAt(place);
            EXPECT_EQ(row ? static_cast<const Hlaknif*>(row.get())->md : Decimal(-1),
                      place >= 0 && place <= 20000 ? Decimal(place + 1) : Decimal(-1))
                << place;
        }
        EXPECT_EQ(list.size(), 20001);
        EXPECT_EQ(list.place(), at.place);
    }
}

/// A list that goes to the first row of a condition far down counts the keys before it on another thread until it is
/// used next, and then stands where a count taken at once would have put it: the count of its own moment, where it
/// could be taken aside and no station has changed the rows since; else one taken then.
TEST(RowWindowOfManyKeys, GoesToAFirstRowFarDownCountingAside)
{
    test::Company company;
    Books& books = company.books;
    appendLines(books, 20000);
    test::Workstation other(company);
    struct Case {
        const char* what;
        bool busy;
        std::function<void()> meanwhile;
        std::size_t counts;
        /// Where row 15000 stands then.
        int place;
    };
    const std::vector<Case> cases = {
        {"counted aside", false, [] {}, 0, 14999},
        {"the other connection busy", true, [] {}, 1, 14999},
        {"a row above removed by another station", false, [&] { other.books.hlaknif.remove(100); }, 1, 14998},
    };
    for (const Case& at : cases) {
        SCOPED_TRACE(at.what);
        auto source = std::make_shared<CountedSource>(rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100)));
        source->busy = at.busy;
        RowList list(source);
        ASSERT_EQ(list.place(), 0);
        source->counts = 0;
        ASSERT_TRUE(list.moveToFirst((Hlaknif::Md == 15000).condition,
                                     [](const void* row) { return static_cast<const Hlaknif*>(row)->md == 15000; }));
        EXPECT_TRUE(list.isCounting());
        at.meanwhile();
        EXPECT_EQ(list.place(), at.place);
        EXPECT_FALSE(list.isCounting());
        EXPECT_EQ(source->asideCounts, 1u);
        EXPECT_EQ(source->counts, at.counts);
        EXPECT_EQ(list.key(), 15000);
        for (const int place : {at.place - 1, at.place + 1}) {
            const auto row = list.rowAt(place);
            EXPECT_EQ(row ? static_cast<const Hlaknif*>(row.get())->md : Decimal(-1), Decimal(15000 + place - at.place))
                << place;
        }
        EXPECT_EQ(list.size(), at.place + 5001);
    }
    // Where the count then fails, the keys held stand nowhere until the list selects them again: no place shows the
    // row of another. The row of 100 is gone since the last case.
    const auto mdAt = [](int place) { return Decimal(place < 99 ? place + 1 : place + 2); };
    auto source = std::make_shared<CountedSource>(rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100)));
    source->busy = true;
    RowList failed(source);
    ASSERT_TRUE(failed.moveToFirst((Hlaknif::Md == 15000).condition, {}));
    source->failing = true;
    EXPECT_THROW(failed.forgetRows(), std::runtime_error);
    failed.readMore();
    failed.readRows(0, 64);
    for (const int place : {0, 200, 1100, 14998}) {
        const auto row = failed.rowAt(place);
        EXPECT_EQ(row ? static_cast<const Hlaknif*>(row.get())->md : mdAt(place), mdAt(place)) << place;
    }
    source->failing = false;
    EXPECT_EQ(failed.place(), 14998);
    EXPECT_EQ(failed.key(), 15000);
    for (const int place : {0, 14997})
        EXPECT_EQ(static_cast<const Hlaknif*>(failed.rowAt(place).get())->md, mdAt(place)) << place;

    // A list let go of before it is used again waits for its count, which reads the store it outlives.
    RowList dropped(rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100)));
    EXPECT_TRUE(dropped.moveToFirst((Hlaknif::Md == 18000).condition, {}));
}

/// A screen far down is read by one statement wherever it begins, and a list that goes up a row at a time reads the
/// rows above it a block at a time; a row read stays the row at its place. Going there, it reads the keys of a few
/// screens around it, as many as a list that opens at its first row, and no block of keys for paging far on.
TEST(RowWindowOfManyKeys, ReadsTheRowsOfAScreenTogether)
{
    test::Company company;
    Books& books = company.books;
    appendLines(books, 20000);
    auto source = std::make_shared<CountedSource>(rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100)));
    RowList list(source);
    ASSERT_TRUE(list.moveToKey(12346));
    EXPECT_LT(source->keysRead, 600u);
    const auto amountAt = [&](int place) {
        const auto row = list.rowAt(place);
        return row ? static_cast<const Hlaknif*>(row.get())->md : Decimal(-1);
    };
    const auto expectRows = [&](int from, int to) {
        for (int place = from; place < to; ++place)
            EXPECT_EQ(amountAt(place), place + 1) << place;
    };
    expectRows(12340, 12370);
    EXPECT_EQ(source->reads, 1u);
    for (int place = 12339; place >= 12300; --place)
        expectRows(place, place + 30);
    EXPECT_EQ(source->reads, 3u);
    EXPECT_LE(source->rowsRead, 96u);
    // Rows between two blocks read are read as far as the next one; the last rows as far as the keys go.
    expectRows(12300, 12400);
    list.moveTo(19990);
    expectRows(19985, 20000);
    EXPECT_EQ(amountAt(20000), -1);
    EXPECT_EQ(list.size(), 20000);
}

/// A grid reads the rows of the screen it measures and paints together: a screen longer than a block by one statement,
/// a screen that grows or scrolls on by a few rows by one for those rows alone, and one that goes up by as many rows
/// above as it shows.
TEST(RowWindowOfManyKeys, ReadsWhatTheScreenAddsAndNoMore)
{
    test::Company company;
    Books& books = company.books;
    appendLines(books, 20000);
    auto source = std::make_shared<CountedSource>(rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100)));
    RowList list(source);
    ASSERT_TRUE(list.moveToKey(12001));
    const auto expectRows = [&](int from, int to) {
        for (int place = from; place < to; ++place) {
            const auto row = list.rowAt(place);
            EXPECT_EQ(row ? static_cast<const Hlaknif*>(row.get())->md : Decimal(-1), place + 1) << place;
        }
    };
    struct Step {
        int from, to;
        std::size_t reads, rowsRead;
    };
    // A screen of 45 rows at once; one laid out short first, then grown; scrolled on by one row; paged on by more
    // than a block; one row up; and the last rows, where the keys end before the screen does.
    const std::vector<Step> steps = {{12000, 12045, 1, 45}, {12000, 12045, 0, 0},  {12045, 12046, 1, 1},
                                     {12046, 12100, 1, 54}, {11999, 12040, 1, 41}, {19990, 20040, 1, 32}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.from);
        source->reads = source->rowsRead = 0;
        list.readRows(step.from, step.to);
        EXPECT_EQ(source->reads, step.reads);
        EXPECT_EQ(source->rowsRead, step.rowsRead);
        expectRows(step.from, std::min(step.to, 20000));
        EXPECT_EQ(source->reads, step.reads);
    }
    RowList fresh(source);
    ASSERT_TRUE(fresh.moveToKey(5001));
    source->reads = source->rowsRead = 0;
    fresh.readRows(5000, 5023);
    fresh.readRows(5000, 5034);
    EXPECT_EQ(source->reads, 2u);
    EXPECT_EQ(source->rowsRead, 34u);
    EXPECT_EQ(list.size(), 20000);
}

/// A search for an amount, a period or another value that matches only when equal asks the store for the next match,
/// both from the start and on from the current row, instead of reading every row on the way to it.
TEST(RowWindowOfManyKeys, SearchesForAnEqualValueWithoutReadingTheRowsBefore)
{
    test::Company company;
    Books& books = company.books;
    appendLines(books, 20000);
    test::User user(company);
    auto source = std::make_shared<CountedSource>(rowSource(books.hlaknif.where(Hlaknif::Ucet == 31100)));
    const Grid<Hlaknif> grid(source, {{"Účet", Hlaknif::Ucet}, {"Má dáti", Hlaknif::Md}});
    user.start([&] {
        Form form(books, "Deník");
        form.row(grid);
        form.run();
    });
    const test::GridUser lines(user);
    lines.click(0, "Má dáti");
    source->rowsRead = 0;
    user.press(Qt::Key_F3).enter("15000").click("od začátku");
    EXPECT_EQ(lines.currentRow(), 14999);
    // Sought on from the current row, it is not found again.
    user.press(Qt::Key_F3).click("další");
    EXPECT_EQ(lines.currentRow(), 14999);
    EXPECT_EQ(user.takeNotices().last(), "Nenašel jsem");
    EXPECT_LT(source->rowsRead, 500u);
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::ui
