#pragma once

#include "framework/data/books.h"
#include "payorders/rules/candidates.h"
#include "payorders/rules/payorders.table.h"

#include <QDate>
#include <map>
#include <vector>

namespace obrix::payorders {

/// An entry of an export list: its text and the `NASTIMP` record that it names, 0 for paper orders.
struct ExportEntry {
    QString text;
    RecordNumber recno = 0;
};

/// The values of one payment-order run, shared by its form, its writers and its prints.
struct PaymentRun {
    /// The preparation date.
    QDate dat;
    /// 'A' record the batch, 'M' the foreign-currency run has recorded its invoices, ' ' record nothing.
    QChar dotaz = u' ';
    /// Nothing has been printed or written yet.
    bool inic = true;
    /// The full name of the file being written.
    QString ts;

    /// `PRIKAZYF`: the domestic invoices offered.
    Candidates invoices;
    /// `PRIK_CM`: the foreign-currency invoices offered.
    std::vector<PrikCm> foreign;
    /// Each of them as the list first showed it, by foreignKey().
    std::map<std::pair<bool, QString>, PrikCm> foreignListed;

    /// The totals of the marked invoices and of the other payments, and of the marked foreign items.
    Decimal sumfakt, sumost, sumfakt_cm;
    Decimal total() const { return sumfakt + sumost; }

    /// The exports of pages 1 and 2, print first, and those of page 3; the chosen entries count from 1.
    std::vector<ExportEntry> poleexp, poleexp2;
    int nexport = 1, nexport2 = 1;

    /// The record locks of the marked invoices while a file or a print of them waits to be recorded.
    std::vector<Lock> held;
};

/// Builds the run: the domestic and foreign candidates, their totals and the export lists. The other payments are
/// those of `UHRADYO` as it stands.
PaymentRun startRun(Books& books);
/// Removes the other payments of no amount, and leaves one blank row to type into when none is left. Writes nothing
/// when that blank row is all there is.
void tidyOtherPayments(Books& books);

/// The invoices of the register that a run may offer: the open supplier invoices and customer credit notes in CZK
/// that are not ordered in full, or those in a foreign currency, which may be ordered in part.
Query<Faktury> openInRegister(Books& books, bool foreign);
/// Takes the total of the marked invoices as the list keeps it, and counts the other payments.
void recount(PaymentRun& run, const std::vector<Uhradyo>& others);

/// `PRIKAZY`: first the other payments of an amount, then the marked invoices of an amount in list order. Counts both
/// totals again from the rows listed.
std::vector<Uhradyo> paymentList(PaymentRun& run, const std::vector<Uhradyo>& others);

/// The record lock of an invoice of the entry buffer by its key, or of the register by its record, which must still
/// hold that ID; none when it is gone. Refuses, naming the invoice, when another station holds it.
Lock lockInvoice(Books& books, bool buffer, const QString& key, RecordNumber recno = 0);
/// The refusal of a run whose invoices of these numbers have changed since the list showed them.
Refusal changedMeanwhile(const QStringList& numbers);

/// Takes the record locks of the marked invoices, to be held from before their file is written or their orders printed
/// until the run is recorded: once the bank may have the file, no other station's edit may stop the recording. Refuses,
/// naming the invoice, when another station holds one. Then reads them again, and refuses, naming them, when any has
/// changed its open amount since the list showed it, or is no longer to be ordered: those are put back in the list
/// unmarked, so that the user sees what has changed and marks them again.
std::vector<Lock> lockMarked(Books& books, PaymentRun& run);

/// Records on the invoices that they are ordered, reading each again; an invoice gone meanwhile, or marked with no
/// amount, is skipped. Empties the other payments. One transaction.
void recordRun(Books& books, const PaymentRun& run);

/// The archive of a run, `#PRIKAZY/YYMMDD.pkb` by the computer's date below the start folder, or the first free of
/// YYMMDD01 to YYMMDD99 and then YYMMDD100 to YYMMDD999: the marked invoices of an amount, then the other payments of
/// an amount. Never replaces an archive. Gives its path; throws FileError when the folder or the file cannot be made.
QString writeArchive(Books& books, const PaymentRun& run, const std::vector<Uhradyo>& others);

} // namespace obrix::payorders
