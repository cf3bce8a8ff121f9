/*
 * Puts the journal's records into document order in place. Under an exclusive lock and inside one
 * transaction it sums both sides, copies the table aside, packs it, reorders it by record numbers
 * and sums again to prove that no amount changed.
 */
#include "ledger/rules/journal_sort.h"

#include "framework/values/errors.h"

namespace obrix::ledger {

namespace {

struct Totals {
    Decimal md, dal;
    bool operator==(const Totals&) const = default;
};

Totals totalsOf(const Query<Hlaknif>& lines)
{
    return {lines.sum(Hlaknif::Md), lines.sum(Hlaknif::Dal)};
}

} // namespace

bool sortJournal(Books& books)
{
    const Lock held = books.hlaknif.exclusive();
    return books.transaction([&] {
        const Query<Hlaknif> lines = books.hlaknif.all();
        if (!lines.exists())
            return false;
        const Totals before = totalsOf(lines);

        Table<Hlaknif>& journal = books.hlaknif;
        // The copy must come before the packing, as it takes the deleted records too.
        books.station.store.replace(
            books.folder, previousJournal, journal.fields(), {},
            [&](const RecordVisitor& visit) { journal.forEachRecord({.withDeleted = true}, visit); });
        journal.pack();
        // The kind comes before the type, so that one desk's receipts and expenses stand together.
        journal.reorder(journal.all()
                            .orderBy(Hlaknif::Obdobi, Hlaknif::Ddruh, Hlaknif::Dtyp, Hlaknif::Dobdobi, Hlaknif::Dintcis,
                                     Hlaknif::Sdruh, Hlaknif::Styp, Hlaknif::Sintcis)
                            .recordNumbers());
        // Reordering may only move lines, so a different sum means that some were lost, doubled or
        // altered.
        if (totalsOf(journal.all()) != before)
            throw Refusal("Při třídění souboru nastala chyba.\nSetřiďování bylo přerušeno.", Refusal::Style::Stop);
        return true;
    });
}

} // namespace obrix::ledger
