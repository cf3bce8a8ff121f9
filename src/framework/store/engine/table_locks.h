#pragma once

#include "framework/platform/lock_file.h"
#include "framework/store/lock.h"
#include "framework/values/structure.h"

#include <chrono>
#include <map>
#include <memory>

namespace obrix::inline store::engine {

/// One station's locks on one table. A lock that another station is in the way of comes back empty.
///
/// A table owns a stretch of the folder's lock file, found from its name: a byte for its openings, one for its writer,
/// one for its header and one for each record. A table lock covers the header and all records.
///
/// Writers take no record locks, which would be slow by the thousand. A writer marks the table until its transaction
/// ends and then looks for locks; a locker takes its lock and then waits for the mark to go. So one of the two always
/// sees the other, and a row read under a lock stays as it is.
class TableLocks : public std::enable_shared_from_this<TableLocks> {
public:
    static constexpr RecordNumber header = 0;
    /// Past the stretches of all tables: held by a station while it puts a folder's new database in place.
    static constexpr qint64 databaseCreationByte = qint64(1) << 62;

    TableLocks(QString lockFile, const QString& table);

    Lock open();
    Lock openExclusively();
    Lock lockRecord(RecordNumber recno, std::chrono::milliseconds patience);
    Lock lockTable(std::chrono::milliseconds patience);

    Lock markWriting();
    bool isWriting() const { return writing_; }
    /// For the holder of the mark: no other station has locked that record, or the header.
    bool mayWrite(RecordNumber recno) const;

private:
    using Range = platform::LockFile::Range;

    platform::LockFile& file();
    Range records(RecordNumber first, RecordNumber end) const;
    Lock handle(std::function<void()> release);
    Lock afterWriter(Lock lock);
    void settleOpening();
    void unlockUnheldRecords();

    QString path_;
    qint64 start_;
    /// Open only while something is held, so that a folder can be replaced between two commands.
    std::unique_ptr<platform::LockFile> file_;
    int handles_ = 0, openings_ = 0, exclusiveOpenings_ = 0, tableLocks_ = 0;
    std::map<RecordNumber, int> recordLocks_;
    bool writing_ = false;
    bool othersHoldLocks_ = false;
};

} // namespace obrix::inline store::engine
