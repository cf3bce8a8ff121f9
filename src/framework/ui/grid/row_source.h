#pragma once

#include "framework/store/table.h"

#include <future>

// The lists of the user interface know their rows only by address, so that they are compiled once for all kinds of row.
namespace obrix::ui {

/// Names a row of a list: its record number, or its place in a vector, from 1. 0 is no row.
using RowKey = RecordNumber;
using AnyRow = std::shared_ptr<void>;
using RowTest = std::function<bool(const void*)>;
using RowValue = std::function<Value(const void*)>;
using RowChange = std::function<void(void*)>;

/// A function of a typed row as a function of its address. An empty one stays empty.
template <class Result, class Row, class... More>
auto untyped(std::function<Result(Row&, More...)> typed)
{
    using Address = std::conditional_t<std::is_const_v<Row>, const void*, void*>;
    std::function<Result(Address, More...)> result;
    if (typed)
        result = [typed = std::move(typed)](Address row, More... more) {
            return typed(*static_cast<Row*>(row), more...);
        };
    return result;
}

/// Something that every row has: a field, a member, or what a function computes from the row.
struct RowField {
    template <class Row, class Base, class T>
    static RowField of(Column<Base, T> column)
    {
        RowField result = of<Row>(column.member);
        result.field = column.field();
        return result;
    }

    template <class Row, class Source>
    static RowField of(Source source)
    {
        using T = std::remove_cvref_t<std::invoke_result_t<Source, const Row&>>;
        RowField result{Field::of<T>({}), [source](const void* row) {
                            return Value(std::invoke(source, *static_cast<const Row*>(row)));
                        }};
        if constexpr (std::is_member_object_pointer_v<Source>) {
            result.set = [source](void* row, const Value& value) { static_cast<Row*>(row)->*source = value.to<T>(); };
            if constexpr (DeclaredRow<Row>) {
                const Row row{};
                if (const int index = Row::structure().fieldAt(&row, &(row.*source)); index >= 0)
                    result.field = Row::structure().fields()[index];
            }
        }
        return result;
    }

    /// The order in which the rows were written, which a stored list reads from its keys alone.
    template <class Row>
    static RowField recordOrder()
    {
        RowField result = of<Row>([](const Row& row) { return static_cast<qint64>(row.recno); });
        result.isRecordOrder = true;
        return result;
    }

    /// A field of the row's table, which the store can select and sort by.
    bool isDeclared() const { return !field.name.isEmpty(); }

    Field field;
    RowValue get;
    bool isRecordOrder = false;
    /// Empty for what is computed.
    std::function<void(void*, const Value&)> set;
};

/// Which rows of its source a list shows, and in what order.
struct RowChoice {
    RowTest test;
    /// The same test in the store's terms, where it can be put so.
    std::optional<Condition> condition;
    /// Without one the rows keep the order of the source.
    std::optional<RowField> order;
    bool descending = false;
};

/// Where the rows of a list are kept.
class RowSource {
public:
    virtual ~RowSource() = default;

    /// Which keys to read of a choice in the order of record numbers.
    struct KeyRange {
        /// 0 from the first.
        RowKey after = 0;
        std::optional<int> count;
        /// None beyond this one.
        std::optional<RowKey> through;
        /// None from this one on.
        std::optional<RowKey> before;
        /// The last `count` keys of the range instead of the first; they still come in record order.
        bool last = false;
    };

    virtual std::vector<RowKey> select(const RowChoice& choice) const = 0;
    /// The keys of the choice in that range, where the choice keeps the order of record numbers and the store can test
    /// it; else nothing, and select() must read them all.
    virtual std::optional<std::vector<RowKey>> selectAfter(const RowChoice&, const KeyRange&) const
    {
        return std::nullopt;
    }
    /// How many keys of the choice lie in that range, where selectAfter() can read them, and the source can count
    /// them without reading them; else nothing. A list far down a long one counts the keys before it instead of
    /// holding them, and reads keys before its first one only from sources that count.
    virtual std::optional<qint64> countKeys(const RowChoice&, const KeyRange&) const { return std::nullopt; }
    /// countKeys(), taken on another thread while this one goes on, where the source counts so: as of its own moment,
    /// and none where it could not be taken there after all. Nothing where the source cannot count.
    virtual std::optional<std::future<std::optional<qint64>>> countKeysAside(const RowChoice&, const KeyRange&) const
    {
        return std::nullopt;
    }
    /// How many keys a list reads at a time where it reads them in part, when a block of the usual size costs this
    /// source more than a moment.
    virtual std::optional<int> keysPerRead() const { return std::nullopt; }
    /// One row for each key, null where it is gone. They are good only until the source changes.
    virtual std::vector<std::shared_ptr<const void>> fetch(std::span<const RowKey> keys) const = 0;
    /// The number of rows, where they are in memory.
    virtual std::optional<qint64> sizeInMemory() const { return std::nullopt; }
    /// The field as the source lays it out, where that bounds what the rows hold; else nothing. A table of an older
    /// year may lay a field out wider than it is declared now, and rows in memory are bounded by no layout.
    virtual std::optional<Field> layoutOf(const Field&) const { return std::nullopt; }

    /// Differs whenever the rows may have changed; no value when the source cannot tell.
    virtual std::optional<qint64> revision() const { return std::nullopt; }

    virtual AnyRow blank() const = 0;
    /// No transaction is open while `change` runs, so it may ask the user. When it throws, the row stays as it was.
    virtual void edit(RowKey key, const RowChange& change) = 0;
    /// Appends when `before` is 0.
    virtual RowKey insert(RowKey before, void* row) = 0;
    virtual void remove(RowKey key) = 0;

protected:
    using Visitor = std::function<void(RowKey, const void*)>;
    /// Tests and sorts the rows that `scan` shows to its visitor.
    static std::vector<RowKey> selectByScan(const RowChoice& choice, const std::function<void(const Visitor&)>& scan);
};

/// How to make and copy one kind of row.
struct RowType {
    template <class Row>
    static RowType of()
    {
        return {[] { return AnyRow(new Row{}); },
                [](void* to, const void* from) { *static_cast<Row*>(to) = *static_cast<const Row*>(from); }};
    }

    AnyRow copy(const void* row) const;

    AnyRow (*make)();
    void (*assign)(void* to, const void* from);
};

/// A vector of any kind of row.
struct AnyVector {
    template <class Row>
    static AnyVector of(std::vector<Row>& rows)
    {
        return {[&rows] { return std::ssize(rows); }, [&rows](qint64 at) -> void* { return &rows[at]; },
                [&rows](qint64 at) { rows.emplace(rows.begin() + at); },
                [&rows](qint64 at) { rows.erase(rows.begin() + at); }};
    }

    std::function<qint64()> size;
    std::function<void*(qint64)> at;
    std::function<void(qint64)> insertBlank, erase;
};

std::shared_ptr<RowSource> storedRows(const AnyTable& table, const Selection& selection, const Structure& structure,
                                      RowType type);
std::shared_ptr<RowSource> memoryRows(AnyVector rows, RowType type);

template <class Row>
std::shared_ptr<RowSource> rowSource(const Query<Row>& query)
{
    return storedRows(query.table(), query.selection(), Row::structure(), RowType::of<Row>());
}

template <class Row>
std::shared_ptr<RowSource> rowSource(std::vector<Row>& rows)
{
    return memoryRows(AnyVector::of(rows), RowType::of<Row>());
}

} // namespace obrix::ui
