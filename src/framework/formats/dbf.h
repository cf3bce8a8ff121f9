#pragma once

#include "framework/formats/code_page.h"
#include "framework/values/dataset.h"

#include <initializer_list>
#include <utility>

// DBF, the exchange format of tables. Paths are taken exactly as given; the memo file lies beside its table. Whatever
// is damaged or cannot be read or written throws a FileError.
namespace obrix::formats {

struct DbfRecord {
    RecordNumber recno = 0;
    bool deleted = false;
    /// In the order of the fields. Texts have no trailing blanks.
    std::vector<Value> values;
};

/// An existing table: dBASE III or IV with a .DBT file, or type 0x30, 0x31 or 0xF5 with an .FPT file. It holds one
/// record in memory at a time.
class DbfFile {
public:
    enum class Mode { Read, Update };

    /// `unmarked` is the code page of a file whose header names none, or none of ours.
    explicit DbfFile(const QString& path, CodePage unmarked = CodePage::Windows1250, Mode mode = Mode::Read);
    DbfFile(DbfFile&&) noexcept;
    ~DbfFile();

    /// The types F, I, Y and B come as numbers. Pictures and other binary fields are left out.
    const Fields& fields() const;
    /// Deleted records count too.
    qint64 size() const;
    /// Whether its header names a code page that we know; its texts are read in the one it was opened with otherwise.
    bool namesCodePage() const;

    DbfRecord record(RecordNumber recno) const;
    /// Every record in its order, the deleted ones too.
    void forEachRecord(const std::function<void(const DbfRecord&)>& visit) const;
    /// The records that are not deleted, read into memory.
    Dataset dataset() const;
    /// The records that are not deleted as declared rows, filled by field name, each with its record number.
    template <DeclaredRow Row>
    std::vector<Row> rows() const
    {
        std::vector<Row> rows;
        readRows(Row::structure(), [&] { return &rows.emplace_back(); });
        return rows;
    }

    /// These need Mode::Update and change nothing but the bytes of that field or mark. A memo cannot be set.
    void set(RecordNumber recno, QStringView field, const Value& value);
    void setDeleted(RecordNumber recno, bool deleted = true);

private:
    void readRows(const Structure& structure, const std::function<void*()>& nextRow) const;

    struct State;
    std::unique_ptr<State> state_;
};

/// Writes a new table (type 0x30, code page 1250, memos in an .FPT file) record by record. Nothing appears under the
/// name before commit().
class DbfWriter {
public:
    /// A text field without a width, or wider than the format's 254, becomes a memo.
    DbfWriter(const QString& path, const Fields& fields);
    ~DbfWriter();

    /// Cuts a text that is too long, and throws a Refusal for a number that does not fit.
    void append(std::span<const Value> values, bool deleted = false);
    void commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// A whole table at once. A computed text field becomes as wide as its longest text.
void writeDbf(const QString& path, const Dataset& rows);
/// Tables that are read together, such as documents and their lines. All are written before any of them takes its
/// name, so that a failure leaves older files of those names as they were.
void writeDbfs(std::initializer_list<std::pair<QString, const Dataset&>> tables);

} // namespace obrix::formats
