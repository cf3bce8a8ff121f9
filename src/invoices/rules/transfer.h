#pragma once

#include "invoices/rules/buffer.h"

// Unsaved invoices move between installations as a pair of DBF files in the buffer's own layouts: the invoices and
// their posting lines, tied by link codes that are drawn anew on each side. Reverse-charge records stay behind.
namespace obrix::invoices {

struct PairFiles {
    QString invoices;
    QString lines;
};

/// "ex_fd.dbf" and "ex_dfd.dbf" for suppliers, "ex_fr…" for customers, "ex_fn…" for imported customer invoices.
PairFiles pairFiles(const Buffer& buffer);
/// The beginning of the names of the buffer's archives: "fd_", "fo_" or "fn_".
QString archivePrefix(const Buffer& buffer);
/// Whether a name on the server is that of an archive of unsaved invoices.
bool isInvoiceArchive(const QString& name);

/// Writes the rows and their lines into the folder, in place of an earlier pair. Lines of other rows stay behind.
void writePair(const Buffer& buffer, std::vector<Fakturyr> rows, const QString& folder);
/// The rows that go with a store: those with a provisional number, with `onlyMarked` only the marked ones.
std::vector<Fakturyr> rowsToSend(const Buffer& buffer, bool onlyMarked);

struct ReceivedPair {
    std::vector<Fakturyr> invoices;
    std::vector<Doklfr> lines;
};

/// Reads both files whole. Refuses a file that cannot be read, has a field of another type than ours or a value that
/// our field cannot hold, naming the file and the record: nothing is cut or rounded.
ReceivedPair readPairFiles(const QString& invoices, const QString& lines);

struct PairRead {
    int added = 0;
    /// Invoices that the buffer or the register holds already.
    int skipped = 0;
};

/// Adds the invoices of a pair in the folder to the buffer, all or none, leaving out those taken before (see
/// leaveOutHeld), and records those it adds by their rows in the pair. Refuses a pair that is missing, or one that
/// readPairFiles refuses.
PairRead readPair(Books& books, Buffer buffer, const QString& folder);

/// Takes out of `rows` those taken before from a file: each row whose fingerprint (`fingerprints`, one to a row) was
/// recorded for a row still in the buffer or for an invoice stored since, whatever was corrected on it; and, one for
/// one, those that the buffer or the register (or last year's register) holds with the same side, type, symbol,
/// partner, amount and due date, an invoice found by its record not counted again. Takes their fingerprints out alike,
/// and gives how many it took out. Runs inside the caller's transaction.
int leaveOutHeld(Books& books, const Buffer& buffer, std::vector<Fakturyr>& rows, std::vector<QString>& fingerprints);

/// A name for a received archive that no file of the folders has, in any letter case: its own, else its stem
/// numbered on with "_2", "_3"... An archive that waits to be read, or one that was read, is never replaced.
QString freeArchiveName(const QStringList& folders, const QString& name);

/// The base name of a new archive, made of the prefix and the time: numbered on with "_1", "_2"... while the
/// folder or the server (`taken`, names of any case) has the archive that it gives.
QString archiveBase(const QString& prefix, const QDateTime& now, const QString& folder, const QStringList& taken);

} // namespace obrix::invoices
