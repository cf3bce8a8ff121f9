/*
 * Books an account's exchange difference: the crown balance is set to the revalued one, and an
 * item carrying the same difference is appended to account for the change. Both writes belong in
 * the caller's transaction, or the balance and the items would part.
 */
#include "bank/rules/revaluation.h"

#include "posting/rules/allocation.h"
#include "posting/rules/numbering.h"
#include "posting/rules/periods.h"

namespace obrix::bank {

using namespace posting;

// The unnamed locks parameter is never read; it makes a caller show that it holds the posting
// locks.
Payment writeDifference(Books& books, const Revaluation& revaluation, const PostingLocks&)
{
    // revalue() has found the account unchanged in this transaction.
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access)
    const Uctyb account = books.uctyb.edit(books.uctyb.find(Uctyb::Druuc == revaluation.holding.code).value(),
                                           [&](Uctyb& stored) { stored.zustuc = revaluation.newBalance(); });
    // zbypl starts at the full difference, so all of it is still open for posting on return. No
    // currency amount is given, just as zustmuc stays untouched above.
    return Payment::of(books.platby.append({.id = newDocumentId(books.platby, "B"),
                                            .obdpl = obd_bank(books, account.druuc),
                                            .banpl = account.druuc,
                                            .cvupl = differenceLine,
                                            .caspl = revaluation.difference(),
                                            .zbypl = revaluation.difference(),
                                            .datpl = revaluation.date,
                                            .adrpl = revaluation.text,
                                            .anupl = account.uctuc,
                                            .strpl = posting::keepsCentres(books) ? account.struc : 0,
                                            .cizmpl = true,
                                            .menapl = account.menauc,
                                            .kurspl = revaluation.rate}));
}

} // namespace obrix::bank
