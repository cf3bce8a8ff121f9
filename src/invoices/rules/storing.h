#pragma once

#include "invoices/rules/buffer.h"
#include "posting/rules/posting_locks.h"

namespace obrix::invoices {

/// Which rows of a buffer are stored. Those whose period is not open yet always wait.
enum class Storing { All, Marked };

/// What the tax test finds in a row. Only the ordinary invoices of a VAT payer can fail it.
struct TaxFaults {
    bool unknownKind = false;
    /// By more than a crown.
    bool wrongSum = false;
};
/// The tax test of one row, with the VAT check of every book (vat_balance.h).
TaxFaults kontr_dd(Books& books, const Fakturyr& row);

/// Why a row cannot be stored.
struct RowFault {
    RecordNumber row;
    QString message;
};
/// The check before storing: the first fault in the types, taxes and posting lines of the rows that would be stored.
std::optional<RowFault> kontrola(Books& books, const Buffer& buffer, Storing which);

/// The store refuses a row that no longer passes the check: another station has changed it since the list checked it.
class RowRefusal : public Refusal {
public:
    explicit RowRefusal(const RowFault& fault) : Refusal(fault.message, Style::Stop), row(fault.row) {}

    RecordNumber row;
};

/// The register's record of a row, still without an ID.
Faktury registerRecord(Books& books, const Buffer& buffer, const Fakturyr& row);

/// The invoices are stored, but a buffer table could not be packed afterwards. Its deleted rows stay hidden until a
/// later run packs it.
class UnpackedBuffer : public Error {
public:
    UnpackedBuffer(std::vector<Faktury> stored, const Error& cause) : Error(cause.text()), stored(std::move(stored)) {}

    std::vector<Faktury> stored;
};

/// Moves rows into the register, with their final numbers, journal lines and reverse-charge records: all of them, or,
/// when one fails the check, none (RowRefusal). Gives the invoices stored, or throws UnpackedBuffer with them when the
/// buffer could not be packed after the commit. The rows that stay may get other record numbers.
std::vector<Faktury> ulozfa(Books& books, Buffer buffer, Storing which, const posting::PostingLocks& locks,
                            const Progress& progress = {});

} // namespace obrix::invoices
