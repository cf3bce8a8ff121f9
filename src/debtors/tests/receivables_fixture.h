#pragma once

#include "support/books/documents.h"
#include "support/books/sample_year.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::debtors::test {

using namespace obrix::test;

/// The end of March 2012, both by the working date and by the computer's clock, with two customers:
/// 101 Dřevostav Brno s.r.o., IČO 25512345, and 104 Penzion Na Kopci, IČO 61987654.
struct Receivables : FormTest {
    Receivables()
    {
        useUsualSetting(books);
        clock.time = QDateTime(QDate(2012, 3, 31), QTime(10, 0));
        station.datum = QDate(2012, 3, 31);
        books.afm.append({.fcis = 101,
                          .fna1 = "Dřevostav Brno s.r.o.",
                          .fuli = "Kounicova 12",
                          .fobe = "Brno",
                          .fpsc = 60200,
                          .fico = 25512345,
                          .fuct = "19-2000145399/0800"});
        books.afm.append({.fcis = 104, .fna1 = "Penzion Na Kopci", .fobe = "Telč", .fico = 61987654});
    }

    Faktury owes(qint64 partner, qint64 symbol, const Decimal& amount, const QDate& due, Faktury invoice = {})
    {
        invoice.cfmfa = partner;
        invoice.icofa = partner == 101 ? 25512345 : partner == 104 ? 61987654 : 0;
        invoice.cisfa = symbol;
        invoice.casfa = amount;
        invoice.datfa = due;
        if (invoice.ad1fa.isEmpty())
            invoice.ad1fa = partner == 101 ? "Dřevostav Brno s.r.o." : partner == 104 ? "Penzion Na Kopci" : "";
        if (!invoice.prifa.isValid())
            invoice.prifa = due.addDays(-14);
        return addInvoice(books, invoice);
    }

    /// The invoices of the lists: 101 owes 12,500.00, 800.50 and 3,000.00, and 104 owes 1,700.00 and 2,500.00.
    void addDebts()
    {
        owes(101, 2012007, Decimal(12500), QDate(2012, 2, 15));
        owes(101, 2012011, 800.50_d, QDate(2012, 3, 1));
        owes(101, 2012021, Decimal(3000), QDate(2012, 4, 10));
        owes(104, 2012030, Decimal(1700), QDate(2012, 3, 20));
        owes(104, 2012031, Decimal(2500), QDate(2012, 3, 25));
    }
};

} // namespace obrix::debtors::test
