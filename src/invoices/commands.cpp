#include "invoices/commands.h"

#include "framework/data/access.h"
#include "invoices/forms/buffer_list.h"
#include "invoices/forms/closing.h"
#include "invoices/forms/deferred_list.h"
#include "invoices/forms/invoice_book.h"
#include "invoices/forms/invoice_import.h"
#include "invoices/forms/payment_balance.h"
#include "invoices/forms/posting_check.h"
#include "invoices/forms/register_browse.h"
#include "invoices/forms/revaluation.h"
#include "invoices/forms/slip_forms.h"
#include "invoices/forms/type_list.h"
#include "invoices/forms/unpaid_invoices.h"

namespace obrix::invoices {

namespace {

/// Enters the invoices of a side into its buffer, and stores them from there.
void vstfakt(Books& books, const QString& side)
{
    prginit(books, side.front(), 'V');
    books.open(books.dod, books.afm, books.drufakt, books.dandok, books.anucty, books.faktury, books.hlaknif);
    const Buffer buffer = Buffer::of(books, side);
    const auto locks = openForEntry(books, buffer);
    zfaktury(books, buffer);
}

/// Takes issued invoices from another program into the import buffer, and lets the user correct and store them there.
void vstfaktImport(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.dod, books.afm, books.drufakt, books.dandok, books.anucty, books.syucty, books.str, books.uzakaz,
               books.meny, books.faktury, books.hlaknif, books.nastimp);
    const Buffer buffer = Buffer::imported(books);
    const auto locks = openForEntry(books, buffer);
    natfa(books);
    zfaktury(books, buffer);
}

/// Keeps the settings of invoice imports. No station can import meanwhile, so the pack at the end is safe.
void natfan(Books& books)
{
    prginit(books, 'O', 'V');
    books.open(books.nastimp);
    const Lock imports = books.nastimp.exclusive();
    showInvoiceImportSettings(books);
}

/// Posts the invoices that were stored without a posting.
void uctfa(Books& books, const QString& side)
{
    prginit(books, side.front(), 'U');
    books.open(books.dod, books.drufakt, books.anucty, books.faktury, books.hlaknif);
    showUnpostedInvoices(books, side);
}

/// Prints the transmittal slips of stored invoices.
void pruvhk(Books& books, const QString& side)
{
    prginit(books, side.front(), 'K');
    books.open(books.dod, books.faktury, books.hlaknif);
    printStoredSlips(books, side);
}

/// Closes a month of one invoice book.
void uzaverf(Books& books, const QString& side)
{
    prginit(books, 'F', 'V');
    books.open(books.dod, books.faktury, books.drufakt, books.hlaknif);
    closeInvoiceMonth(books, side);
}

/// Checks the saldo accounts of a side against its invoices.
void kontr(Books& books, const QString& side)
{
    prginit(books, side.front(), 'K');
    books.open(books.dod, books.anucty, books.drufakt, books.faktury, books.hlaknif);
    printSaldoCheck(books, side);
}

/// Revalues the open foreign-currency invoices of a side.
void kursfa(Books& books, const QString& side)
{
    prginit(books, side.front(), 'U');
    books.open(books.dod, books.drufakt, books.anucty, books.meny, books.faktury, books.hlaknif, books.plafa);
    revalueOpenInvoices(books, side);
}

/// Prints the invoice book of a side.
void t0fakt(Books& books, const QString& side)
{
    prginit(books, side.front(), 'K');
    books.open(books.dod, books.drufakt, books.faktury, books.hlaknif, books.afm);
    printInvoiceBook(books, side);
}

/// Lists the unpaid invoices of a side. The menu's second argument means nothing.
void t1fakt(Books& books, const QString& side)
{
    prginit(books, side.front(), 'K');
    books.open(books.dod, books.drufakt, books.faktury, books.plafa, books.afm);
    printUnpaidInvoices(books, side);
}

/// Sums the open invoices of each partner by how long they are overdue.
void t1nepl(Books& books, const QString& side)
{
    prginit(books, side.front(), 'K');
    books.open(books.dod, books.afm, books.faktury, books.plafa);
    printOverdueRecapitulation(books, side);
}

/// Lists the supplier invoices that natural persons were paid.
void t1fyzic(Books& books)
{
    prginit(books, 'D', 'K');
    books.open(books.dod, books.drufakt, books.afm, books.faktury);
    printPaidToPersons(books);
}

/// Prints the supplier invoices that payment orders have still to cover.
void t2fakt(Books& books)
{
    prginit(books, 'D', 'K');
    books.open(books.dod, books.drufakt, books.faktury, books.afm);
    printInvoicesForPaymentOrders(books);
}

/// Prints the cash and bank balances followed by the invoices falling due.
void t0bil(Books& books)
{
    prginit(books, 'F', 'K');
    books.open(books.dod, books.faktury, books.pokl, books.uctyb);
    printPaymentBalance(books);
}

/// Keeps the invoice types.
void pdruf(Books& books)
{
    prginit(books, 'F', 'V');
    books.open(books.drufakt, books.dod, books.anucty);
    showInvoiceTypes(books);
}

/// Browses the stored invoices of a side, and corrects them.
void hledfa(Books& books, const QString& side)
{
    prginit(books, side.front(), 'P');
    books.open(books.dod, books.dandok, books.drufakt, books.anucty, books.syucty, books.str, books.afm, books.uzakaz,
               books.meny, books.faktury, books.platby, books.pokladna, books.hlaknif, books.pokl, books.uctyb,
               books.plafa, books.blokypoh, books.pdp_cis, books.pdp_zaz);
    showRegister(books, side);
}

/// The commands of the register browse.
void addRegisterCommands(Commands& commands)
{
    for (const QString side : {"D", "O"})
        commands["hledfa('" + side + "')"] = [=](Books& books) { hledfa(books, side); };
}

} // namespace

void addCommands(Commands& commands)
{
    for (const QString side : {"D", "O"}) {
        const auto add = [&](const QString& call, void command(Books&, const QString&)) {
            commands[call.arg(side)] = [=](Books& books) { command(books, side); };
        };
        add("vstfakt(false, '%1')", vstfakt);
        add("uctfa('%1')", uctfa);
        add("pruvhk('%1')", pruvhk);
        add("uzaverf('%1')", uzaverf);
        add("kontr('%1')", kontr);
        add("kursfa('%1')", kursfa);
        add("t0fakt('%1')", t0fakt);
        add("t1fakt('%1', 1)", t1fakt);
        add("t1nepl('%1')", t1nepl);
    }
    commands["vstfakt(true, 'O')"] = vstfaktImport;
    commands["natfan"] = natfan;
    commands["pdruf"] = pdruf;
    commands["t1fyzic"] = t1fyzic;
    commands["t2fakt('D', 2)"] = t2fakt;
    commands["t0bil"] = t0bil;
    addRegisterCommands(commands);
}

} // namespace obrix::invoices
