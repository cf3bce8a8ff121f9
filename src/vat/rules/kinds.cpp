/*
 * Keeps a copy of the tax-document kinds by code for lookups, and brings an older table of kinds
 * up to the present structure.
 */
#include "vat/rules/kinds.h"

namespace obrix::vat {

Kinds::Kinds(Books& books)
{
    // Of two rows with the same code, emplace keeps the first.
    for (const Dandok& kind : books.dandok.rows())
        kinds_.emplace(kind.drudd, kind);
}

// The pointer stays valid as long as this object, since the map is filled only in the constructor.
const Dandok* Kinds::find(const QString& code) const
{
    const auto found = kinds_.find(code);
    return found == kinds_.end() ? nullptr : &found->second;
}

QString Kinds::nameOf(const QString& code) const
{
    const Dandok* kind = find(code);
    return kind ? kind->nazdd : QString();
}

void upgradeKinds(Books& books)
{
    if (books.dandok.hasField(u"SHLASENI"))
        return;
    const auto kinds = books.zq.use<Dandok>(books.folder, "DANDOK", Access::Exclusive);
    kinds.open();
    const std::vector<int> toMemberStates{410, 420, 425};
    books.transaction([&] {
        // The rebuild comes first because the edit needs the new field to exist; one transaction
        // holds both.
        books.station.store.rebuild(books.folder, "DANDOK", Dandok::structure().fields(), kinds.recordNumbers());
        kinds
            .where(oneOf(Dandok::Rad0p, toMemberStates) || oneOf(Dandok::Rad1p, toMemberStates) ||
                   oneOf(Dandok::Rad2p, toMemberStates))
            .edit([](Dandok& kind) { kind.shlaseni = true; });
    });
}

} // namespace obrix::vat
