#pragma once

#include "posting/rules/invoice_lists.h"

namespace obrix::invoices {

using posting::Bounds;

using posting::Wanted;

/// Which open invoices the list of unpaid invoices takes, and how it orders them.
struct UnpaidConditions {
    /// The conditions that the list offers first.
    static UnpaidConditions initial(Books& books, const QString& side);

    QString side;
    Bounds<QDate> dueDates;
    /// A type or an account counts when it occurs anywhere in the text, so that any separator will do.
    Wanted types, accounts, text;
    Bounds<qint64> symbols;
    Bounds<Period> periods;
    bool byPartner = false, byIco = false;
    qint64 partner = 0, ico = 0;
    Bounds<int> priorities;
    /// As the invoices stood at the end of that period, instead of now.
    bool atPeriodEnd = false;
    Period periodEnd;
    /// Both or neither take all.
    bool domestic = true, foreign = true;
    bool advances = false, atCourt = true, buffers = false;
    /// Only shown by the layouts.
    bool daysSinceIssue = false;
    QDate overdueBefore;
    /// 1 due date, 2 partner number, 3 partner name, 4 variable symbol, 5 due date on a wide page, 6 the attachment of
    /// a tax document for receivables in insolvency.
    int sort = 1;
};

/// One invoice of the list.
struct UnpaidInvoice {
    Faktury invoice;
    /// Its place among the open invoices; buffered ones from 10000 and imported ones from 20000.
    int klic = 0;
    /// The partner number, where the layout groups by it.
    QString key;
    /// The unpaid share in percent, and the VAT of that share.
    Decimal podil, danfa1o, danfa2o;
};

struct UnpaidList {
    std::vector<UnpaidInvoice> rows;
    QString layout, nadpis, nadpis2;
};

/// The unpaid invoices in the chosen order, with the layout that fits them. Empty when no invoice had been stored by
/// the end of the period. Refuses a past period together with the buffers.
std::optional<UnpaidList> unpaidInvoices(Books& books, const UnpaidConditions& conditions);

/// The rows for a layout of the list: every field of the invoice, and `klic`, `poradi`, `podil`, `danfa1o`, `danfa2o`,
/// and as of `overdueBefore` the days since issue `dnu` and the days overdue `po_spl`.
Dataset unpaidRows(const UnpaidList& list, const QDate& overdueBefore);
/// What the export writes.
Dataset unpaidExport(const UnpaidList& list);

/// The unpaid share of an invoice in percent, within 0 and 100.
Decimal unpaidShare(const Faktury& invoice);

/// The open remainders of one partner, by how long they are overdue at a date.
struct OverdueSums {
    qint64 cislo = 0;
    QString adresa;
    /// Not yet due; 1 to 30 days; 31 to 90; 91 to 180; 181 to 360; longer.
    std::array<Decimal, 6> skup;
};

/// Which open invoices the recapitulation by due dates takes.
struct OverdueConditions {
    QString side;
    QDate date;
    Bounds<qint64> partners{true, 0, 9'999'999'999};
    bool atPeriodEnd = false;
    Period periodEnd;
    bool withoutAdvances = false, withoutCourt = false;
    /// 1 by name, 2 by number.
    int sort = 1;
};

/// Empty when no invoice had been stored by the end of the period.
std::optional<std::vector<OverdueSums>> overdueSums(Books& books, const OverdueConditions& conditions);
/// `skup1` to `skup6`.
Dataset overdueRows(const std::vector<OverdueSums>& sums);

/// The paid supplier invoices of natural persons whose last payment, not a write-off, lies in the range.
Dataset paidToPersons(Books& books, const QDate& from, const QDate& to);

} // namespace obrix::invoices
