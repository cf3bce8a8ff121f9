#pragma once

#include "framework/store/condition.h"
#include "framework/store/lock.h"
#include "framework/values/dataset.h"
#include "framework/values/errors.h"

#include <QHash>
#include <QStringList>
#include <chrono>
#include <future>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace obrix::inline store {

enum class Access {
    Shared,
    ReadOnly,
    /// No other station has the table open, or can open it.
    Exclusive,
};

/// Which rows, and in what order. The record number always ends the order; texts sort in Czech order.
struct Selection {
    struct Key {
        QString field;
        bool descending = false;
    };

    Condition condition;
    std::vector<Key> order;
    bool withDeleted = false;
    /// Turns the whole order round, the record number included.
    bool reversed = false;
    std::optional<qint64> limit;
};

/// A row of any table, its values in the order of AnyTable::fields().
struct Record {
    RecordNumber recno = 0;
    bool deleted = false;
    std::vector<Value> values;
};

using RecordVisitor = std::function<void(const Record&)>;
/// Hands rows to a visitor, one by one.
using RecordSource = std::function<void(const RecordVisitor&)>;

/// The fields of one stored index. An entry "!NAME" names no field of the index but keeps in it only the rows whose
/// logical field NAME is false, so that a list of the few such rows among many, as of the open invoices of a year,
/// reads them in record order without passing the others. The entry onlyDeleted keeps in it only the rows marked
/// deleted: a count of the other rows over the fields that such an index holds counts all rows, without reading the
/// mark of each, and takes away the few of the index.
using Index = QStringList;
inline const QString onlyDeleted = "~DELETED";
/// The field that an entry of an index names; none for onlyDeleted.
QString indexedField(const QString& entry);

/// The refusal of a change that a person made to a record which another station has deleted since it was read.
class DeletedMeanwhile : public Refusal {
public:
    DeletedMeanwhile();
};

/// Throws DeletedMeanwhile.
[[noreturn]] void refuseDeletedMeanwhile();

/// How long to go on trying.
using Patience = std::chrono::milliseconds;

/// A table whose fields are found by name, and the core of every typed Table. Copies share one opening, which takes
/// place at the first use and lasts as long as any copy.
///
/// Every call finishes its statements before it returns. A write outside a transaction is a transaction of its own.
/// A write to a row or table that another station has locked throws a Refusal, and so does a lock that is not to be
/// had.
class AnyTable {
public:
    struct Opening;

    explicit AnyTable(std::shared_ptr<Opening> opening);

    const QString& name() const;
    /// Never opens, creates or complains. True in a damaged database, whose opening then fails.
    bool exists() const;
    /// Opens now instead of at the first use.
    void open() const;
    /// The folder in which the table was found.
    QString folder() const;
    /// The stored fields, which in an old folder can differ from the declared ones.
    const Fields& fields() const;
    bool hasField(QStringView name) const;
    /// Differs from the last answer whenever this or any other station may have changed the table since.
    qint64 revision() const;

    std::vector<RecordNumber> recordNumbers(const Selection& selection = {}) const;
    qint64 count(const Selection& selection = {}) const;
    /// Whether any row is selected; stops at the first that the store comes upon, in whatever order.
    bool hasRows(const Selection& selection) const;
    /// hasRows(), sought on another thread while this one goes on, as of this moment: within a transaction, no other
    /// station can change the table until it ends. The answer is sought when it is asked for where the table lies in
    /// a DBF file or in a database that the transaction writes. The store must outlive the answer.
    std::future<bool> hasRowsAside(const Selection& selection) const;
    /// count(), taken on the folder's second connection on another thread while this one goes on. It gives none, and
    /// the caller counts here, where that connection is busy or fails, or the rows cannot be read there (see
    /// hasRowsAside()). The count is as of its own moment: a caller that needs it as of its own reads compares the
    /// revision. The store must outlive the answer.
    std::future<std::optional<qint64>> countAside(const Selection& selection) const;
    /// Texts of rows in UTF-8 with their record numbers, in rising order of the numbers.
    using TextsByRecord = std::vector<std::pair<RecordNumber, QByteArray>>;
    /// What textsAside() finds for each row.
    struct Texts {
        /// An SQL expression over the row as `source`, which gives the row's text or, for a row that is left out, none.
        /// It is the program's own text: no value of a row or a user becomes a part of it.
        std::string sql;
        /// Tables of the same database that it may read by these names, as in Copying, each with the rows that its
        /// condition picks.
        std::vector<std::tuple<std::string, AnyTable, Condition>> with;
        /// As in Copying.
        std::optional<Condition> soughtBy;
    };
    /// The texts of the rows that `selection` picks, found on another thread while this one goes on, as of this moment
    /// as hasRowsAside() finds its answer. None where the rows cannot be read there: where this table or another that
    /// the expression reads lies in a DBF file, in a database that the transaction writes, or in another folder.
    std::optional<std::future<TextsByRecord>> textsAside(const Selection& selection, const Texts& texts) const;
    Decimal sum(const Selection& selection, const Field& field) const;
    /// In the order asked for; a number that no longer exists is left out.
    std::vector<Record> records(std::span<const RecordNumber> numbers) const;
    void forEachRecord(const Selection& selection, const RecordVisitor& visit) const;
    Dataset dataset(const Selection& selection = {}) const;

    /// Values missing at the end are blank.
    RecordNumber appendRecord(const Record& record);

    /// A row that holds a value which a field of another layout cannot hold.
    struct Misfit {
        RecordNumber recno = 0;
        /// The field of the other layout.
        QString field;
    };
    /// The first of the rows that `selection` picks, in record order, that holds a value which its field in `into`
    /// cannot hold: a number too wide for it once it has its decimals, a path too long, or a cell that is no integer
    /// where this table keeps a number, a date or a mark. A text too long is none, because it is cut.
    std::optional<Misfit> firstMisfit(const Selection& selection, const Fields& into) const;

    /// How appendCopies() fills the copies.
    struct Copying {
        /// SQL expressions over the source's fields, by the name of the field that each fills instead of the source's
        /// field of that name. They are the program's own text: no value of a row or a user becomes a part of them.
        std::map<QString, std::string> computed;
        /// What an expression gets from `given(...)`, with its arguments as text.
        std::function<QString(const QStringList&)> given;
        /// What an expression gets from `found(n)`: the text of that number, or none.
        std::shared_ptr<const TextsByRecord> found;
        /// Tables of this folder or the source's that the expressions may read by these names, with the column
        /// `recno` and their stored fields, deleted rows aside. In them the source's row is known as `source`.
        std::vector<std::pair<std::string, AnyTable>> with;
        /// A part of the selection that tests one field. Where the source has an index that begins with that field,
        /// the rows are sought through it, and of a large table only those that it picks are read.
        std::optional<Condition> soughtBy;
        /// Told of the first misfit (see firstMisfit()) among the source's rows, for a field here, computed ones too;
        /// it throws, and no copy is made. Without it, the store refuses that row with its own message.
        std::function<void(const Misfit&)> misfit;
        /// Told when the copies are made with some text too long cut.
        std::function<void()> cut;
    };
    /// Whether appendCopies() can copy from `source`: it lies in a database, and has each field of this table laid out
    /// alike or not at all.
    bool canCopyFrom(const AnyTable& source) const;
    /// Appends copies of the rows of `source` that `selection` picks, in its order, without reading them here, and
    /// gives the record numbers of the first and the last copy (none: the first is greater). A field that the source
    /// lacks stays blank, a text too long for its field is cut as appendRecord() cuts it, and a misfit stops the copy
    /// before it is made. The source may lie in another folder.
    std::pair<RecordNumber, RecordNumber> appendCopies(const AnyTable& source, const Selection& selection,
                                                       const Copying& copying = {});
    /// Runs `appends`, which appends some `expected` rows to this table in several writes, as one: where they are more
    /// than the table holds and it can be held alone, its indexes are built once after the last, as after one large
    /// batch. A read of the table within `appends` finds all its rows, without the help of the indexes.
    void appendInBatches(std::size_t expected, const std::function<void()>& appends);
    void set(RecordNumber recno, QStringView field, const Value& value);
    /// Sets the deleted mark.
    void remove(RecordNumber recno);
    void recall(RecordNumber recno);

    // These three and Table::insertBefore change record numbers, and so are refused while another station has the
    // table open.

    /// Removes every row for good.
    void zap();
    /// Removes the deleted rows for good and numbers the others anew.
    void pack();
    /// Gives the rows the order listed; those not listed follow in their present order.
    void reorder(std::span<const RecordNumber> order);

    Lock lockRecord(RecordNumber recno, Patience patience = {});
    Lock lockHeader(Patience patience = {});
    Lock lockTable(Patience patience = {});
    /// Holds the table as an exclusive opening does.
    Lock exclusive();

    /// One transaction on this table's folder, or a part of the one that is running.
    void transaction(const std::function<void()>& action);

protected:
    /// `nextRow` gives the blank struct to read the next row into; `rowRead`, when given, follows each row.
    void read(const Structure& structure, const Selection& selection, const std::function<void*()>& nextRow,
              const std::function<void()>& rowRead = {}) const;
    /// Reads the row of its record number again, deleted or not.
    void reread(const Structure& structure, void* row) const;
    /// These leave in `row` what was stored: its record number, texts cut, numbers rounded.
    void insert(const Structure& structure, void* row, std::optional<RecordNumber> before);
    /// Appends `count` rows in one write, as insert() does each. A batch larger than the table, held alone, has its
    /// indexes built anew after it rather than kept up row by row.
    void insertAll(const Structure& structure, std::size_t count, const std::function<void*(std::size_t)>& rowAt);
    void writeChanges(const Structure& structure, const void* old, void* row);

private:
    friend class Sql;

    /// So many rows are better appended without the indexes, which are built after them.
    bool isMany(std::size_t rows) const;

    std::shared_ptr<Opening> opening_;
};

} // namespace obrix::inline store
