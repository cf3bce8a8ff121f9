#include "invoices/rules/deferred_posting.h"

#include "posting/rules/periods.h"
#include "posting/rules/pre_posting_check.h"

namespace obrix::invoices {

using namespace posting;

Query<Faktury> unpostedInvoices(Books& books, const QString& side)
{
    return books.faktury.where(!Faktury::Zucfa && (side == "D" ? Faktury::Smefa == "D" : Faktury::Smefa != "D"));
}

void requireUnposted(const Faktury& invoice)
{
    if (invoice.zucfa || invoice.deleted)
        throw Refusal("Fakturu mezitím zaúčtoval nebo vymazal jiný uživatel.");
}

void postInvoice(Books& books, const Faktury& invoice, const PrePosting& lines, const PostingLocks& locks)
{
    books.faktury.edit(invoice, [&](Faktury& stored) {
        requireUnposted(stored);
        // The editor checked the lines before the locks were taken; another station may have changed the chart since.
        if (auto refused = prePostingFault(books, lines))
            throw *refused;
        uctfaktp(books, stored).add(openPeriod(books, stored.smefa, stored.drufa), lines).commit(locks);
        stored.zucfa = true;
    });
}

} // namespace obrix::invoices
