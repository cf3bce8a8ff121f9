/*
 * Prints two overviews for planning payments: the payment balance, after asking for its dates, and
 * the supplier invoices awaiting payment orders, after a yes or no. Giving up either question
 * prints nothing.
 */
#include "invoices/forms/payment_balance.h"

#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "invoices/rules/payment_balance.h"

namespace obrix::invoices {

using namespace ui;

void printPaymentBalance(Books& books)
{
    const QDate today = books.station.datum;
    // The dates offered surround today: on 15 May the balances are of 14 May and the due dates run
    // from 15 April to 15 June.
    QDate datump = today.addDays(-1), datum1 = today.addMonths(-1), datum2 = today.addMonths(1);
    Form form(books, "Podmínky pro tisk přehledu platební bilance");
    form.translated();
    form.row("Datum zůstatků pokladny a banky:", date(datump));
    form.row("Datum splatnosti faktur:", dateRange(datum1, datum2));
    form.buttons(okButton("tisk"), cancelButton("konec"));
    if (form.run())
        tiskw(books, "r0bil", Dataset::of(paymentBalance(books, datump, datum1, datum2)));
}

void printInvoicesForPaymentOrders(Books& books)
{
    if (!jistota(books, "Vytisknou dod.fakt. pro příkazy k úhradě ?", true))
        return;
    const UnpaidList list = invoicesForPaymentOrders(books);
    tiskw(books, list.layout, unpaidRows(list, {}), {{"nadpis", list.nadpis}, {"qpdnu", false}, {"qzahr", false}});
}

} // namespace obrix::invoices
