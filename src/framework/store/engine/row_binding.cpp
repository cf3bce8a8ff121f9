/*
 * Moves rows between a C++ struct, reached through member offsets, and the columns of an SQL
 * table. The constructor pairs declared fields with stored ones by name, and the resulting slots
 * drive reading, inserting, updating and comparing alike. A slot whose types match moves its value
 * directly; when that way declines, or the types differ, the value is converted through a Value.
 * Columns and parameters are matched by position, so the SQL text and the slots must keep the same
 * order.
 */
#include "framework/store/engine/row_binding.h"

#include <algorithm>
#include <sqlite3.h>
#include <utility>

namespace obrix::inline store::engine {
namespace {

template <class T>
T& at(void* row, const Structure::Member& member)
{
    // Nothing checks T against the member: the caller must pick the type that `member.storage`
    // stands for.
    return *reinterpret_cast<T*>(static_cast<char*>(row) + member.offset);
}

template <class T>
bool equalAs(const void* a, const void* b, const Structure::Member& member)
{
    return at<T>(const_cast<void*>(a), member) == at<T>(const_cast<void*>(b), member);
}

// Compares in the member's own type, because two equal texts need not have equal bytes in the
// struct.
bool equal(const void* a, const void* b, const Structure::Member& member)
{
    switch (member.storage) {
    case Storage::Int:
        return equalAs<int>(a, b, member);
    case Storage::Long:
        return equalAs<qint64>(a, b, member);
    case Storage::Decimal:
        return equalAs<Decimal>(a, b, member);
    case Storage::Period:
        return equalAs<Period>(a, b, member);
    case Storage::Date:
        return equalAs<QDate>(a, b, member);
    case Storage::DateTime:
        return equalAs<QDateTime>(a, b, member);
    case Storage::Logical:
        return equalAs<bool>(a, b, member);
    case Storage::Text:
        break;
    }
    return equalAs<QString>(a, b, member);
}

/// A negative number gives one place to its sign.
qint64 largestFitting(const Field& field, bool negative)
{
    qint64 largest = 0;
    // Width 8 with 2 decimals leaves 8 - 1 - 1 = 6 digits for a negative number, so 999999, which
    // stands for -9999.99, and 7 digits for a positive one. The cap of 18 nines keeps the result
    // within qint64, and a field too narrow for a digit gives 0.
    for (int digits = std::min(field.width - negative - (field.decimals > 0), 18); digits > 0; --digits)
        largest = largest * 10 + 9;
    return largest;
}

} // namespace

RowBinding::RowBinding(const Structure& structure, const Fields& stored) : structure_(structure)
{
    for (int index = 0; index < std::ssize(structure.fields()); ++index) {
        const Field& declared = structure.fields()[index];
        const int same = indexOf(stored, declared.name);
        if (same < 0) {
            unstored_.push_back(index);
            continue;
        }
        Field field = stored[same];
        field.path = declared.path;
        field.period = false;
        const Structure::Member& member = structure.members()[index];
        // Numbers are stored scaled: 12.50 in a field of 2 decimals is 1250, which an integer
        // member would take for 1250 whole units. So a field with decimals is direct only for a
        // Decimal member.
        const bool direct = field.type == declared.type && (member.storage == Storage::Decimal || field.decimals == 0);
        slots_.push_back({index, member, field, direct, largestFitting(field, true), largestFitting(field, false),
                          quoted(field.name)});
        fields_.push_back(field);
    }
    columns_ = recordColumns(fields_);
    texts_.resize(slots_.size());
}

void RowBinding::read(const Statement& statement, void* row) const
{
    // The statement must have selected columns(): the record number, the deleted mark, then the
    // slots from column 2.
    structure_.recno(row) = statement.integer(0);
    structure_.deleted(row) = statement.integer(1) != 0;
    int column = 2;
    for (const Slot& slot : slots_) {
        sqlite3_value* cell = statement.cell(column++);
        if (!slot.direct || !readDirectly(slot, cell, row))
            structure_.set(row, slot.index, decode(slot.field, cell));
    }
}

bool RowBinding::readDirectly(const Slot& slot, sqlite3_value* cell, void* row) const
{
    const Structure::Member& member = slot.member;
    switch (member.storage) {
    case Storage::Text:
        at<QString>(row, member) = textOf(cell);
        return true;
    case Storage::Int: {
        // A number that the member cannot hold goes the long way, which refuses it.
        const qint64 number = sqlite3_value_int64(cell);
        if (!std::in_range<int>(number))
            return false;
        at<int>(row, member) = static_cast<int>(number);
        return true;
    }
    case Storage::Long:
        at<qint64>(row, member) = sqlite3_value_int64(cell);
        return true;
    case Storage::Decimal:
        at<Decimal>(row, member) = Decimal::fromScaled(sqlite3_value_int64(cell), slot.field.decimals);
        return true;
    case Storage::Period: {
        const qint64 number = sqlite3_value_int64(cell);
        if (!std::in_range<int>(number))
            return false;
        at<Period>(row, member) = Period(static_cast<int>(number));
        return true;
    }
    case Storage::Date:
        at<QDate>(row, member) = dateOf(sqlite3_value_int64(cell));
        return true;
    case Storage::Logical:
        at<bool>(row, member) = sqlite3_value_int(cell) != 0;
        return true;
    case Storage::DateTime:
        break;
    }
    return false;
}

/// Serves the usual value, which is stored just as it is.
bool RowBinding::bindDirectly(const Slot& slot, Statement& statement, void* row) const
{
    const Structure::Member& member = slot.member;
    const auto bindNumber = [&](qint64 number) {
        const bool fits = number >= -slot.surelyFitsNegative && number <= slot.surelyFits;
        if (fits)
            statement.bind(number);
        return fits;
    };
    switch (member.storage) {
    case Storage::Text: {
        const QString& text = at<QString>(row, member);
        // Text that is too long, counted in UTF-16 units, or ends in a blank is left to bind(),
        // which stores its fitted form.
        const bool fits = text.size() <= slot.field.width && !text.endsWith(u' ');
        // The statement only borrows the bytes, so they go to the slot's buffer in texts_, which
        // outlives this call. The buffer is found by the slot's address, so `slot` must be an
        // element of slots_, not a copy.
        if (fits && text.isEmpty())
            statement.bindBorrowed({});
        else if (fits)
            statement.bindBorrowed(texts_[&slot - slots_.data()] = text.toUtf8());
        return fits;
    }
    case Storage::Int:
        return bindNumber(at<int>(row, member));
    case Storage::Long:
        return bindNumber(at<qint64>(row, member));
    case Storage::Decimal: {
        Decimal& number = at<Decimal>(row, member);
        const int decimals = slot.field.decimals;
        // Checked before rounding and scaling, so an oversized number reaches neither. The
        // smaller, negative bound serves both signs: with width 8 and 2 decimals, 12345.67 goes
        // the long way although it fits.
        if (number.abs() > Decimal::fromScaled(slot.surelyFitsNegative, decimals))
            return false;
        // `number` refers into the row, so 1.234 becomes 1.23 there too.
        number = number.round(decimals);
        return bindNumber(number.toScaled(decimals));
    }
    case Storage::Logical:
        statement.bind(qint64(at<bool>(row, member)));
        return true;
    case Storage::Period:
        return bindNumber(at<Period>(row, member).number());
    case Storage::Date: {
        // A day that the field cannot hold goes the long way, which refuses it.
        const QDate date = at<QDate>(row, member);
        if (!date.isNull() && !slot.field.fits(date))
            return false;
        statement.bind(dateNumber(date));
        return true;
    }
    default:
        return false;
    }
}

void RowBinding::bind(const Slot& slot, Statement& statement, void* row) const
{
    // A false answer has bound nothing. That matters because parameters are filled in order, and a
    // stray one would shift those that follow.
    if (slot.direct && bindDirectly(slot, statement, row))
        return;
    const Value value = slot.field.fitted(structure_.get(row, slot.index));
    structure_.set(row, slot.index, value);
    statement.bind(encode(slot.field, value));
}

RecordNumber RowBinding::insert(const Place& place, void* row)
{
    insertAll(place, 1, [row](std::size_t) { return row; });
    return structure_.recno(row);
}

void RowBinding::insertAll(const Place& place, std::size_t count, const std::function<void*(std::size_t)>& rowAt)
{
    // The text is rebuilt only when the schema changes, so a binding must keep to one table name.
    if (insertSchema_ != place.schema) {
        insertSql_ = insertSql(place, fields_);
        insertSchema_ = place.schema;
    }
    Statement statement(place.connection, insertSql_);
    // Rows of a batch mostly repeat their blanks and zeros, which need not be bound again, nor even converted: a value
    // equal to the one that the row before left bound is left as it is.
    if (count > 1)
        statement.keepRepeatedValues();
    const void* before = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        void* row = rowAt(i);
        statement.bind(qint64(structure_.deleted(row)));
        // `before` has been bound already, so it is compared in its stored form, and it must stay
        // alive until this row is bound. When rowAt() hands out the same buffer again, comparing
        // it with itself would find no change, so everything is bound.
        for (const Slot& slot : slots_)
            if (!before || before == row || !bindsAsBefore(slot, statement, before, row))
                bind(slot, statement, row);
        statement.run();
        blankUnstored(row);
        // _recno is an INTEGER PRIMARY KEY and thus SQLite's rowid.
        structure_.recno(row) = sqlite3_last_insert_rowid(place.connection.handle());
        before = row;
    }
}

/// Leaves the parameter as the row before bound it, where this row has the same value there: a number converted, or a
/// text, which stays in its slot's buffer until the slot is bound anew. A decimal number takes the form that binding
/// would have given it.
bool RowBinding::bindsAsBefore(const Slot& slot, Statement& statement, const void* before, void* row) const
{
    const Storage storage = slot.member.storage;
    // The statement is asked last, since its yes already counts the parameter as bound.
    if (!slot.direct || storage == Storage::DateTime || !equal(before, row, slot.member) || !statement.bindsAsBefore())
        return false;
    if (storage == Storage::Decimal)
        at<Decimal>(row, slot.member) = at<Decimal>(const_cast<void*>(before), slot.member);
    return true;
}

bool RowBinding::update(const Place& place, const void* old, void* row) const
{
    // Sets only what differs from `old`. There must be a difference, as differs() finds it,
    // because an empty SET list is not valid SQL.
    std::vector<const Slot*> changed;
    std::string assignments;
    if (structure_.deleted(old) != structure_.deleted(row))
        assignments = structure_.deleted(row) ? "_deleted = 1" : "_deleted = 0";
    for (const Slot& slot : slots_) {
        if (equal(old, row, slot.member))
            continue;
        changed.push_back(&slot);
        if (!assignments.empty())
            assignments += ", ";
        assignments += slot.column + " = ?";
    }

    Statement statement(place.connection, "UPDATE " + place.sql() + " SET " + assignments + " WHERE _recno = ?");
    for (const Slot* slot : changed)
        bind(*slot, statement, row);
    statement.bind(structure_.recno(old));
    statement.run();
    // SQLite counts the rows that WHERE matched, even if their values stay the same, so 0 means
    // that no such record exists.
    return sqlite3_changes(place.connection.handle()) > 0;
}

bool RowBinding::differs(const void* old, const void* row) const
{
    // Members without a stored field do not count: a change in them alone would leave nothing to
    // write.
    return structure_.deleted(old) != structure_.deleted(row) ||
           std::ranges::any_of(slots_, [&](const Slot& slot) { return !equal(old, row, slot.member); });
}

void RowBinding::blankUnstored(void* row) const
{
    for (const int index : unstored_)
        structure_.set(row, index, {});
}

} // namespace obrix::inline store::engine
