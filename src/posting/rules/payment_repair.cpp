/*
 * Carries a repaired payment's new key over to its stored journal lines, by comparing the keys
 * that `postingOf` gives before and after.
 */
#include "posting/rules/payment_repair.h"

#include "posting/rules/journal_writer.h"

namespace obrix::posting {

void relabelLines(Books& books, const Payment& before, const Payment& after, const std::function<void()>& announce)
{
    const Hlaknif old = postingOf(books, before).key(), key = postingOf(books, after).key();
    // A changed symbol of a cash document neither triggers the edit nor reaches its lines.
    const bool followsSymbol = after.book == Book::Bank;
    if (key.pozn == old.pozn && key.dtyp == old.dtyp && (!followsSymbol || key.dvars == old.dvars))
        return;
    if (announce)
        announce();
    books.hlaknif.where(Hlaknif::Did == after.id && Hlaknif::Did != "" && linesOf(after.book)).edit([&](Hlaknif& line) {
        line.pozn = key.pozn;
        line.dtyp = key.dtyp;
        if (followsSymbol)
            line.dvars = key.dvars;
    });
}

} // namespace obrix::posting
