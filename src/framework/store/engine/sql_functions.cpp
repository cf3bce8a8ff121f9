#include "framework/store/engine/sql_functions.h"

#include "framework/store/engine/encoding.h"
#include "framework/values/text.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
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

/// The lowest and highest integer of each cell that misfit() tests.
using Bounds = std::vector<std::pair<sqlite3_int64, sqlite3_int64>>;

Bounds boundsOf(sqlite3_value* text)
{
    Bounds bounds;
    const char* at = reinterpret_cast<const char*>(sqlite3_value_text(text));
    while (at && *at) {
        char* end = nullptr;
        const sqlite3_int64 lowest = std::strtoll(at, &end, 10);
        const char* between = end;
        const sqlite3_int64 highest = std::strtoll(between, &end, 10);
        // A text that is no pair of numbers ends the bounds, and the count of cells then refuses it.
        if (between == at || end == between)
            break;
        bounds.emplace_back(lowest, highest);
        at = end;
    }
    return bounds;
}

/// misfit(bounds, cell, ...): the position, counted from 0, of the first cell that is no integer from its lowest to
/// its highest, which the constant text `bounds` gives as pairs of numbers; null where every cell is. It runs for every
/// copied row, so the bounds are read once per statement rather than passed in each call.
void misfit(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    const auto* bounds = static_cast<const Bounds*>(sqlite3_get_auxdata(context, 0));
    std::unique_ptr<Bounds> read;
    if (!bounds) {
        read = std::make_unique<Bounds>(boundsOf(arguments[0]));
        bounds = read.get();
    }
    if (bounds->size() != std::size_t(count - 1))
        return sqlite3_result_error(context, "misfit() has no bounds for each cell", -1);
    int found = -1;
    for (int at = 1; at < count && found < 0; ++at) {
        sqlite3_value* cell = arguments[at];
        const auto& [lowest, highest] = (*bounds)[std::size_t(at - 1)];
        if (sqlite3_value_type(cell) != SQLITE_INTEGER)
            found = at - 1;
        else if (const sqlite3_int64 number = sqlite3_value_int64(cell); number < lowest || number > highest)
            found = at - 1;
    }
    // SQLite may drop the bounds at once, so they are handed over only once used.
    if (read)
        sqlite3_set_auxdata(context, 0, read.release(), [](void* bounds) { delete static_cast<Bounds*>(bounds); });
    if (found < 0)
        return sqlite3_result_null(context);
    sqlite3_result_int(context, found);
}

/// overlong(text, width, ...): the position, counted from 0, of the first text longer than its width in characters;
/// null where none is.
void overlong(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    for (int at = 0; at + 1 < count; at += 2) {
        const int bytes = sqlite3_value_bytes(arguments[at]);
        const sqlite3_int64 width = sqlite3_value_int64(arguments[at + 1]);
        if (bytes <= width)
            continue;
        // In UTF-8 every character but the first byte of one begins with the bits 10.
        const std::string_view text(reinterpret_cast<const char*>(sqlite3_value_text(arguments[at])), bytes);
        if (std::ranges::count_if(text, [](char byte) { return (byte & 0xC0) != 0x80; }) > width)
            return sqlite3_result_int(context, at / 2);
    }
    sqlite3_result_null(context);
}

/// cut(text, width): the text as a field of that width holds it, as rtrim(substr(text, 1, width), ' ') gives it: up to
/// its first NUL byte, no more than `width` characters, without the blanks at the end. A text that is that already is
/// given as it is, without a copy.
void cut(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    if (!text)
        return sqlite3_result_error_nomem(context);
    const std::string_view whole(text, std::size_t(sqlite3_value_bytes(arguments[0])));
    const sqlite3_int64 width = sqlite3_value_int64(arguments[1]);
    // Every character takes a byte at least.
    if (sqlite3_int64(whole.size()) <= width && (whole.empty() || whole.back() != ' ') &&
        whole.find('\0') == std::string_view::npos)
        return sqlite3_result_value(context, arguments[0]);
    std::size_t end = 0;
    for (sqlite3_int64 characters = 0; characters < width && end < whole.size() && whole[end] != '\0'; ++characters) {
        // A byte from 0xC0 on leads a character whose further bytes begin with the bits 10.
        if (static_cast<unsigned char>(whole[end++]) >= 0xC0)
            while (end < whole.size() && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80)
                ++end;
    }
    while (end > 0 && whole[end - 1] == ' ')
        --end;
    sqlite3_result_text64(context, text, end, SQLITE_TRANSIENT, SQLITE_UTF8);
}

using Wide = __int128;

Wide powerOfTen(int exponent)
{
    Wide power = 1;
    for (; exponent > 0; --exponent)
        power *= 10;
    return power;
}

qint64 clamped(Wide number)
{
    return qint64(std::clamp<Wide>(number, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

/// The stored integers of a number with `decimals` that `into` can hold once they are rounded to its decimals, half
/// away from zero, as Field::fits() has it: the whole digits that the field leaves, one fewer for a negative number.
std::pair<qint64, qint64> heldRange(int decimals, const Field& into)
{
    if (into.type != FieldType::Number || into.width == 0)
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    const int whole = std::max(into.width - (into.decimals > 0), 0);
    const Wide highest = powerOfTen(whole) - 1, lowest = -(powerOfTen(std::max(whole - 1, 0)) - 1);
    const int shift = into.decimals - decimals;
    if (shift >= 0) {
        const Wide scale = powerOfTen(shift);
        return {clamped(-(-lowest / scale)), clamped(highest / scale)};
    }
    const Wide scale = powerOfTen(-shift), half = scale / 2;
    return {clamped(-((-lowest + 1) * scale - half - 1)), clamped((highest + 1) * scale - half - 1)};
}

/// contains_upper(text, capitals): 1 where the text in capitals, as QString::toUpper() writes them, contains the
/// second argument. A text of letters below 128 alone is put in capitals in place, which gives the same.
void containsUpper(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const int size = sqlite3_value_bytes(arguments[0]);
    const QString sought = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(arguments[1])),
                                             sqlite3_value_bytes(arguments[1]));
    const QByteArrayView text(bytes ? bytes : "", bytes ? size : 0);
    bool ascii = true;
    for (const char byte : text)
        ascii &= static_cast<unsigned char>(byte) < 0x80;
    if (ascii) {
        QByteArray capitals = text.toByteArray().toUpper();
        sqlite3_result_int(context, QLatin1StringView(capitals).contains(sought));
        return;
    }
    sqlite3_result_int(context, QString::fromUtf8(text).toUpper().contains(sought));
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
    sqlite3_create_function(connection, "misfit", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                            misfit, nullptr, nullptr);
    sqlite3_create_function(connection, "cut", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, cut,
                            nullptr, nullptr);
    sqlite3_create_function(connection, "contains_upper", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                            nullptr, containsUpper, nullptr, nullptr);
    sqlite3_create_function(connection, "overlong", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                            overlong, nullptr, nullptr);
}

std::string conversionSql(const Field& stored, const Field& wanted)
{
    return "converted(" + quoted(stored.name) + argumentsOf(stored) + argumentsOf(wanted) + ")";
}

void MisfitTest::add(const std::string& cell, const Field& stored, const Field& into)
{
    std::string tested = cell;
    std::pair<qint64, qint64> range;
    if (isText(stored)) {
        if (!into.path || into.width <= 0)
            return;
        tested = "length(rtrim(" + cell + ", ' '))";
        range = {0, into.width};
    } else {
        range = heldRange(stored.type == FieldType::Number ? stored.decimals : 0, into);
    }
    cells.push_back(tested);
    bounds.push_back(range);
    fields.push_back(into.name);
}

namespace {

/// Calls of `function` over the arguments, as many to a call as `perCall` allows, each with the place of its first
/// argument. SQLite passes no more than 127 arguments to a function.
std::vector<std::pair<std::string, std::size_t>>
callsOver(const std::string& function, const std::vector<std::string>& arguments, std::size_t perCall)
{
    std::vector<std::pair<std::string, std::size_t>> calls;
    for (std::size_t first = 0; first < arguments.size(); first += perCall) {
        std::string call = function + "(";
        for (std::size_t at = first; at < std::min(first + perCall, arguments.size()); ++at)
            call += (at == first ? "" : ", ") + arguments[at];
        calls.emplace_back(call + ")", first);
    }
    return calls;
}

} // namespace

std::string MisfitTest::sql() const
{
    // One argument of each call is the text of the bounds.
    constexpr std::size_t cellsPerCall = 127 - 1;
    std::string calls;
    for (std::size_t first = 0; first < cells.size(); first += cellsPerCall) {
        const std::size_t end = std::min(first + cellsPerCall, cells.size());
        std::string range, tested;
        for (std::size_t at = first; at < end; ++at) {
            range +=
                (at == first ? "" : " ") + std::to_string(bounds[at].first) + " " + std::to_string(bounds[at].second);
            tested += ", " + cells[at];
        }
        calls += (first == 0 ? "" : ", ") + ("misfit('" + range + "'" + tested + ") + ") + std::to_string(first);
    }
    return cells.size() <= cellsPerCall ? calls : "coalesce(" + calls + ")";
}

void MisfitTest::addText(const std::string& cell, const Field& into)
{
    if (into.type == FieldType::Text && !into.path && into.width > 0)
        texts.push_back(cell + ", " + std::to_string(into.width));
}

std::string MisfitTest::textsFitSql() const
{
    std::string calls;
    for (const auto& [call, first] : callsOver("overlong", texts, 127 / 2))
        calls += (first == 0 ? "" : " AND ") + call + " IS NULL";
    return calls;
}

MisfitTest misfitTest(const Fields& stored, const Fields& into)
{
    MisfitTest test;
    for (const Field& field : into)
        if (const int at = indexOf(stored, field.name); at >= 0)
            test.add(quoted(stored[at].name), stored[at], field);
    return test;
}

} // namespace obrix::inline store::engine
