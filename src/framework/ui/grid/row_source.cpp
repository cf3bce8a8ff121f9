/*
 * Supplies rows to a list from two kinds of source, a table in the store and a vector in memory,
 * each hidden behind RowSource and made by a factory function at the end. Both turn a choice into
 * a list of keys first, and keys into rows later. The stored source leaves filtering and sorting
 * to the store where it can; whatever the store cannot do goes through selectByScan(), which tests
 * and sorts row by row and which the vector always uses. Edits of stored rows are made on a copy
 * and written in a transaction, while those in memory change the element itself and are undone
 * when the change throws.
 */
#include "framework/ui/grid/row_source.h"

#include "framework/ui/form.h"

#include <algorithm>

namespace obrix::ui {
namespace {

class StoredRows : public RowSource, private AnyTable {
public:
    StoredRows(const AnyTable& table, Selection selection, const Structure& structure, RowType type)
        : AnyTable(table), selection_(std::move(selection)), structure_(structure), type_(type)
    {}

    // `rest` holds what the store cannot take over. Each part of the choice that moves into the
    // selection is cleared from it, or it would be applied a second time in memory.
    std::vector<RowKey> select(const RowChoice& choice) const override
    {
        Selection selection = selection_;
        RowChoice rest = choice;
        if (choice.condition) {
            selection.condition = selection.condition && *choice.condition;
            rest.test = {};
        }
        if (choice.order && choice.order->isRecordOrder && selection.order.empty() && !selection.reversed) {
            rest.order.reset();
        } else if (choice.order && choice.order->isDeclared()) {
            // The chosen field goes in front, so the order that the selection already had only
            // decides between rows with equal values in that field.
            selection.order.insert(selection.order.begin(), {choice.order->field.name});
            rest.order.reset();
        }
        // One leftover is enough to read whole rows instead of record numbers. `rest` still
        // carries the descending flag, and selectByScan() does the reversing on this path.
        if (rest.test || rest.order)
            return selectByScan(rest, [&](const Visitor& visit) { scan(selection, visit); });
        selection.reversed = choice.descending;
        return recordNumbers(selection);
    }

    std::optional<std::vector<RowKey>> selectAfter(const RowChoice& choice, const KeyRange& range) const override
    {
        auto selection = rangeSelection(choice, range);
        if (!selection)
            return std::nullopt;
        selection->limit = range.count;
        // To get the last keys of a range, they are read backwards up to the limit and then turned
        // round. With keys 1 to 10 and a count of 3, the store gives 10, 9, 8 and the caller gets
        // 8, 9, 10.
        selection->reversed = range.last;
        std::vector<RowKey> keys = recordNumbers(*selection);
        if (range.last)
            std::ranges::reverse(keys);
        return keys;
    }

    // Only the bounds of the range matter here; its `count` and `last` play no part.
    std::optional<qint64> countKeys(const RowChoice& choice, const KeyRange& range) const override
    {
        const auto selection = rangeSelection(choice, range);
        return selection ? std::optional(count(*selection)) : std::nullopt;
    }

    // The outer optional is empty at once when the range cannot be put to the store, so the caller
    // learns that without waiting for a future.
    std::optional<std::future<std::optional<qint64>>> countKeysAside(const RowChoice& choice,
                                                                     const KeyRange& range) const override
    {
        const auto selection = rangeSelection(choice, range);
        return selection ? std::optional(countAside(*selection)) : std::nullopt;
    }

    // The result has one entry for each key, in the order asked for, and null where no row was
    // found. Deleted rows are read too, so a key selected before its row was marked as deleted
    // still gets that row.
    std::vector<std::shared_ptr<const void>> fetch(std::span<const RowKey> keys) const override
    {
        // One statement for all of them, read straight into their rows; the store gives them in record order.
        std::vector<std::pair<RowKey, std::size_t>> wanted;
        for (std::size_t at = 0; at < keys.size(); ++at)
            wanted.emplace_back(keys[at], at);
        std::ranges::sort(wanted);
        std::vector<std::shared_ptr<const void>> rows(keys.size());
        if (keys.empty())
            return rows;
        AnyRow row;
        auto next = wanted.begin();
        read(
            structure_, {.condition = Condition::recordNumbers(keys), .withDeleted = true},
            [&] {
                // Each record needs a row of its own, since the result goes on sharing it after
                // the next one is read.
                row = type_.make();
                return row.get();
            },
            [&] {
                const RowKey key = structure_.recno(row.get());
                // Both sides are in record order, so one pass matches them. For keys 7, 3, 7,
                // `wanted` is (3, 1), (7, 0), (7, 2). If record 3 is gone, record 7 arrives first:
                // the loop steps over (3, 1), whose entry stays null, and puts the same row in
                // entries 0 and 2.
                for (; next != wanted.end() && next->first <= key; ++next)
                    if (next->first == key)
                        rows[next->second] = row;
            });
        return rows;
    }

    std::optional<qint64> revision() const override { return AnyTable::revision(); }
    AnyRow blank() const override { return type_.make(); }

    std::optional<Field> layoutOf(const Field& declared) const override
    {
        // A field that the table lacks leaves its member blank.
        const int stored = indexOf(fields(), declared.name);
        return stored < 0 ? declared : fields()[stored];
    }

    // The change runs before the transaction begins, so none stays open while the user decides.
    // writeChanges() gets the row as it was before and after the change.
    void edit(RowKey key, const RowChange& change) override
    {
        const AnyRow old = type_.make();
        structure_.recno(old.get()) = key;
        reread(structure_, old.get());
        const AnyRow row = type_.copy(old.get());
        change(row.get());
        if (!differ(old.get(), row.get()))
            return;
        // The user may have taken a while over the change: what is stored now decides whether it still applies.
        transaction([&] {
            const AnyRow stored = type_.make();
            structure_.recno(stored.get()) = key;
            reread(structure_, stored.get());
            if (structure_.deleted(stored.get()) && !selection_.withDeleted)
                Form::deletedMeanwhile();
            writeChanges(structure_, old.get(), row.get());
        });
    }

    RowKey insert(RowKey before, void* row) override
    {
        AnyTable::insert(structure_, row, before ? std::optional(before) : std::nullopt);
        return structure_.recno(row);
    }

    void remove(RowKey key) override { AnyTable::remove(key); }

private:
    /// No value where the choice does not keep the order of record numbers, or the store cannot test it.
    std::optional<Selection> rangeSelection(const RowChoice& choice, const KeyRange& range) const
    {
        // Bounds on record numbers cut out an unbroken piece of the list only when the list itself
        // runs in that order.
        const bool inRecordOrder = selection_.order.empty() && !selection_.reversed && !choice.order;
        // A selection with a limit of its own is refused, as selectAfter() would overwrite that
        // limit. A test without a condition exists only in memory, so the store could neither
        // count nor limit by it.
        if (!inRecordOrder || selection_.limit || (choice.test && !choice.condition))
            return std::nullopt;
        using enum Condition::Test;
        Selection selection = selection_;
        if (choice.condition)
            selection.condition = selection.condition && *choice.condition;
        // Here 0 means no lower bound, whereas the two upper bounds are optional. After 20 and
        // through 30 leaves 21 to 30; after 20 and before 30 ends at 29.
        if (range.after)
            selection.condition = selection.condition && Condition::recordNumber(Greater, range.after);
        if (range.through)
            selection.condition = selection.condition && Condition::recordNumber(LessOrEqual, *range.through);
        if (range.before)
            selection.condition = selection.condition && Condition::recordNumber(Less, *range.before);
        return selection;
    }

    // One row serves the whole scan, so a visitor must take what it needs from it and not keep the
    // pointer.
    void scan(const Selection& selection, const Visitor& visit) const
    {
        const AnyRow row = type_.make(), empty = type_.make();
        const auto next = [&] {
            // Blanks the row before each record, so that a member that the read does not fill
            // cannot keep the value of the record before.
            type_.assign(row.get(), empty.get());
            return row.get();
        };
        read(structure_, selection, next, [&] { visit(structure_.recno(row.get()), row.get()); });
    }

    /// Merely passing through a row must not need the right to write it, nor its lock.
    bool differ(const void* a, const void* b) const
    {
        for (int field = 0; field < std::ssize(structure_.fields()); ++field)
            if (structure_.get(a, field) != structure_.get(b, field))
                return true;
        // Setting or clearing only the deleted mark counts as a change too.
        return structure_.deleted(a) != structure_.deleted(b);
    }

    Selection selection_;
    // Held by reference: the structure must outlive this source.
    const Structure& structure_;
    RowType type_;
};

// A key is the place in the vector plus one, which leaves 0 free to mean no row. Inserting or
// removing shifts the keys of all later rows: once key 3 is removed, the former row 4 answers to
// 3, so keys selected earlier no longer fit.
class MemoryRows : public RowSource {
public:
    MemoryRows(AnyVector rows, RowType type) : rows_(std::move(rows)), type_(type) {}

    std::vector<RowKey> select(const RowChoice& choice) const override
    {
        return selectByScan(choice, [&](const Visitor& visit) {
            for (qint64 at = 0, size = rows_.size(); at < size; ++at)
                visit(at + 1, rows_.at(at));
        });
    }

    std::vector<std::shared_ptr<const void>> fetch(std::span<const RowKey> keys) const override
    {
        std::vector<std::shared_ptr<const void>> rows;
        // These pointers own nothing and point at the elements themselves, so they last only as
        // long as the element stays where it is. A key out of range gives null.
        for (const RowKey key : keys)
            rows.emplace_back(AnyRow(), has(key) ? rows_.at(key - 1) : nullptr);
        return rows;
    }

    std::optional<qint64> sizeInMemory() const override { return rows_.size(); }
    AnyRow blank() const override { return type_.make(); }

    void edit(RowKey key, const RowChange& change) override
    {
        if (!has(key))
            return;
        const AnyRow old = type_.copy(rows_.at(key - 1));
        try {
            change(rows_.at(key - 1));
        } catch (...) {
            // The change may itself have altered the vector, so the key is checked and the element
            // looked up again before the old contents are put back.
            if (has(key))
                type_.assign(rows_.at(key - 1), old.get());
            throw;
        }
    }

    RowKey insert(RowKey before, void* row) override
    {
        // Key 0, or one past the end, appends. Before key 3 the new row lands at index 2 and gets
        // key 3, and the old row 3 becomes 4.
        const qint64 at = has(before) ? before - 1 : rows_.size();
        rows_.insertBlank(at);
        type_.assign(rows_.at(at), row);
        return at + 1;
    }

    void remove(RowKey key) override
    {
        if (has(key))
            rows_.erase(key - 1);
    }

private:
    bool has(RowKey key) const { return key >= 1 && key <= rows_.size(); }

    AnyVector rows_;
    RowType type_;
};

} // namespace

// Only the test is applied here, not the condition of the choice, so a caller that has no store to
// filter by relies on the test alone.
std::vector<RowKey> RowSource::selectByScan(const RowChoice& choice, const std::function<void(const Visitor&)>& scan)
{
    std::vector<RowKey> keys;
    std::vector<std::pair<Value, RowKey>> sorted;
    scan([&](RowKey key, const void* row) {
        if (choice.test && !choice.test(row))
            return;
        if (choice.order)
            sorted.emplace_back(choice.order->get(row), key);
        else
            keys.push_back(key);
    });
    // Only values are compared, and a stable sort keeps rows with equal values in the order they
    // were scanned.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [value, key] : sorted)
        keys.push_back(key);
    // This reverses ties as well: values B, A, A under keys 1, 2, 3 give 2, 3, 1 ascending and 1,
    // 3, 2 descending.
    if (choice.descending)
        std::reverse(keys.begin(), keys.end());
    return keys;
}

AnyRow RowType::copy(const void* row) const
{
    AnyRow result = make();
    assign(result.get(), row);
    return result;
}

std::shared_ptr<RowSource> storedRows(const AnyTable& table, const Selection& selection, const Structure& structure,
                                      RowType type)
{
    return std::make_shared<StoredRows>(table, selection, structure, type);
}

std::shared_ptr<RowSource> memoryRows(AnyVector rows, RowType type)
{
    return std::make_shared<MemoryRows>(std::move(rows), type);
}

} // namespace obrix::ui
