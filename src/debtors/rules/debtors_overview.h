#pragma once

#include "framework/data/books.h"
#include "posting/rules/invoice_lists.h"

// The list of customers who owe: their unsettled invoices under optional conditions, in four layouts.
namespace obrix::debtors {

using posting::Bounds;
using posting::Wanted;

/// Which invoices the list takes and how it shows them.
/// The boxes that list invoice types and accounts hold so many characters.
inline constexpr int listOfTypesWidth = posting::listBoxWidth;

struct OverviewConditions {
    /// The conditions that the form offers first.
    static OverviewConditions initial(Books& books);

    Bounds<Period> periods;
    Bounds<QDate> dueDates;
    Bounds<qint64> symbols, partners;
    Bounds<int> centres;
    /// A type or an account counts when it occurs anywhere in the text.
    Wanted types, accounts;
    bool withoutCourt = false;
    /// Only with the order by company number.
    bool byIco = false;
    qint64 ico = 0;
    /// An invoice due before this day is overdue.
    QDate overdueBefore;
    /// 1 overview, 2 by centres, 3 list of debtors, 4 overdue column.
    int layout = 1;
    /// 1 by name, 2 by partner number, 3 by company number.
    int sort = 1;
};

/// The conditions in words, for the heading of the layouts.
QString podminka(const OverviewConditions& chosen);

/// One invoice of the list, with what the list adds to it.
struct DebtorInvoice {
    Faktury invoice;
    /// The partner's company number; 0 when the partner is not in the list.
    qint64 fico = 0;
    QString klic;
    int dny_spl = 0, dny_po = 0;
    Decimal zaplaceno, kc_po;
    QString fna1, fna2, fuli, fobe, snaz;
};

/// The invoices in the order of the layout, or none when no invoice meets the conditions.
std::vector<DebtorInvoice> debtorInvoices(Books& books, const OverviewConditions& chosen);

/// One debtor of the list of debtors.
struct DebtorSum {
    qint64 fico = 0, cfmfa = 0;
    QString ad1fa, ad2fa, adresa;
    Decimal zbyfa, zbyfa_po;
    int pocet = 0, pocet_po = 0;
};

/// The debtors as the list prints them: one for each name and partner (and company number when ordered by it).
std::vector<DebtorSum> debtorSums(Books& books, const std::vector<DebtorInvoice>& invoices,
                                  const OverviewConditions& chosen);

/// The report layout of the chosen list.
QString overviewLayout(const OverviewConditions& chosen);
/// What that layout prints.
Dataset overviewRows(Books& books, const std::vector<DebtorInvoice>& invoices, const OverviewConditions& chosen);
/// What the export of the chosen list writes.
Dataset overviewExport(Books& books, const std::vector<DebtorInvoice>& invoices, const OverviewConditions& chosen);

} // namespace obrix::debtors
