/*
 * Looks up what may be done with a copy by its kind, and filters copies by partner name and item
 * text.
 */
#include "issuing/rules/copies.h"

namespace obrix::issuing {

namespace {

/// Penalty and tax-correction copies are kept for the record only.
const CopyKind kinds[] = {
    {"F", true, true}, {"Z", true, true}, {"C", true, true}, {"P", false, false}, {"I", false, false}};
// Both flags are false, so a kind that is not in the table can be neither reprinted nor corrected.
const CopyKind unknown{};

} // namespace

const CopyKind& copyKindOf(const QString& dru)
{
    for (const CopyKind& kind : kinds)
        if (kind.dru == dru)
            return kind;
    return unknown;
}

bool passesSearch(const Opisy& copy, const QString& name, const QString& items)
{
    const QString wantedName = name.trimmed().toUpper(), wantedItems = items.trimmed().toUpper();
    // An empty search text lets each copy through; with both filled, both have to match.
    return (wantedName.isEmpty() || copy.adr1.toUpper().contains(wantedName)) &&
           (wantedItems.isEmpty() || copy.ozbozi.toUpper().contains(wantedItems));
}

} // namespace obrix::issuing
