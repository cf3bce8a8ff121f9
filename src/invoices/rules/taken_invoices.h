#pragma once

#include "framework/data/books.h"
#include "invoices/rules/buffer.h"
#include "invoices/rules/taken_invoices.table.h"
#include "posting/rules/taken_files.h"

#include <set>

// Files of invoices are often cumulative: another program writes each time all it has issued so far. Each invoice
// read from such a file is recorded by its row there, so that reading the file again leaves it out also when the user
// has corrected its amount, date or partner in the buffer before storing it.
namespace obrix::invoices {

/// The fingerprints of the rows of one file, in their order: each row is known by its content and by how many rows
/// of the same content came before it in the file.
class SourceRows {
public:
    /// Of a row's bytes as the file holds them.
    QString add(QByteArrayView row);
    /// Of a row's values, texts without their trailing blanks.
    QString add(std::span<const Value> values);
    /// Makes room for so many rows at once.
    void reserve(std::size_t rows) { rows_.reserve(rows); }

private:
    posting::RowPrints rows_;
};

/// The fingerprint of a buffer row as it was read, without its link code, record number and selection mark, which say
/// nothing of the invoice.
QString fingerprintOfRow(SourceRows& rows, const Fakturyr& row);

/// What of the fingerprints the books hold as taken: those of rows still in the buffer, and of invoices stored into
/// the register (or into last year's). `codes` and `ids` name those rows and invoices, so that they are not counted
/// again by their values.
struct TakenInvoices {
    std::set<QString> fingerprints;
    std::set<QString> codes;
    std::set<QString> ids;
};
TakenInvoices takenInvoices(Books& books, const Buffer& buffer, const std::vector<QString>& fingerprints);

/// Makes the table when it is missing, and gives it its indexes where it lacks them; outside any transaction, as
/// making a table is no part of one.
void prepareTakenInvoices(Books& books);

/// Within the transaction that puts the rows into the buffer: records each under its fingerprint, and forgets the
/// records of rows that were deleted from the buffer unstored.
void recordTaken(Books& books, const Buffer& buffer, const QString& path, const std::vector<Fakturyr>& rows,
                 const std::vector<QString>& fingerprints);

/// Before the transaction that stores the rows: last year's books, where they hold records of the buffer, with this
/// year's table made for those that come over.
std::unique_ptr<Books> prepareStoredRecords(Books& books, const Buffer& buffer);

/// Within the transaction that stores the rows: each record of a stored row (its link code) now names the invoice of
/// the register (its ID). A row that came over from last year's buffer takes its record from `lastYear`.
void recordStored(Books& books, const Buffer& buffer, const std::map<QString, QString>& idsOfCodes,
                  Books* lastYear = nullptr);

} // namespace obrix::invoices
