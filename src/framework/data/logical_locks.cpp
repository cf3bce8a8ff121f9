#include "framework/data/logical_locks.h"

#include "framework/data/logs.h"
#include "framework/data/station.h"
#include "framework/data/tables/system.table.h"
#include "framework/data/users.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"

namespace obrix::inline data {

namespace {

const char* const programCode = "OBRIX";
const char* const refusalTitle = "Upozornění ...";
constexpr int dataSession = 1;
/// How long the locks of a crashed station stand.
constexpr int staleAfterSeconds = 300;

/// The lock row as this station writes it now.
ZqLock claimOf(const Station& station, const QString& key)
{
    return {.program = programCode,
            .soubor = key,
            .uzivatel = station.uz_cislo,
            .stanice = rtrim(station.name.toUpper().left(ZqLock::Stanice.field().width)),
            .ds = dataSession,
            .cas = station.clock.now()};
}

bool sameHolder(const ZqLock& a, const ZqLock& b)
{
    return a.uzivatel == b.uzivatel && a.stanice == b.stanice && a.ds == b.ds;
}

bool mayTake(const ZqLock& row, const ZqLock& claim)
{
    const bool free = row.uzivatel == 0 && row.stanice.isEmpty();
    return free || sameHolder(row, claim) || row.cas.isNull() || row.cas.secsTo(claim.cas) > staleAfterSeconds;
}

Refusal heldBy(Station& station, const ZqLock& row)
{
    return Refusal("Soubor " + row.soubor + " má zamčený uživatel č. " + QString::number(row.uzivatel) +
                       ".\nJméno uživatele: " + uzivatel(station, row.uzivatel, "(neznámý)") +
                       "\nOd: " + dateTimeText(row.cas) + "\nNa stanici: " + row.stanice + ".",
                   Refusal::Style::Stop, refusalTitle);
}

} // namespace

struct LogicalLocks::Hold {
    Hold(Station& station, const QString& folder) : station(station), rows(station.store.table({folder}, "ZQ_LOCK")) {}
    Hold(const Hold&) = delete;
    ~Hold();

    void take(AnyTable table);
    void takeWhole(AnyTable table);

    Station& station;
    Table<ZqLock> rows;
    std::optional<ZqLock> claim;
    Lock whole;
};

void LogicalLocks::Hold::take(AnyTable table)
{
    if (!rows.exists())
        return takeWhole(table);

    ZqLock wanted = claimOf(station, table.name().toUpper());
    std::optional<ZqLock> holder;
    rows.transaction([&] {
        const auto row = rows.find(ZqLock::Soubor == wanted.soubor);
        if (!row) {
            rows.append(wanted);
        } else if (mayTake(*row, wanted)) {
            wanted.recno = row->recno;
            rows.update(*row, wanted);
        } else {
            holder = row;
        }
    });
    if (holder)
        throw heldBy(station, *holder);
    claim = wanted;
}

void LogicalLocks::Hold::takeWhole(AnyTable table)
{
    try {
        whole = table.lockTable();
    } catch (const Refusal&) {
        throw Refusal("Soubor " + table.name() +
                          " se nepodařilo uzamknout.\n\nPravděpodobně s ním pracuje jiný uživatel. Zkuste za chvíli.",
                      Refusal::Style::Stop, refusalTitle);
    }
}

LogicalLocks::Hold::~Hold()
{
    if (!claim)
        return;
    // Freed inside a transaction, the row would be held again after a rollback.
    station.store.afterTransaction([&station = station, rows = rows, claim = *claim]() mutable {
        try {
            rows.where(ZqLock::Soubor == claim.soubor && ZqLock::Program == claim.program).edit([&](ZqLock& row) {
                if (sameHolder(row, claim))
                    row = {.soubor = row.soubor, .cas = station.clock.now(), .recno = row.recno};
            });
        } catch (const std::exception& error) {
            // The lock then ends by its age.
            logError(station, {ErrorNumber::file, error.what(), "z_unlock_all"});
        }
    });
}

LogicalLocks::LogicalLocks(Station& station, Register& held, const std::vector<AnyTable>& tables)
{
    for (const AnyTable& table : tables) {
        const QString folder = table.folder();
        auto& registered = held[{folder, table.name().toUpper()}];
        auto hold = registered.lock();
        if (!hold)
            registered = hold = std::make_shared<Hold>(station, folder);
        hold->take(table);
        holds_.push_back(std::move(hold));
    }
}

} // namespace obrix::inline data
