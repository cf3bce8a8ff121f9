#include "shell/rules/station_registry.h"

#include "framework/data/logs.h"
#include "framework/data/tables/system.table.h"
#include "framework/values/errors.h"

#include <QFileInfo>

namespace obrix::shell {
namespace {

Table<Prihlaseni> registryOf(Station& station)
{
    return Table<Prihlaseni>(station.store.table({station.commonFolder()}, Prihlaseni::structure().name()));
}

QString identityOf(const Station& station)
{
    return Prihlaseni::Stanice.field().fitted(station.name.trimmed()).toString();
}

void enter(Table<Prihlaseni>& registry, const QString& identity)
{
    if (registry.find(Prihlaseni::Stanice == identity))
        return;
    if (const auto free = registry.find(Prihlaseni::Stanice == QString()))
        registry.edit(*free, [&](Prihlaseni& row) { row.stanice = identity; });
    else
        registry.append({.stanice = identity});
}

} // namespace

void prihlas_stanici(Station& station)
{
    if (!QFileInfo(station.commonFolder()).isDir())
        return;
    try {
        Table<Prihlaseni> registry = registryOf(station);
        if (!registry.exists())
            station.store.create(station.commonFolder(), registry.name(), Prihlaseni::structure().fields());
        // One transaction, so that two stations starting at once do not take the same free row.
        registry.transaction([&] { enter(registry, identityOf(station)); });
    } catch (const std::runtime_error& error) {
        logError(station, {ErrorNumber::file, loggedText(error), "prihlas_stanici"});
    }
}

void removeFromRegistry(Station& station)
{
    Table<Prihlaseni> registry = registryOf(station);
    try {
        registry.open();
    } catch (const Refusal&) {
        throw Refusal("Soubor LICENCE není otevřen.");
    }
    for (const Prihlaseni& row : registry.rows()) {
        if (row.stanice.trimmed().compare(identityOf(station), Qt::CaseInsensitive) != 0)
            continue;
        try {
            registry.set(row.recno, u"STANICE", QString());
        } catch (const Refusal&) {
            // Locked elsewhere: the station's next orderly exit blanks it.
        }
    }
}

} // namespace obrix::shell
