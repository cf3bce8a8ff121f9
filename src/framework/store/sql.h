#pragma once

#include "framework/store/table.h"

namespace obrix::inline store {

namespace engine {
class Connection;
class Statement;
class StoredTable;
} // namespace engine

/// One row of an Sql result. Columns count from 0; an SQL null reads as blank.
class SqlRow {
public:
    explicit SqlRow(const engine::Statement& statement) : statement_(statement) {}

    /// A column that holds that field, or its sum, minimum or maximum.
    template <class Row, class T>
    T get(int column, Column<Row, T> like) const
    {
        return value(column, like.field()).template to<T>();
    }
    Value value(int column, const Field& like) const;
    qint64 integer(int column) const;
    QString text(int column) const;

private:
    const engine::Statement& statement_;
};

/// A SELECT for the sums and joins that a Query cannot give:
///
///     Sql("SELECT UCET, sum(CASTKA) FROM lines GROUP BY UCET HAVING sum(CASTKA) > ?")
///         .with("lines", journal.where(Line::Obdobi <= period))
///         .bind(Line::Castka, limit)
///         .forEach([&](const SqlRow& row) { totals[row.text(0)] = row.get(1, Line::Castka); });
///
/// It sees only the selections that it is given, from any folders. Each has the column `recno` and all declared fields
/// with their declared types, even where the table has an old layout or is a DBF file. Numbers are integers scaled by
/// their decimals, dates are YYYYMMDD or 0, logicals 0 or 1. `COLLATE czech` gives Czech order. An index that holds all
/// the fields used spares reading the table. A sum beyond 64 bits is an error, and so is a result in floating point.
class Sql {
public:
    /// A literal, so that no value can become a part of the text.
    template <std::size_t Size>
    explicit Sql(const char (&select)[Size]) : select_(select)
    {}

    /// A statement put together at run time from names that the caller has checked against the tables' own field
    /// lists and from `?` for every value. No value may ever become a part of it.
    static Sql ofCheckedNames(const QString& select);

    /// The order of the query is of no account.
    template <class Row>
    Sql& with(const char* name, const Query<Row>& rows)
    {
        sources_.push_back({name, rows.table(), Row::structure().fields(), rows.selection()});
        return *this;
    }
    /// A table known by name alone: its columns are the fields that it has.
    Sql& with(const char* name, const AnyTable& table, const Selection& selection = {})
    {
        sources_.push_back({name, table, table.fields(), selection});
        return *this;
    }

    /// The next `?`, as that field would hold it.
    template <class Row, class T>
    Sql& bind(Column<Row, T> like, const std::type_identity_t<T>& value)
    {
        parameters_.push_back({like.field(), Value(value)});
        return *this;
    }
    /// The next `?`, as that field would hold it.
    Sql& bindAs(const Field& like, const Value& value)
    {
        parameters_.push_back({like, value});
        return *this;
    }
    /// The next `?`, for anything but an amount.
    template <class T>
    requires(!std::same_as<T, Decimal>) Sql& bind(const T& value)
    {
        parameters_.push_back({Field::of<T>({}), Value(value)});
        return *this;
    }

    /// `visit` must neither write to these tables nor wait for the user.
    void forEach(const std::function<void(const SqlRow&)>& visit) const;
    /// How SQLite will run it: for tests that an index is used.
    QString plan() const;

    /// Runs the statements as of one moment, shared out over up to `threads` connections that read side by side:
    /// statement `i` on connection `i % threads`. `visit` gets the index of the statement with each row, and rows of
    /// statements on different connections come at once from different threads. Where reading side by side cannot be,
    /// because the station writes to the folder, the database is busy, or the tables lie in DBF files or several
    /// folders, the statements run one after the other on this thread.
    static void forEachAtOnce(const std::vector<Sql>& statements, int threads,
                              const std::function<void(std::size_t, const SqlRow&)>& visit);

private:
    struct Source {
        const char* name;
        AnyTable table;
        Fields fields;
        Selection selection;
    };
    struct Parameter {
        Field field;
        Value value;
    };

    /// A statement as it goes to one connection.
    struct Text;

    std::vector<engine::StoredTable*> openedTables() const;
    /// The whole statement for that connection. Only the thread that owns the tables may make it.
    Text textFor(engine::Connection& connection, const std::vector<engine::StoredTable*>& tables,
                 const char* prefix) const;
    static void runText(engine::Connection& connection, const Text& text,
                        const std::function<void(const SqlRow&)>& visit);
    void run(const char* prefix, const std::function<void(const SqlRow&)>& visit) const;

    const char* select_;
    /// What select_ points into when the text was made at run time.
    std::shared_ptr<const QByteArray> madeSelect_;
    std::vector<Source> sources_;
    std::vector<Parameter> parameters_;
};

} // namespace obrix::inline store
