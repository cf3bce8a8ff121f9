#include "posting/rules/bank_items.h"

#include "framework/values/errors.h"
#include "posting/rules/numbering.h"
#include "posting/rules/vat_split.h"

namespace obrix::posting {

Platby vstbankp(Books& books, Platby item, int statement, const PostingLocks&)
{
    if (item.typpl != "D")
        item.vat() = VatSplit();
    return books.transaction([&] {
        item.cvupl = cvumax(books, item.banpl, statement, item.obdpl);
        item.id = newDocumentId(books.platby, "B");
        int moved = 0;
        const bool keepsCentres = books.dod.row().dstr;
        books.uctyb.where(Uctyb::Druuc == item.banpl).edit([&](Uctyb& account) {
            // The item was typed, and its pre-posting made, for the account as the form read it.
            if (account.uctuc != item.anupl || account.cizmuc != item.cizmpl ||
                (account.cizmuc && account.menauc != item.menapl))
                throw Refusal(accountChanged);
            item.strpl = keepsCentres ? account.struc : 0;
            account.cisuc = statement;
            account.zustuc += item.caspl;
            account.zustmuc = account.cizmuc ? account.zustmuc + item.casplm : account.zustuc;
            ++moved;
        });
        // The account's balance is the sum of its items: an item that moved none, or two, would break it for good.
        ensure(moved == 1, "a bank item moves the balance of its one account");
        return books.platby.append(item);
    });
}

} // namespace obrix::posting
