#pragma once

#include "framework/formats/code_page.h"
#include "framework/values/field.h"

// What the DBF reader and writer share: how one field lies in a record.
namespace obrix::formats {

struct DbfField {
    static constexpr int descriptorSize = 32;

    /// What callers see of it.
    Field field;
    /// The type letter in the file.
    char type = 'C';
    int offset = 0;
    int size = 0;

    /// From a descriptor of a table's header.
    static DbfField described(QByteArrayView descriptor, int offset, CodePage page);
    /// The way a new table stores `field`.
    static DbfField storing(Field field, int offset);
    QByteArray descriptor() const;

    /// False for a type that we don't read, and for a size that its type cannot have.
    bool isReadable() const;
    /// Null for bytes that are no value of the type. A memo gives the number of its first block.
    Value decoded(QByteArrayView bytes, CodePage page) const;
    /// Not for memos. Throws a Refusal for a number that does not fit.
    QByteArray encoded(const Value& value, CodePage page) const;
};

} // namespace obrix::formats
