#pragma once

#include "framework/store/any_table.h"

namespace obrix::inline store {

template <class Row>
class Query;

/// A table of typed rows. Rows are plain values: changing one changes nothing stored until it is written.
template <class Row>
class Table : public AnyTable {
public:
    explicit Table(AnyTable table) : AnyTable(std::move(table)) {}

    /// The rows that are not deleted, in record order.
    Query<Row> all() const { return Query<Row>(*this); }
    Query<Row> where(const Where<Row>& condition) const { return all().where(condition); }
    std::vector<Row> rows() const { return all().rows(); }
    /// The first row for which the condition holds.
    std::optional<Row> find(const Where<Row>& condition) const { return where(condition).first(); }
    /// The record of a settings table; a blank row when there is none.
    Row row() const { return all().first().value_or(Row{}); }

    /// The row of that number, deleted or not.
    Row read(RecordNumber recno) const
    {
        Row row{.recno = recno};
        reread(Row::structure(), &row);
        return row;
    }

    /// These give the row as it was stored.
    Row append(Row row)
    {
        insert(Row::structure(), &row, std::nullopt);
        return row;
    }
    /// Appends the rows in their order, and leaves in each what was stored, as append() does.
    void appendAll(std::span<Row> rows)
    {
        insertAll(Row::structure(), rows.size(), [rows](std::size_t i) -> void* { return &rows[i]; });
    }
    Row insertBefore(RecordNumber recno, Row row)
    {
        insert(Row::structure(), &row, recno);
        return row;
    }

    /// Reads the row again, lets `change` work on it and writes the fields that changed, in one transaction.
    Row edit(RecordNumber recno, const std::function<void(Row&)>& change)
    {
        Row row;
        transaction([&] {
            const Row old = row = read(recno);
            change(row);
            writeChanges(Row::structure(), &old, &row);
        });
        return row;
    }
    Row edit(const Row& row, const std::function<void(Row&)>& change) { return edit(row.recno, change); }
    /// As edit(), for a change that a person made to the row as he saw it: where another station has deleted the row
    /// since, refuses it and writes nothing.
    Row editExisting(RecordNumber recno, const std::function<void(Row&)>& change)
    {
        return edit(recno, [&](Row& stored) {
            if (stored.deleted)
                refuseDeletedMeanwhile();
            change(stored);
        });
    }
    Row editExisting(const Row& row, const std::function<void(Row&)>& change)
    {
        return editExisting(row.recno, change);
    }
    /// Edits the record of a settings table, and adds it when there is none.
    Row edit(const std::function<void(Row&)>& change)
    {
        Row settings;
        transaction([&] {
            const auto stored = all().first();
            settings = edit(stored ? *stored : append({}), change);
        });
        return settings;
    }

    /// Writes the fields in which `changed` differs from `old`, and no others.
    Row update(const Row& old, Row changed)
    {
        writeChanges(Row::structure(), &old, &changed);
        return changed;
    }

    using AnyTable::remove;
    void remove(const Row& row) { remove(row.recno); }

    /// Takes the record lock, then reads the row again.
    Lock lock(Row& row)
    {
        Lock held = lockRecord(row.recno);
        row = read(row.recno);
        return held;
    }

private:
    friend class Query<Row>;
};

/// A selection from a table. Nothing is read until a result is asked for.
template <class Row>
class Query {
public:
    explicit Query(Table<Row> table) : table_(std::move(table)) {}

    Query where(const Where<Row>& more) const
    {
        Query query = *this;
        query.selection_.condition = selection_.condition && more.condition;
        return query;
    }
    template <class... T>
    Query orderBy(Column<Row, T>... columns) const
    {
        Query query = *this;
        (query.selection_.order.push_back({columns.field().name}), ...);
        return query;
    }
    template <class T>
    Query orderByDescending(Column<Row, T> column) const
    {
        Query query = *this;
        query.selection_.order.push_back({column.field().name, true});
        return query;
    }
    Query withDeleted() const
    {
        Query query = *this;
        query.selection_.withDeleted = true;
        return query;
    }

    std::vector<Row> rows() const
    {
        std::vector<Row> rows;
        table_.AnyTable::read(Row::structure(), selection_, [&] { return &rows.emplace_back(); });
        return rows;
    }
    /// The rows as `Part`, a row declared with some of this table's fields, whose other fields are not read: a long
    /// list of a wide table is read the faster.
    template <class Part>
    std::vector<Part> rowsAs() const
    {
        std::vector<Part> rows;
        table_.AnyTable::read(Part::structure(), selection_, [&] { return &rows.emplace_back(); });
        return rows;
    }
    /// For selections too large to hold. `visit` must neither write to this table nor wait for the user. A loop that
    /// writes to other tables belongs in a transaction: begun in the middle of a read, one cannot wait for its turn.
    void forEach(const std::function<void(const Row&)>& visit) const
    {
        Row row;
        table_.AnyTable::read(
            Row::structure(), selection_, [&] { return &(row = {}); }, [&] { visit(row); });
    }
    /// forEach() with the rows as `Part`, as rowsAs() reads them.
    template <class Part>
    void forEachAs(const std::function<void(const Part&)>& visit) const
    {
        Part row;
        table_.AnyTable::read(
            Part::structure(), selection_, [&] { return &(row = {}); }, [&] { visit(row); });
    }
    std::optional<Row> first() const { return end(false); }
    std::optional<Row> last() const { return end(true); }
    bool exists() const { return table_.hasRows(selection_); }
    qint64 count() const { return table_.count(selection_); }
    std::vector<RecordNumber> recordNumbers() const { return table_.recordNumbers(selection_); }

    template <class T>
    Decimal sum(Column<Row, T> column) const
    {
        return table_.sum(selection_, column.field());
    }
    /// No value when nothing is selected.
    template <class T>
    std::optional<T> max(Column<Row, T> column) const
    {
        const auto row = orderedOnlyBy(column).last();
        return row ? std::optional(column(*row)) : std::nullopt;
    }
    template <class T>
    std::optional<T> min(Column<Row, T> column) const
    {
        const auto row = orderedOnlyBy(column).first();
        return row ? std::optional(column(*row)) : std::nullopt;
    }

    /// Changes every selected row, in one transaction.
    void edit(const std::function<void(Row&)>& change) const
    {
        Table<Row> table = table_;
        table.transaction([&] {
            for (const RecordNumber recno : recordNumbers())
                table.edit(recno, change);
        });
    }
    void remove() const
    {
        edit([](Row& row) { row.deleted = true; });
    }

    const Table<Row>& table() const { return table_; }
    const Selection& selection() const { return selection_; }

private:
    template <class T>
    Query orderedOnlyBy(Column<Row, T> column) const
    {
        Query query = *this;
        query.selection_.order = {{column.field().name}};
        return query;
    }

    std::optional<Row> end(bool last) const
    {
        Selection one = selection_;
        one.reversed = last;
        one.limit = 1;
        std::optional<Row> row;
        table_.AnyTable::read(Row::structure(), one, [&] { return &row.emplace(); });
        return row;
    }

    Table<Row> table_;
    Selection selection_;
};

} // namespace obrix::inline store
