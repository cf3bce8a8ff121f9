/*
 * Posts invoices that were stored without a posting. A caller lists them with unpostedInvoices,
 * reads one again with rereadUnposted, and hands it with its lines to postInvoice, which repeats
 * the check on the row it is about to change.
 */
#include "invoices/rules/deferred_posting.h"

#include "posting/rules/chosen_invoice.h"
#include "posting/rules/periods.h"
#include "posting/rules/pre_posting_check.h"

namespace obrix::invoices {

using namespace posting;

Query<Faktury> unpostedInvoices(Books& books, const QString& side)
{
    // Any side but "D" means customers, and any smefa but "D" counts as theirs.
    return books.faktury.where(!Faktury::Zucfa && (side == "D" ? Faktury::Smefa == "D" : Faktury::Smefa != "D"));
}

Faktury rereadUnposted(Books& books, const Faktury& listed)
{
    // An old invoice without an ID is known by its record alone.
    const std::optional<Faktury> now = listed.id.trimmed().isEmpty() ? std::optional(books.faktury.read(listed.recno))
                                                                     : books.faktury.find(Faktury::Id == listed.id);
    if (!now)
        throw Refusal("Fakturu " + invoiceName(listed) + " mezitím smazal jiný uživatel.");
    requireUnposted(listed, *now);
    return *now;
}

void requireUnposted(const Faktury& listed, const Faktury& now)
{
    // A record read by its number may hold another invoice by now, so the ID is compared as well.
    if (now.deleted || now.id != listed.id)
        throw Refusal("Fakturu " + invoiceName(listed) + " mezitím smazal jiný uživatel.");
    if (now.zucfa)
        throw Refusal("Fakturu " + invoiceName(listed) + " mezitím zaúčtoval jiný uživatel.");
}

void postInvoice(Books& books, const Faktury& invoice, const PrePosting& lines, const PostingLocks& locks)
{
    books.faktury.edit(invoice, [&](Faktury& stored) {
        requireUnposted(invoice, stored);
        // The editor checked the lines before the locks were taken; another station may have changed the chart since.
        if (auto refused = prePostingFault(books, lines))
            throw *refused;
        // The flag is set only after the journal lines are committed. Set earlier, it could mark
        // an invoice whose posting had failed.
        uctfaktp(books, stored).add(openPeriod(books, stored.smefa, stored.drufa), lines).commit(locks);
        stored.zucfa = true;
    });
}

} // namespace obrix::invoices
