#include "framework/data/logical_locks.h"

#include "framework/data/logs.h"
#include "framework/data/station.h"
#include "framework/data/tables/system.table.h"
#include "framework/data/users.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"

#include <QCryptographicHash>

namespace obrix::inline data {

namespace {

const char* const programCode = "OBRIX";
const char* const refusalTitle = "Upozornění ...";
constexpr int dataSession = 1;
/// How long the locks of a crashed station stand.
constexpr int staleAfterSeconds = 300;
constexpr int renewAfterSeconds = 60;

/// The station as a lock row names it: in capitals, and whole where it fits. A longer name keeps its beginning and
/// ends in a digest of the whole, since its cut alone would make one holder of the users of a terminal server, whose
/// names part only after the machine's.
QString lockStation(const QString& name)
{
    const int width = ZqLock::Stanice.field().width;
    const QString whole = rtrim(name.toUpper());
    if (whole.size() <= width)
        return whole;
    const QString digest = QCryptographicHash::hash(whole.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper();
    constexpr int digestChars = 7;
    return whole.left(width - digestChars - 1) + u'~' + digest.left(digestChars);
}

/// The lock row as this station writes it now.
ZqLock claimOf(const Station& station, const QString& key)
{
    return {.program = programCode,
            .soubor = key,
            .uzivatel = station.uz_cislo,
            .stanice = lockStation(station.name),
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

/// Rolls back the claims made so far.
struct Taken {
    ZqLock row;
};

void write(Table<ZqLock>& rows, ZqLock claim)
{
    const auto row = rows.find(ZqLock::Soubor == claim.soubor);
    if (!row) {
        rows.append(claim);
        return;
    }
    if (!mayTake(*row, claim))
        throw Taken{*row};
    claim.recno = row->recno;
    rows.update(*row, claim);
}

void giveUp(const Table<ZqLock>& rows, const ZqLock& claim, const QDateTime& now)
{
    rows.where(ZqLock::Soubor == claim.soubor && ZqLock::Program == claim.program).edit([&](ZqLock& row) {
        if (sameHolder(row, claim))
            row = {.soubor = row.soubor, .cas = now, .recno = row.recno};
    });
}

Lock lockWhole(AnyTable table)
{
    try {
        return table.lockTable(std::chrono::seconds(3));
    } catch (const Refusal&) {
        throw Refusal("Soubor " + table.name() +
                          " se nepodařilo uzamknout.\n\nPravděpodobně s ním pracuje jiný uživatel. Zkuste za chvíli.",
                      Refusal::Style::Stop, refusalTitle);
    }
}

} // namespace

struct LogicalLocks::Hold {
    Hold(Station& station, const AnyTable& table)
        : station(station), table(table), rows(station.store.table({table.folder()}, "ZQ_LOCK"))
    {}

    Station& station;
    AnyTable table;
    Table<ZqLock> rows;
    std::optional<ZqLock> claim;
    Lock whole;
};

LogicalLocks::LogicalLocks(Station& station, Register& held, const std::vector<AnyTable>& tables)
{
    for (const AnyTable& table : tables) {
        auto& registered = held[{table.folder(), table.name().toUpper()}];
        auto hold = registered.lock();
        if (!hold)
            registered = hold = std::make_shared<Hold>(station, table);
        if (!hold->rows.exists())
            hold->whole = lockWhole(table);
        holds_.push_back(std::move(hold));
    }
    claimRows();
}

LogicalLocks& LogicalLocks::operator=(LogicalLocks&& other)
{
    if (this != &other) {
        z_unlock_all();
        holds_ = std::exchange(other.holds_, {});
    }
    return *this;
}

void LogicalLocks::claimRows()
{
    std::vector<std::pair<Hold*, ZqLock>> claims;
    for (const auto& hold : holds_)
        if (!hold->whole)
            claims.emplace_back(hold.get(), claimOf(hold->station, hold->table.name().toUpper()));
    if (claims.empty())
        return;

    Hold& first = *claims.front().first;
    try {
        first.rows.transaction([&] {
            for (const auto& [hold, claim] : claims)
                write(hold->rows, claim);
        });
    } catch (const Taken& taken) {
        throw heldBy(first.station, taken.row);
    }
    for (const auto& [hold, claim] : claims)
        hold->claim = claim;
}

void LogicalLocks::renew()
{
    const auto isAging = [](const std::shared_ptr<Hold>& hold) {
        return hold->claim && hold->claim->cas.secsTo(hold->station.clock.now()) >= renewAfterSeconds;
    };
    if (std::ranges::any_of(holds_, isAging))
        claimRows();
}

void LogicalLocks::z_unlock_all()
{
    Station* station = nullptr;
    std::vector<std::pair<Table<ZqLock>, ZqLock>> claims;
    for (auto& hold : std::exchange(holds_, {})) {
        if (hold.use_count() == 1 && hold->claim) {
            station = &hold->station;
            claims.emplace_back(hold->rows, *hold->claim);
        }
        hold.reset();
    }
    if (claims.empty())
        return;

    // Freed inside a transaction, the rows would be held again after a rollback.
    station->store.afterTransaction([station, claims]() mutable {
        try {
            claims.front().first.transaction([&] {
                for (const auto& [rows, claim] : claims)
                    giveUp(rows, claim, station->clock.now());
            });
        } catch (const std::exception& error) {
            // The locks then end by their age.
            logError(*station, {ErrorNumber::file, error.what(), "z_unlock_all"});
        }
    });
}

} // namespace obrix::inline data
