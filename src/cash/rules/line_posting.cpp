#include "cash/rules/line_posting.h"

#include "cash/rules/row_writer.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"

namespace obrix::cash {

using namespace posting;

void postLine(Books& books, const Pokladna& row, const Allocation& counter, const PostingLocks& locks)
{
    if (counter.account == 0)
        return;
    // The desk's cash and VAT accounts, and its centre, are read as they stand now: another station may have taken
    // one off its list since the form checked the document.
    requirePostingAccounts(books, requireDesk(books, row.oznpo), row, row.typpo == "D");
    const Payment payment = Payment::of(row);
    postPayment(books, payment, prePostPayment(books, payment, payment.amount, counter), row.obdpo, locks);
}

void pairLine(Books& books, const Pokladna& row, const Faktury& invoice, const PostingLocks& locks)
{
    const Dod company = books.dod.row();
    if (invoice.deleted || invoice.zrufa || periodsForbidPairing(company, Book::Cash, invoice))
        return;
    const Payment payment = Payment::of(row);
    // A rounding or a later month of the invoice that the settings give no account for leaves this payment for the
    // deferred posting, and the rest of the document is stored all the same.
    if (const auto settlement = Settlement::of(books, payment, invoice);
        settlement.isWithin(company.dcaza) && !settlementFault(books, payment, invoice, settlement, row.obdpo))
        settle(books, payment, invoice, settlement, row.obdpo, locks);
}

} // namespace obrix::cash
