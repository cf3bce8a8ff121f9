/*
 * Turns a lock that cannot be had into a refusal, and otherwise hands it to the caller, whose
 * scope decides how long it is held.
 */
#include "cash/forms/locking.h"

namespace obrix::cash {

posting::PostingLocks lockDocuments(Books& books, const QString& letters, const QString& failed)
{
    std::optional<posting::PostingLocks> locks;
    if (!books.zq.attempt([&] { locks.emplace(posting::zamkni_hkf(books, letters)); }))
        throw Refusal(failed, Refusal::Style::Stop);
    return std::move(*locks);
}

Lock lockDesk(Books& books, const QString& desk)
{
    auto found = books.pokl.find(Pokl::Drupo == desk);
    std::optional<Lock> lock;
    // A desk that was not found refuses at once, without an attempt to lock.
    if (!found || !books.zq.attempt([&] { lock.emplace(books.pokl.lock(*found)); }))
        throw Refusal("Pokladna " + desk + " nemohla být nahrána.");
    return std::move(*lock);
}

} // namespace obrix::cash
