#pragma once

#include "framework/data/books.h"

// The sorting of unsettled customer invoices into the groups that decide whether a reserve for a doubtful receivable
// may be created: insolvency, small receivables, sued ones by months overdue, others up to 200 thousand.
namespace obrix::debtors {

/// The group of an invoice.
enum ReserveGroup {
    NotEligible = 0,
    Insolvency = 10,
    Small = 20,
    UpTo200k = 30,
    /// 40 to 45 by the months overdue.
    Sued = 40,
};

/// `vrat_blok`: the text of a group.
QString vrat_blok(int type);

/// `mesice_po`: whole months from a due date to a day, counted back from that day a year and then a month at a time,
/// each step from the day the previous one reached; 0 for an empty date, at most 240.
int mesice_po(const QDate& due, const QDate& asOf);

/// An invoice with its group.
struct ReserveInvoice {
    Faktury invoice;
    bool konkurz = false;
    int typ_bloku = 0;
    int mesice_po = 0;
};

/// Which groups are wanted, and the day at which they are reckoned.
struct ReserveChoice {
    /// The last day of the fiscal year.
    static ReserveChoice initial(Books& books);

    QDate asOf;
    bool notEligible = false, insolvency = true, small = true, upTo200k = true, sued = true;
};

/// The invoices of the chosen groups, by group and due date.
std::vector<ReserveInvoice> reserveGroups(Books& books, const ReserveChoice& choice);

/// Every field of the invoice and `konkurz`, `typ_bloku`, `mesice_po` and `naz_bloku`.
Dataset reserveRows(const std::vector<ReserveInvoice>& rows);
/// What the export writes.
Dataset reserveExport(const std::vector<ReserveInvoice>& rows);

} // namespace obrix::debtors
