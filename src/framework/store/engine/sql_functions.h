#pragma once

#include "framework/values/field.h"

#include <string>
#include <vector>

struct sqlite3;

namespace obrix::inline store::engine {

/// Gives a connection the collation `czech` and the functions behind conversionSql() and misfitTest(). Only statements
/// may use them, never the schema, so that the file stays valid for any SQLite tool.
void addSqlFunctions(sqlite3* connection);

/// The column of `stored` as a cell of `wanted`.
std::string conversionSql(const Field& stored, const Field& wanted);

/// An SQL expression over a row of a table laid out as `stored`, which is null where the row holds only values that
/// the fields of `into` can hold, and else the position in `fields` of the first that it does not: a number too wide
/// for its field once it has the field's decimals, a path too long, or a cell that is no integer where the table keeps
/// a number, a date or a mark. A text too long is no misfit, since it is cut.
struct MisfitTest {
    /// Empty where nothing is tested.
    std::string sql() const;
    /// Tests the cell that an expression gives, laid out as `stored`, for the field `into`.
    void add(const std::string& cell, const Field& stored, const Field& into);

    /// Tests also whether a text is too long for the field `into`, which then needs cutting, in textsFitSql().
    void addText(const std::string& cell, const Field& into);
    /// True where no text that addText() was given is longer than its field; empty where none was given.
    std::string textsFitSql() const;

    /// The fields of `into` that are tested, in their order.
    std::vector<QString> fields;
    /// For each, the cell that misfit() tests and the lowest and highest integer that it may be.
    std::vector<std::string> cells;
    std::vector<std::pair<qint64, qint64>> bounds;
    /// The texts, and the widths of their fields, for overlong().
    std::vector<std::string> texts;
};
MisfitTest misfitTest(const Fields& stored, const Fields& into);

} // namespace obrix::inline store::engine
