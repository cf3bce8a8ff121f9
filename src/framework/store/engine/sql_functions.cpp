#include "framework/store/engine/sql_functions.h"

#include "framework/store/engine/encoding.h"
#include "framework/values/text.h"

#include <algorithm>
#include <sqlite3.h>

namespace obrix::inline store::engine {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int compareCzech(void*, int sizeA, const void* bytesA, int sizeB, const void* bytesB)
{
    const std::string_view a(static_cast<const char*>(bytesA), sizeA), b(static_cast<const char*>(bytesB), sizeB);
    // Most sorted texts are codes, which are equal or first differ in a digit. Those need no collator.
    const auto [inA, inB] = std::ranges::mismatch(a, b);
    if (inA == a.end() && inB == b.end())
        return 0;
    if (inA != a.end() && inB != b.end() && isDigit(*inA) && isDigit(*inB))
        return *inA - *inB;
    return czechCompare(QString::fromUtf8(a.data(), sizeA), QString::fromUtf8(b.data(), sizeB));
}

Field fieldOf(sqlite3_value* type, sqlite3_value* decimals)
{
    return {.type = static_cast<FieldType>(sqlite3_value_int(type)), .decimals = sqlite3_value_int(decimals)};
}

void convert(sqlite3_context* context, int, sqlite3_value** arguments)
{
    try {
        const Value value = decode(fieldOf(arguments[1], arguments[2]), arguments[0]);
        const Cell cell = encode(fieldOf(arguments[3], arguments[4]), value);
        if (const auto* text = std::get_if<QByteArray>(&cell))
            sqlite3_result_text64(context, text->constData(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            sqlite3_result_int64(context, std::get<qint64>(cell));
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

std::string argumentsOf(const Field& field)
{
    return ", " + std::to_string(static_cast<int>(field.type)) + ", " + std::to_string(field.decimals);
}

} // namespace

void addSqlFunctions(sqlite3* connection)
{
    sqlite3_create_collation(connection, "czech", SQLITE_UTF8, nullptr, compareCzech);
    sqlite3_create_function(connection, "converted", 5, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                            convert, nullptr, nullptr);
}

std::string conversionSql(const Field& stored, const Field& wanted)
{
    return "converted(" + quoted(stored.name) + argumentsOf(stored) + argumentsOf(wanted) + ")";
}

} // namespace obrix::inline store::engine
