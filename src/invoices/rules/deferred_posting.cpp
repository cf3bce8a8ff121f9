#include "invoices/rules/deferred_posting.h"

#include "posting/rules/periods.h"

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
        uctfaktp(books, stored).add(openPeriod(books, stored.smefa, stored.drufa), lines).commit(locks);
        stored.zucfa = true;
    });
}

} // namespace obrix::invoices
