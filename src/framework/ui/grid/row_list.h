#pragma once

#include "framework/ui/grid/row_source.h"

#include <map>

namespace obrix::ui {

/// The keys of the rows that a list shows, and the place of the current one. It holds no more rows than a few screens
/// take, and no statement stays open between its calls. Where the source can read its keys in record order from a
/// given one on, they are read so a block at a time, as far as the list is looked at: a long list opens as quickly as
/// a short one. Where the source can also count them, the list holds only a window of keys around the rows looked at,
/// and the number of those before it: a list that goes to a row far down, or to its end, counts the keys on the way
/// instead of reading them, and reads those before its window again as it goes back up.
class RowList {
public:
    /// The place when there is no current row.
    static constexpr int nowhere = -1;

    explicit RowList(std::shared_ptr<RowSource> source) : source_(std::move(source)) {}

    /// Starts at the first row of the new source.
    void setSource(std::shared_ptr<RowSource> source);
    const RowSource& source() const { return *source_; }
    const RowChoice& choice() const { return choice_; }
    /// The current row stays current when it is still listed; else the first one is.
    void choose(RowChoice choice);
    /// Selects the rows again. When the current row is gone, the one that took its place is current.
    void reload();
    /// Lets the rows be read anew, but keeps them where they stand. Rows read since the source last changed are as
    /// they are stored, and stay.
    void forgetRows();

    /// Grows whenever a key may have come to mean another row.
    int generation() const { return generation_; }
    /// Grows whenever a row at a place may have come to be another row, or the same one as stored now: whenever the
    /// list lets go of its rows because the source or its choice has changed.
    int readings() const { return readings_; }
    /// Counts all keys, or reads them where the source cannot count.
    int size();
    /// The number of rows known so far, read or counted; all of them once isWhole().
    int sizeRead();
    /// The number of rows known after reading at least as far as that place.
    int sizeReaching(int place);
    bool isWhole() const { return whole_ || total_.has_value(); }
    /// Whether the list has gone down to a row by moveToFirst(), at least a few screens below its first row, and the
    /// keys before it are still being counted until the list is next used.
    bool isCounting() const { return counting_.has_value(); }
    /// Reads another block of keys.
    void readMore();
    int place();
    RowKey key();
    /// Null when there is none. For showing: it may be as old as the last forgetRows().
    std::shared_ptr<const void> rowAt(int place);
    /// Reads the rows of the places from `first` to before `end` that are not held yet, each run of them by one
    /// statement, as a grid does for the screen that it measures and paints next, which may take more than a block.
    void readRows(int first, int end);
    /// As it is stored now.
    std::shared_ptr<const void> current();

    /// A place outside the list leaves no row current.
    void moveTo(int place);
    /// False, and no move, when that row is not listed.
    bool moveToKey(RowKey key);
    /// The first place from `from` on, going by `step`, whose row passes the test.
    int find(const RowTest& test, int from = 0, int step = 1);
    /// The first place from `from` on whose row meets the condition, which `test` is in memory.
    int findFirst(const Condition& condition, const RowTest& test, int from = 0);
    /// Goes to the first row that meets the condition, which `test` is in memory; false, and no move, when none does.
    /// Where that row lies far down, the keys before it are counted on another thread until the list is used next, so
    /// that a form can build its widgets meanwhile.
    bool moveToFirst(const Condition& condition, const RowTest& test);
    void forEach(const std::function<void(const void*)>& visit);

    /// Does nothing without a current row.
    void edit(const RowChange& change);
    /// The new row becomes current. Without a current row insertBefore() appends.
    void append(const RowChange& prepare) { insert(0, prepare); }
    void insertBefore(const RowChange& prepare) { insert(key(), prepare); }
    void remove();

    /// The rows or the place have changed.
    std::function<void()> changed;

private:
    struct Block {
        /// The place of its first row.
        int first = 0;
        std::vector<std::shared_ptr<const void>> rows;

        int end() const { return first + static_cast<int>(rows.size()); }
    };

    void ensureLoaded();
    /// Takes in the count of the keys before those held, where it is still being taken.
    void settle();
    int firstPlace(const Condition& condition, const RowTest& test, int from);
    void letGoOfRows()
    {
        cache_.clear();
        ++readings_;
    }
    /// Where the current row is gone, the first one listed after `following` takes its place, if there is one.
    void select(int placeWhenGone, RowKey following = 0);
    void readKeys();
    void readAll();
    /// Reads the keys up to that one, where it would be listed.
    void readThrough(RowKey key);
    /// Reads a block of keys before those held.
    void readBack();
    /// Holds the keys from the one at that place on, counting those before it, and those above it, unless they are
    /// given. False when it is not listed.
    bool jumpTo(RowKey key, std::optional<std::vector<RowKey>> above = std::nullopt);
    void jumpToEnd();
    /// Holds the key at that place, reading or counting what it takes. False past the end.
    bool reach(int place);
    /// Lets go of the keys farthest from that place when too many are held.
    void trim(int place);
    /// Reads as many rows as that from the place on, or from above it where the next block read or the keys held end
    /// sooner; they stay after the last block read before them.
    const Block& readBlock(int place, int rows);
    /// Null where no block read holds the row of that place.
    const Block* blockHolding(int place) const;
    /// 0 past the end.
    RowKey keyAt(int place);
    int end() const { return offset_ + static_cast<int>(keys_.size()); }
    int sizeKnown() const { return total_ ? *total_ : std::max(known_, end()); }
    int block() const;
    /// How many keys a list reads where it starts: at its first row, or at one far down.
    int firstRead() const;
    /// Whether the source counts the keys of the choice, and so can read those before the ones held.
    bool counts();
    void addKeys(const std::vector<RowKey>& keys);
    int locate(RowKey key);
    void insert(RowKey before, const RowChange& prepare);
    int placeOf(RowKey key) const;
    void announce() const;

    std::shared_ptr<RowSource> source_;
    RowChoice choice_;
    /// The keys held: those from the place offset_ on.
    std::vector<RowKey> keys_;
    int offset_ = 0;
    int place_ = nowhere;
    RowKey key_ = 0;
    bool loaded_ = false;
    /// Whether keys_ reaches the last key of the choice.
    bool whole_ = true;
    /// The number of all keys, once they are counted.
    std::optional<int> total_;
    /// How many keys are known to be there: as many as the end of those held was ever. Held keys may move up, but the
    /// rows shown stay.
    int known_ = 0;
    std::optional<bool> counts_;
    /// Whether the source reads the keys of the choice in part.
    bool inPart_ = false;
    int generation_ = 0;
    int readings_ = 0;
    std::optional<qint64> sizeInMemory_, revision_;
    /// Rows read, by the place of the first row of each block; the blocks do not overlap.
    std::map<int, Block> cache_;
    /// The count of the keys before `key`, while another thread takes it. Until it is in, the places of the keys held
    /// are as if `above` keys came before `key`: offset_ and place_ leave the count out, and no row is read nor total_
    /// known.
    struct Counting {
        std::future<std::optional<qint64>> before;
        RowKey key = 0;
        int above = 0;
    };
    std::optional<Counting> counting_;
    /// Whether a jump may count the keys before its row aside.
    bool countsAside_ = false;
};

} // namespace obrix::ui
