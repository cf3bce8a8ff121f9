#pragma once

#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"

// The tables of other programs that the cash imports read: a file at its exact path, never a table of our books.
namespace obrix::cash {

/// A largest table of another program that an import reads.
inline constexpr qint64 largestForeignTable = 64 << 20;

/// A table read whole: its fields and the records that are not deleted, in stored order.
struct ForeignTable {
    enum class Access { Read, Mark };

    /// Refuses a table that is missing or too large, one that the codec cannot read as one that lacks `firstField`, the
    /// first field that its reader takes, and a damaged record naming it; with Access::Mark also one that cannot be
    /// written, which is tried before it is read.
    static ForeignTable read(const QString& path, QStringView firstField, Access access = Access::Read,
                             formats::CodePage unmarked = formats::CodePage::Windows1250);

    /// The position of a field that the reader uses: refuses when the table lacks it or has it of another type.
    int column(QStringView name, std::initializer_list<FieldType> types) const;
    /// The same for a field that the reader can do without: -1 when the table lacks it.
    int optionalColumn(QStringView name, std::initializer_list<FieldType> types) const;

    /// A number of a record that our field of that layout takes exactly; else refuses with the file and the record.
    Decimal number(const formats::DbfRecord& record, int column, const Field& ours) const;
    template <class T>
    T whole(const formats::DbfRecord& record, int column, const Field& ours) const
    {
        return static_cast<T>(number(record, column, ours).toInteger());
    }
    /// A text as our field holds it, cut to its width.
    QString text(const formats::DbfRecord& record, int column, const Field& ours) const;
    /// Refuses a record, naming the file and the record.
    [[noreturn]] void refuse(const formats::DbfRecord& record, const QString& what) const;

    QString path;
    Fields fields;
    std::vector<formats::DbfRecord> records;
};

/// A key as a value, so that a key of text matches the same key stored as a number: "7" and 7, " A1" and "A1 ".
QString keyOf(const Value& value);

/// Sets fields of records of a table that was read with Access::Mark, changing no other byte. Each mark is the record
/// number and the values by field name.
using Marks = std::vector<std::pair<RecordNumber, std::vector<std::pair<QString, Value>>>>;
void mark(const QString& path, const Marks& marks, formats::CodePage unmarked = formats::CodePage::Windows1250);

/// `name` in `folder`, whatever the letter case of the file there.
QString fileIn(const QString& folder, const QString& name);

} // namespace obrix::cash
