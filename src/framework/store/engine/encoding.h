#pragma once

#include "framework/values/field.h"

#include <string>
#include <variant>

struct sqlite3_value;

// How values lie in the database. Texts are UTF-8 and all else is an integer: a number scaled by its field's decimals,
// a date as YYYYMMDD, a time as YYYYMMDDhhmmss, an empty one as 0, a logical as 0 or 1.
namespace obrix::inline store::engine {

using Cell = std::variant<qint64, QByteArray>;

bool isText(const Field& field);
/// Whether cells of both fields mean the same, apart from their decimals.
bool sameKind(const Field& a, const Field& b);

qint64 dateNumber(QDate date);
QDate dateOf(qint64 number);
QString textOf(sqlite3_value* cell);

/// Converts and rounds, but does not look at the field's width.
Cell encode(const Field& field, const Value& value);
Value decode(const Field& field, sqlite3_value* cell);

/// Any name as an SQL identifier.
std::string quoted(const QString& name);

} // namespace obrix::inline store::engine
