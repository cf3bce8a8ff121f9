/*
 * Maps one station's openings, record locks, table locks and writer's mark to bytes of a lock
 * file, and counts the holders of the first three, since they may overlap. A call that succeeds
 * returns a handle made by handle(), whose end lowers the count and unlocks just the bytes that no
 * other handle still covers. Record and table locks pass through afterWriter() before they are
 * given out.
 */
#include "framework/store/engine/table_locks.h"

#include "framework/store/engine/retry.h"
#include "framework/values/errors.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace obrix::inline store::engine {
namespace {

using Mode = platform::LockFile::Mode;

// Record n lies at start + 2 + n, so the last one allowed, 2^32 - 3, takes the last byte of its
// stretch.
constexpr qint64 stretch = qint64(1) << 32;
constexpr qint64 openingByte = 0, writerByte = 1, headerByte = 2;
constexpr RecordNumber endOfRecords = stretch - headerByte;
constexpr std::chrono::seconds patienceWithWriter{10};
// The highest start is (2^30 - 1) * 2^32, whose stretch ends just before byte 2^62.
static_assert((qint64(0xffffffffU >> 2) + 1) * stretch <= TableLocks::databaseCreationByte);

/// Every station and every version must find the same place.
qint64 startOf(const QString& table)
{
    const QByteArray digest = QCryptographicHash::hash(table.toUtf8(), QCryptographicHash::Md5);
    return (qFromBigEndian<quint32>(digest.constData()) >> 2) * stretch;
}

} // namespace

TableLocks::TableLocks(QString lockFile, const QString& table) : path_(std::move(lockFile)), start_(startOf(table)) {}

platform::LockFile& TableLocks::file()
{
    if (handles_ == 0)
        file_ = std::make_unique<platform::LockFile>(path_);
    return *file_;
}

TableLocks::Range TableLocks::records(RecordNumber first, RecordNumber end) const
{
    return {start_ + headerByte + first, end - first};
}

Lock TableLocks::handle(std::function<void()> release)
{
    ++handles_;
    // The captured pointer keeps this object alive until the handle ends, so a shared_ptr must own
    // it. The release runs before the count falls, as it may still need the open file.
    return Lock([self = shared_from_this(), release = std::move(release)] {
        release();
        if (--self->handles_ == 0)
            self->file_.reset();
    });
}

Lock TableLocks::open()
{
    // A read-only folder may have no lock file, and is read all the same.
    if (openings_ + exclusiveOpenings_ == 0 && file().isOpen() && !file_->tryLock({start_ + openingByte}, Mode::Shared))
        return {};
    ++openings_;
    return handle([this] {
        --openings_;
        settleOpening();
    });
}

Lock TableLocks::openExclusively()
{
    if (!file().tryLock({start_ + openingByte}, Mode::Exclusive))
        return {};
    ++exclusiveOpenings_;
    return handle([this] {
        --exclusiveOpenings_;
        settleOpening();
    });
}

void TableLocks::settleOpening()
{
    // With one shared and one exclusive opening, ending the exclusive one first shares the byte
    // again; ending the shared one first leaves it exclusive.
    if (openings_ + exclusiveOpenings_ == 0)
        file_->unlock({start_ + openingByte});
    else if (exclusiveOpenings_ == 0)
        file_->share({start_ + openingByte});
}

Lock TableLocks::lockRecord(RecordNumber recno, std::chrono::milliseconds patience)
{
    ensure(recno >= header && recno < endOfRecords, "a locked record has a valid number");
    if (!retry(patience, [&] { return file().tryLock(records(recno, recno + 1), Mode::Exclusive); }))
        return {};
    ++recordLocks_[recno];
    // A wait that fails destroys the handle inside afterWriter(), which takes back the count and
    // the lock.
    return afterWriter(handle([this, recno] {
        if (--recordLocks_[recno] > 0)
            return;
        recordLocks_.erase(recno);
        if (tableLocks_ == 0)
            file_->unlock(records(recno, recno + 1));
    }));
}

Lock TableLocks::lockTable(std::chrono::milliseconds patience)
{
    if (!retry(patience, [&] { return file().tryLock(records(header, endOfRecords), Mode::Exclusive); }))
        return {};
    ++tableLocks_;
    return afterWriter(handle([this] {
        if (--tableLocks_ == 0)
            unlockUnheldRecords();
    }));
}

void TableLocks::unlockUnheldRecords()
{
    // Relies on the map's ascending order: with records 3 and 7 held, it unlocks 0 to 2, 4 to 6
    // and 8 onwards.
    RecordNumber first = header;
    for (const auto& [recno, count] : recordLocks_) {
        if (first < recno)
            file_->unlock(records(first, recno));
        first = recno + 1;
    }
    if (first < endOfRecords)
        file_->unlock(records(first, endOfRecords));
}

Lock TableLocks::afterWriter(Lock lock)
{
    if (!retry(patienceWithWriter, [&] { return !file_->isLockedByOthers({start_ + writerByte}); }))
        return {};
    return lock;
}

Lock TableLocks::markWriting()
{
    ensure(file().tryLock({start_ + writerByte}, Mode::Shared), "the writer's mark is only ever shared");
    writing_ = true;
    Lock mark = handle([this] {
        writing_ = false;
        file_->unlock({start_ + writerByte});
    });
    othersHoldLocks_ = file_->isLockedByOthers(records(header, endOfRecords));
    return mark;
}

bool TableLocks::mayWrite(RecordNumber recno) const
{
    // If nobody held a lock when the mark was set, that one look covers all records, as a later
    // locker has to wait for the mark. Otherwise each record is asked about afresh.
    return !othersHoldLocks_ || !file_->isLockedByOthers(records(recno, recno + 1));
}

} // namespace obrix::inline store::engine
