#pragma once

#include "framework/data/books.h"

// How late the customers pay: every payment, write-off or offset of the customer invoices issued in a range of
// periods, which may reach back into the previous fiscal year, and every remainder still open, each with its delay in
// days after the due date.
namespace obrix::debtors {

struct DelayConditions {
    /// Both periods the open period of customer invoices.
    static DelayConditions initial(Books& books);

    Period obd1, obd2;
    qint64 fm1 = 0, fm2 = 9'999'999'999;
    /// 1 per customer, 2 per invoice.
    int volxx = 1;
};

/// One payment of an invoice, or its open remainder.
struct DelayRow {
    Period obdfa;
    QString drufa;
    qint64 sbofa = 0, cisfa = 0, cfmfa = 0;
    Decimal casfa;
    QDate prifa, datfa;
    QDate zdatum, zdatpl;
    QString zplatba, zozn;
    qint64 zcvupl = 0;
    Decimal uhrada;
    qint64 pocdnu = 0;
    Decimal tisdnu;
    QString nazev1;
};

struct CustomerDelay {
    qint64 cfmfa = 0;
    Decimal uhrada;
    qint64 pocdnu = 0;
    Decimal tisdnu, prumer;
    QString nazev1, nazev2, mesto;
};

struct Delays {
    /// Per invoice, by customer, period, register number and delay.
    std::vector<DelayRow> rows;
    /// The previous year's tables that could not be read.
    QStringList unread;
    /// Why the previous year was left out although a folder is named for it; empty when it was not.
    QString leftOut;
    /// Whether either year gave an invoice.
    bool anyInvoice = false;
    /// The periods of issue looked at: the range asked, pulled within the previous and the current year.
    Period from, to;
};

/// Each row counts from the payment date of a cash or bank payment, or else from the date the pairing was made; an
/// open remainder counts as paid `today`.
Delays paymentDelays(Books& books, const DelayConditions& chosen, const QDate& today);

/// The amount-weighted average delay of each customer.
std::vector<CustomerDelay> customerDelays(Books& books, const std::vector<DelayRow>& rows);

Dataset customerRows(const std::vector<CustomerDelay>& rows);
Dataset customerExport(const std::vector<CustomerDelay>& rows);
Dataset invoiceDelayRows(const std::vector<DelayRow>& rows);
Dataset invoiceDelayExport(const std::vector<DelayRow>& rows);

} // namespace obrix::debtors
