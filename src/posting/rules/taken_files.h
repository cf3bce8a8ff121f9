#pragma once

#include "framework/data/books.h"
#include "posting/rules/taken_files.table.h"

#include <QCryptographicHash>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

// What was taken once from a file of another program is never taken twice. A reader that cannot mark the rows it took
// in the file itself records the file's bytes here, and its rows chained one after another: first as waiting in the
// buffer that holds its rows, then, inside the transaction that stores them, as taken.
namespace obrix::posting {

/// The SHA-256 of a file's bytes, as it is kept.
QString fingerprintOf(QByteArrayView bytes);

/// The fingerprints of a file's rows on their own: each row is known by its bytes and by how many rows of the same
/// bytes came before it in its file. A reader of large files takes one per row, so the hash is kept at hand.
class RowPrints {
public:
    RowPrints();
    RowPrints(RowPrints&&) noexcept;
    RowPrints& operator=(RowPrints&&) noexcept;
    ~RowPrints();

    /// Of the next row, as its SHA-256.
    QByteArray add(QByteArrayView row);
    /// Makes room for so many rows of different bytes at once.
    void reserve(std::size_t rows) { seen_.reserve(rows); }

private:
    struct Hash;
    std::unique_ptr<Hash> hash_;
    /// A SHA-256, held in its key rather than apart from it.
    using Digest = std::array<unsigned char, 32>;
    /// A SHA-256 is its own hash: its first bytes spread as evenly as any.
    struct FirstBytes {
        std::size_t operator()(const Digest& digest) const noexcept;
    };
    /// How many rows of each row's bytes, known by their SHA-256, came so far.
    std::unordered_map<Digest, int, FirstBytes> seen_;
};

/// The fingerprints of a file's rows, each of which stands for all the rows up to it in their order. Other programs
/// add their new rows behind the old ones, so a file that begins with the rows of a file taken before is known by
/// the fingerprint of those first rows, and only the rows behind them are new.
///
/// A program may as well write its file again with the old rows after new ones, or without some of them. So each row
/// is known on its own too, by its bytes and by how many rows of the same bytes came before it in its file: a row
/// whose fingerprint of that kind was taken was taken before, wherever it stands now.
class RowChain {
public:
    /// `taken` holds fingerprints as they are kept.
    explicit RowChain(const std::set<QString>& taken = {});

    /// Whether the rows so far and this one were taken.
    bool add(QByteArrayView row);
    /// Of the rows so far; empty before the first.
    QString fingerprint() const;

    /// Whether the row added last was taken on its own.
    bool rowTaken() const;
    /// Of the row added last on its own.
    QString rowFingerprint() const;

private:
    std::set<QByteArray> taken_;
    QCryptographicHash hash_;
    QByteArray state_;
    RowPrints rows_;
    QByteArray row_;
};

/// The rows of a file that a reader passes over because they were taken before, and the fingerprints of those that it
/// takes now, to be recorded with the file.
struct RowsTaken {
    /// Rows taken on their own, outside the first rows of a file taken before.
    qint64 again = 0;
    /// Rows taken neither way.
    qint64 fresh = 0;
    /// The fingerprint of one row taken again, to tell when.
    QString againRow;
    /// The fingerprints on their own of the rows not taken before.
    QStringList fingerprints;
};

/// How many of the first lines of a text the bytes of a file taken before held, as files were known by their bytes
/// alone before their rows were; 0 when none. `lineEnds` holds, for each line, where it ends and where its break
/// ends. Gives that file's fingerprint in `fingerprint`.
qint64 linesOfTakenBytes(QByteArrayView bytes, const std::vector<std::pair<qsizetype, qsizetype>>& lineEnds,
                         const std::set<QString>& taken, QString& fingerprint);

/// Every fingerprint taken, of bytes and of rows alike: a few for each file stored.
std::set<QString> takenFingerprints(Books& books);

/// The table, in the company's folder.
Table<TakenFile> takenFiles(Books& books);
/// The table, made first where the company has none yet.
Table<TakenFile> madeTakenFiles(Books& books);

/// The record of those bytes once taken, if any.
std::optional<TakenFile> takenBefore(Books& books, const QString& fingerprint);

/// Refuses bytes that were taken before: "Soubor ... byl již načten ...".
void refuseTakenBefore(Books& books, const QString& path, const QString& fingerprint);

/// Records that the rows of a file known by those fingerprints now wait in `buffer`, in place of any file that waited
/// there before. Empty fingerprints are left out.
void recordWaiting(Books& books, const QString& buffer, const QString& path, const QStringList& fingerprints);

/// Forgets what waits in `buffer`, as when its rows were taken from a source that needs no record.
void forgetWaiting(Books& books, const QString& buffer);

/// Within the transaction that takes the rows of a file that waits in no buffer: those bytes count as taken from now
/// on. Refuses them when they were taken before, here or by another station meanwhile.
void takeFile(Books& books, const QString& path, const QString& fingerprint);

/// Within the transaction that stores the buffer's rows: what waits there counts as taken from now on. Refuses when
/// another station stored the same bytes in the meantime.
void takeWaiting(Books& books, const QString& buffer);

} // namespace obrix::posting
