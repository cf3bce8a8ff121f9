#pragma once

#include "framework/ui/grid/row_source.h"

#include <map>

namespace obrix::ui {

/// The keys of the rows that a list shows, and the place of the current one. It holds no more rows than a few screens
/// take, and no statement stays open between its calls. Where the source can read its keys in record order from a
/// given one on, they are read so a block at a time, as far as the list is looked at: a long list opens as quickly as
/// a short one. Finding the place of a row reads the keys up to it; whatever needs them all, such as its size or its
/// last row, reads the rest.
class RowList {
public:
    /// The place when there is no current row.
    static constexpr int nowhere = -1;

    explicit RowList(std::shared_ptr<RowSource> source) : source_(std::move(source)) {}

    /// Starts at the first row of the new source.
    void setSource(std::shared_ptr<RowSource> source);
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
    /// Reads all keys.
    int size();
    /// The number of rows read so far; all of them once isWhole().
    int sizeRead();
    /// The number of rows read after reading at least as far as that place.
    int sizeReaching(int place);
    bool isWhole() const { return whole_; }
    /// Reads another block of keys.
    void readMore();
    int place();
    RowKey key();
    /// Null when there is none. For showing: it may be as old as the last forgetRows().
    std::shared_ptr<const void> rowAt(int place);
    /// As it is stored now.
    std::shared_ptr<const void> current();

    /// A place outside the list leaves no row current.
    void moveTo(int place);
    /// False, and no move, when that row is not listed.
    bool moveToKey(RowKey key);
    /// The first place from `from` on, going by `step`, whose row passes the test.
    int find(const RowTest& test, int from = 0, int step = 1);
    /// The first place whose row meets the condition, which `test` is in memory.
    int findFirst(const Condition& condition, const RowTest& test);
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
    void ensureLoaded();
    void select(int placeWhenGone);
    void readKeys();
    void readAll();
    /// Reads the keys up to that one, where it would be listed.
    void readThrough(RowKey key);
    void addKeys(const std::vector<RowKey>& keys);
    int locate(RowKey key);
    void insert(RowKey before, const RowChange& prepare);
    int placeOf(RowKey key) const;
    void announce() const;

    std::shared_ptr<RowSource> source_;
    RowChoice choice_;
    std::vector<RowKey> keys_;
    int place_ = nowhere;
    bool loaded_ = false;
    /// Whether keys_ holds every key of the choice.
    bool whole_ = true;
    int generation_ = 0;
    std::optional<qint64> sizeInMemory_, revision_;
    std::map<int, std::vector<std::shared_ptr<const void>>> cache_;
};

} // namespace obrix::ui
