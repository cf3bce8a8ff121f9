#pragma once

#include "framework/values/field.h"

#include <span>

// Row structs are generated from .table files (see cmake/generate_rows.py). This is what they are made of.
namespace obrix::inline values {

/// A row's place in its table, from 1.
using RecordNumber = qint64;

/// The C++ type of a row's member.
enum class Storage { Text, Int, Long, Decimal, Period, Date, DateTime, Logical };

/// The run-time description of a row struct: reaches the members of a row by their position.
class Structure {
public:
    struct Member {
        const char* name;
        FieldType type;
        int width;
        int decimals;
        bool path;
        Storage storage;
        std::size_t offset;
    };

    Structure(const char* name, std::span<const Member> members, std::size_t recnoOffset, std::size_t deletedOffset);

    const QString& name() const { return name_; }
    const Fields& fields() const { return fields_; }
    std::span<const Member> members() const { return members_; }

    /// A number comes with at least the decimals of its field.
    Value get(const void* row, int field) const;
    /// Converts to the member's type; neither rounds nor cuts.
    void set(void* row, int field, const Value& value) const;
    /// The field whose member of `row` lies at that address, or -1.
    int fieldAt(const void* row, const void* member) const;

    RecordNumber& recno(void* row) const;
    RecordNumber recno(const void* row) const { return recno(const_cast<void*>(row)); }
    bool& deleted(void* row) const;
    bool deleted(const void* row) const { return deleted(const_cast<void*>(row)); }

    /// Copies the fields that both structures have under one name.
    void copyFields(const void* row, const Structure& targetStructure, void* target) const;

private:
    QString name_;
    Fields fields_;
    std::span<const Member> members_;
    std::size_t recnoOffset_;
    std::size_t deletedOffset_;
};

/// A struct generated from a .table file.
template <class Row>
concept DeclaredRow = requires
{
    Row::structure();
};

/// One field of a row struct, such as `Faktury::Cisfa`: names it in conditions, orders and grids.
template <class Row, class T>
struct Column {
    T Row::*member;
    int index;

    const Field& field() const { return Row::structure().fields()[index]; }
    const T& operator()(const Row& row) const { return row.*member; }
};

/// Copies the fields that two kinds of row have under one name. The target keeps its record number.
template <DeclaredRow From, DeclaredRow To>
void copyFields(const From& from, To& to)
{
    From::structure().copyFields(&from, To::structure(), &to);
}

/// A new row of another kind, with the fields that both have.
template <DeclaredRow To, DeclaredRow From>
To convertRow(const From& from)
{
    To to;
    copyFields(from, to);
    return to;
}

} // namespace obrix::inline values
