/*
 * Closes a month of one side's invoices: finds the lowest period, requires the posting up to it,
 * asks the user, then locks and closes. Nothing is locked while a question is open.
 */
#include "invoices/forms/closing.h"

#include "framework/ui/messages.h"
#include "invoices/rules/closing.h"
#include "invoices/rules/invoice_types.h"
#include "posting/forms/closing_form.h"

namespace obrix::invoices {

using namespace posting;

namespace {

// Returns the codes chosen when the book keeps periods per type; otherwise an empty value after a
// plain yes. Each way of declining throws.
ClosedCodes askWhatToClose(Books& books, Book book, Period month)
{
    if (hasPeriodsPerType(books.dod.row(), book)) {
        const auto choice = askClosing(books, book, month);
        if (!choice)
            throw Refusal("Uzávěrka faktur nebyla provedena.");
        return choice->codes;
    }
    requireOpenIn(books, book, month);
    const QString question =
        book == Book::Suppliers ? "Přejete si uzavřít DODAV.FA za období " : "Přejete si uzavřít ODBĚR.FA za období ";
    if (!ui::jistota(books, question + month.toString() + " ?"))
        throw Refusal("Uzávěrka nebyla proveena.", Refusal::Style::Stop);
    return std::nullopt;
}

} // namespace

void closeInvoiceMonth(Books& books, const QString& side)
{
    const Book book = bookOfSide(side);
    const Period month = lowestPeriod(books.dod.row());
    requirePostedUpTo(books, book, month);
    const ClosedCodes types = askWhatToClose(books, book, month);
    try {
        // Both locks last to the end of the block: posting first, then the registers, then the
        // closing itself.
        const PostingLocks locks = zamkni_hkf(books, "F");
        const auto registers = lockRegisters(books, book, types);
        closeInvoiceBook(books, book, month, types, locks);
    } catch (const Refusal& reason) {
        // The actual reason is shown here; the caller gets only the general refusal.
        books.zq.show(reason);
        throw Refusal("Uzávěrka nebyla provedena.", Refusal::Style::Stop);
    }
    ui::oznam(books, "Uzávěrka proběhla a bylo nastaveno období " + month.next().toString() + " !");
}

} // namespace obrix::invoices
