#include "issuing/rules/copies.h"

namespace obrix::issuing {

namespace {

/// Until their own documents are issued here, advance and foreign-language copies answer as the penalty ones.
const CopyKind kinds[] = {
    {"F", true, true}, {"Z", false, false}, {"C", false, false}, {"P", false, false}, {"I", false, false}};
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
    return (wantedName.isEmpty() || copy.adr1.toUpper().contains(wantedName)) &&
           (wantedItems.isEmpty() || copy.ozbozi.toUpper().contains(wantedItems));
}

} // namespace obrix::issuing
