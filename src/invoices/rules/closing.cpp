/*
 * Closes a month of the supplier or customer invoice book. closeInvoiceBook runs everything in one
 * transaction: first the checks, then the closing of the whole book or of chosen types, and last
 * the company's periods. Both ways move the open periods before they lock the journal lines.
 */
#include "invoices/rules/closing.h"

#include "invoices/rules/deferred_posting.h"
#include "invoices/rules/invoice_types.h"

namespace obrix::invoices {

using namespace posting;

namespace {

Refusal closedAlready(Book book, Period month)
{
    return Refusal(
        (book == Book::Suppliers ? "Dodav.faktury již byly za období " : "Odběr.faktury již byly za období ") +
        month.toString() + " uzavřeny");
}

void closeWholeBook(Books& books, Book book, Period month)
{
    requireOpenIn(books, book, month);
    setOpenPeriod(books, book, month.next());
    alignTypePeriods(books, book);
    lockLines(books, linesOf(book) && Hlaknif::Obdobi <= month);
}

void closeTypes(Books& books, Book book, Period month, const QStringList& codes)
{
    // Only chosen types that are still at or before the month move. One that is already past it
    // keeps its later period.
    typesOf(books, book)
        .where(oneOf(Drufakt::Drufa, {codes.begin(), codes.end()}) && Drufakt::Obdjf <= month)
        .edit([&](Drufakt& type) { type.obdjf = month.next(); });
    followTypePeriods(books, book);
    // The limit is each type's own open period, exclusive: with obdjf at 5/2024, lines up to
    // 4/2024 are locked. The loop therefore reads the types after they have moved.
    for (const Drufakt& type : books.drufakt.rows())
        lockLines(books,
                  startsWith(Hlaknif::Dtyp, "F") && Hlaknif::Ddruh == type.drufa && Hlaknif::Obdobi < type.obdjf);
}

} // namespace

void requirePostedUpTo(Books& books, Book book, Period month)
{
    const Dod company = books.dod.row();
    const bool skipsTest = book == Book::Suppliers ? company.df_kzauct : company.of_kzauct;
    if (!skipsTest && unpostedInvoices(books, letterOf(book)).where(Faktury::Obdfa <= month).exists())
        throw Refusal("V uzavíraném období nebyly zaúčtovány všechny faktury.#Uzávěrka nemohla být provedena.");
}

void requireOpenIn(Books& books, Book book, Period month)
{
    if (openPeriodOf(book)(books.dod.row()) > month)
        throw closedAlready(book, month);
}

void closeInvoiceBook(Books& books, Book book, Period month, const ClosedCodes& types, const PostingLocks&)
{
    books.transaction([&] {
        // The month was read before the user chose what to close: another station may have closed it since.
        if (lowestPeriod(books.dod.row()) != month)
            throw closedAlready(book, month);
        requirePostedUpTo(books, book, month);
        if (types)
            closeTypes(books, book, month, *types);
        else
            closeWholeBook(books, book, month);
        raiseLockedPeriod(books, book, month);
        // Comes last, because the lowest period is worked out from the company row as the steps
        // above left it.
        books.dod.edit([](Dod& company) { company.dobd = lowestPeriod(company); });
    });
}

} // namespace obrix::invoices
