/*
 * Merges the bank items of two folders in memory, then rewrites the new folder's table from the
 * result. Old records come first, in the order read, each giving way to the new folder's row that
 * matches it; unmatched own rows follow. Own rows must be read before the table is emptied.
 */
#include "novyr/rules/bank_items.h"

#include "framework/data/books.h"
#include "framework/values/unique_names.h"
#include "novyr/rules/table_copy.h"

#include <set>

namespace obrix::novyr {

namespace {

/// A carried item is posted and paired anew in the new year.
void reopen(Platby& item)
{
    item.zbypl = item.caspl;
    item.zbyplm = item.casplm;
    item.zrupl = false;
}

} // namespace

void carryBankItems(Books& fresh, const QString& oldFolder, Period firstPeriod, DocumentKeys& keys)
{
    const AnyTable old = fresh.station.store.table({oldFolder}, "PLATBY", Access::ReadOnly);
    if (!old.exists())
        return;
    const RowMapping mapping(old, Platby::structure().fields());

    // The new folder's own items of the new year; those of earlier periods go.
    const std::vector<Platby> own = fresh.platby.where(Platby::Obdpl >= firstPeriod).rows();
    // Own rows already carried in an old record's place, so that the last loop does not add them
    // again.
    std::set<RecordNumber> placed;
    const auto held = [&](const Platby& item) -> const Platby* {
        for (const Platby& row : own)
            if (item.id.isEmpty() ? documentKey(row) == documentKey(item) : row.id == item.id)
                return &row;
        return nullptr;
    };

    std::vector<Platby> carried;
    old.forEachRecord({}, [&](const Record& record) {
        Platby item;
        const Record mapped = mapping.map(record);
        for (std::size_t field = 0; field < mapped.values.size(); ++field)
            Platby::structure().set(&item, int(field), mapped.values[field]);
        // With a first period of 201201, an item of 201112 stays behind.
        if (item.obdpl < firstPeriod)
            return;
        if (const Platby* there = held(item)) {
            placed.insert(there->recno);
            carried.push_back(*there);
            return;
        }
        // Only after held(), which compares by key just where the ID is empty.
        if (item.id.isEmpty())
            item.id = "B" + uniqueName();
        reopen(item);
        carried.push_back(item);
    });
    for (const Platby& row : own)
        if (!placed.contains(row.recno))
            carried.push_back(row);

    fresh.platby.zap();
    for (Platby& item : carried) {
        // The record number read before the table was emptied no longer holds.
        item.recno = 0;
        keys.add(fresh.platby.append(item));
    }
}

} // namespace obrix::novyr
