#pragma once

#include "framework/values/field.h"

#include <string>

struct sqlite3;

namespace obrix::inline store::engine {

/// Gives a connection the collation `czech` and the function behind conversionSql(). Only statements may use them,
/// never the schema, so that the file stays valid for any SQLite tool.
void addSqlFunctions(sqlite3* connection);

/// The column of `stored` as a cell of `wanted`.
std::string conversionSql(const Field& stored, const Field& wanted);

} // namespace obrix::inline store::engine
