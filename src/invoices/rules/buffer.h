#pragma once

#include "framework/data/books.h"
#include "posting/rules/pre_posting.h"
#include "posting/rules/reverse_charge.h"

namespace obrix::invoices {

/// The invoices of one side that are entered but not yet in the register. The rows, their posting lines and their
/// reverse-charge records are tied by a link code, which a row gets when it is first saved and keeps while it stays.
struct Buffer {
    /// `side` is "D" for suppliers, "O" for customers.
    static Buffer of(Books& books, const QString& side);
    /// The customer invoices that came from another program.
    static Buffer imported(Books& books);

    bool isSuppliers() const { return side == "D"; }

    QString side;
    Table<Fakturyr> rows;
    Table<Doklfr> lines;
    /// `PDP_FA`: the reverse-charge records.
    Table<PdpZaz> supplies;
    bool isImport = false;
};

/// One invoice of a buffer, whole.
struct BufferedInvoice {
    Fakturyr row;
    /// Kept only when `row.muc` is set.
    posting::PrePosting lines;
    /// Kept only for a tax-document kind that has them.
    posting::ReverseChargeLines reverseCharge;
    /// The units that the entry converted the amount under, and the currency they belong to. A row whose amounts were
    /// never converted here carries its own crowns and has none.
    std::optional<int> units;
    QString unitsOf;
};

/// Supplier invoices may get their register numbers at entry. Several stations can then enter them at once, and no row
/// can be inserted or deleted.
bool hasFixedNumbers(Books& books, const Buffer& buffer);

/// Opens the buffer for entry, and keeps other stations out of it while the locks live, unless its numbers are fixed.
std::vector<Lock> openForEntry(Books& books, const Buffer& buffer);

/// The open period for invoices of a type.
Period obdfakt(Books& books, const Buffer& buffer, const QString& type);
/// The period into which a row will be stored: its own, unless that is closed.
Period storingPeriod(Books& books, const Buffer& buffer, const Fakturyr& row);
/// Whether a row may be stored now, or has to wait for its period.
bool obd_ulozit(Books& books, const Buffer& buffer, const Fakturyr& row);

/// The posting lines of a row, the first of them locked.
posting::PrePosting linesOf(const Buffer& buffer, const Fakturyr& row);
BufferedInvoice loadInvoice(Books& books, const Buffer& buffer, const Fakturyr& row);

/// Writes an invoice over its row, or, when it has none yet, before the row `before` or at the end. Refuses what the
/// entry form refuses (invoice_check.h), and an amount converted under units of its currency that have changed since.
/// Where numbers are fixed, one that has none draws it in the same transaction. Gives the row as stored.
Fakturyr saveInvoice(Books& books, Buffer buffer, BufferedInvoice invoice, RecordNumber before = 0);

/// Whether the lines of a pre-posted row put other than its amount on the account of its type.
bool isMisposted(Books& books, const Buffer& buffer, const Fakturyr& row, const posting::PrePosting& lines);
/// Flags each row whose lines do not put its amount on the account of its type.
void kontuc(Books& books, const Buffer& buffer, const Progress& progress = {});

/// Deletes the lines and the reverse-charge records that belong to no row.
void dropOrphans(Buffer buffer);
void emptyBuffer(Buffer buffer);

} // namespace obrix::invoices
