#pragma once

#include "posting/rules/condition_bounds.h"

namespace obrix::invoices {

using posting::Bounds;

/// Which invoices of a side the invoice book takes.
struct BookConditions {
    /// Nothing ticked, and the bounds that are offered first.
    static BookConditions initial(Books& books, const QString& side);

    QString side;
    Bounds<Period> periods;
    Bounds<qint64> numbers, symbols;
    Bounds<QDate> dueDates;
    Bounds<Decimal> amounts;
    bool byType = false, byPartner = false, byText = false, byAccount = false;
    QString type, text, account;
    qint64 partner = 0;
};

struct SelectedInvoices {
    /// In the order of entry.
    std::vector<Faktury> rows;
    /// "DOD.F. & OBDOBĺ=2012/03".
    QString napis;
};

/// The invoices that meet the conditions; none is no error here.
SelectedInvoices selectInvoices(Books& books, const BookConditions& conditions);

/// The same ordered by type, for the layouts that group by it.
std::vector<Faktury> byType(std::vector<Faktury> invoices);

/// The variants of the book: one row per invoice, with the name of its type.
Dataset invoiceRows(Books& books, const std::vector<Faktury>& invoices);
/// The turnover of each partner, the largest tax base first.
Dataset partnerTurnovers(Books& books, const std::vector<Faktury>& invoices);
/// The posting of each invoice apart from its own and its VAT lines, as the layout `r0faktu` lists it.
Dataset postingRows(Books& books, const std::vector<Faktury>& invoices);

/// What the exports write for a variant (1 to 6).
Dataset bookExport(Books& books, const std::vector<Faktury>& invoices, int variant);

} // namespace obrix::invoices
