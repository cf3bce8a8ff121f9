#include "framework/data/logical_locks.h"

#include "framework/data/logs.h"
#include "framework/data/station.h"
#include "framework/data/tables/system.table.h"
#include "framework/data/users.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"

#include "framework/platform/lock_file.h"

#include <QCryptographicHash>
#include <QDir>

namespace obrix::inline data {

namespace {

const char* const programCode = "OBRIX";
const char* const refusalTitle = "Upozornění ...";
/// How long the locks of a crashed station stand.
constexpr int staleAfterSeconds = 300;
constexpr int renewAfterSeconds = 60;
/// Where, in the folder's lock file and past the stretches of its tables, a holder of posting locks (its user,
/// station and data session) marks that it runs, for as long as it holds one there. The time of a lock row comes from
/// its holder's clock, which may be minutes off this station's, so the age of a row alone tells a live holder from a
/// dead one only as well as the clocks agree. The mark names the holder, not the table: a row passes from a holder that
/// stopped answering to one that runs, and then it is the new holder whose life counts.
constexpr qint64 holderMarks = (qint64(1) << 62) + 1;

/// Where, in the folder's lock file, the programs that one user runs at one station each keep the number of their
/// data session: one byte for each number of a lock row's `DS`, in a stretch of the user and station. So two copies
/// of the program at one station are two holders, as two stations are, and a program that starts again after one
/// stopped takes its number, and with it the locks that it left.
constexpr qint64 sessionSlots = holderMarks + (qint64(1) << 33);
constexpr int sessionsPerHolder = 999;

quint32 digestOf(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    quint32 number = 0;
    for (int at = 0; at < 4; ++at)
        number = number << 8 | static_cast<quint8>(digest[at]);
    return number;
}

platform::LockFile::Range holderMark(const ZqLock& row)
{
    return {holderMarks +
            digestOf(QString::number(row.uzivatel) + u'|' + row.stanice + u'|' + QString::number(row.ds))};
}

/// The first data session of the user at the station that no other running program holds in the folder.
int dataSessionOf(Station& station, const QString& folder, const QString& stanice)
{
    const QString holder = QString::number(station.uz_cislo) + u'|' + stanice;
    auto& session = station.lockSessions[{folder, holder}];
    if (session.number > 0)
        return session.number;
    session.number = 1;
    try {
        auto file = std::make_shared<platform::LockFile>(QDir(folder).filePath(Store::lockFileName));
        const qint64 first = sessionSlots + (qint64(digestOf(holder)) << 10);
        for (int number = 1; file->isOpen() && number <= sessionsPerHolder; ++number)
            if (file->tryLock({first + number}, platform::LockFile::Mode::Exclusive)) {
                session = {.number = number, .claim = std::move(file)};
                break;
            }
    } catch (const FileError& error) {
        // A drive that takes no locks: the programs of one user at one station are then one holder.
        logError(station, {ErrorNumber::file, loggedText(error), "LogicalLocks"});
    }
    return session.number;
}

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

/// The lock row as this program writes it now.
ZqLock claimOf(Station& station, const QString& folder, const QString& key)
{
    const QString stanice = lockStation(station.name);
    return {.program = programCode,
            .soubor = key,
            .uzivatel = station.uz_cislo,
            .stanice = stanice,
            .ds = dataSessionOf(station, folder, stanice),
            .cas = station.clock.now()};
}

bool sameHolder(const ZqLock& a, const ZqLock& b)
{
    return a.uzivatel == b.uzivatel && a.stanice == b.stanice && a.ds == b.ds;
}

bool isFree(const ZqLock& row)
{
    return row.uzivatel == 0 && row.stanice.isEmpty();
}

/// What another station knows of a row held by someone else: whether its holder still runs, and for how long, by its
/// own running time, it has seen the row as it is now.
struct Judgement {
    bool holderRuns = false;
    qint64 watchedFor = 0;
};

/// A row held by someone else passes to the claim once it is more than the stale limit old: by its time when its
/// holder has stopped, and else by how long this station has watched it stand unrenewed. So a holder whose clock is
/// behind keeps its lock while it runs, and one whose clock was ahead does not keep it for ever.
bool mayTake(const ZqLock& row, const ZqLock& claim, const Judgement& judgement)
{
    if (isFree(row) || sameHolder(row, claim) || row.cas.isNull())
        return true;
    if (!judgement.holderRuns && row.cas.secsTo(claim.cas) > staleAfterSeconds)
        return true;
    return judgement.watchedFor > staleAfterSeconds;
}

Refusal heldBy(Station& station, const ZqLock& row)
{
    return Refusal("Soubor " + row.soubor + " má zamčený uživatel č. " + QString::number(row.uzivatel) +
                       ".\nJméno uživatele: " + uzivatel(station, row.uzivatel, "(neznámý)") +
                       "\nOd: " + dateTimeText(row.cas) + "\nNa stanici: " + row.stanice + ".",
                   Refusal::Style::Stop, refusalTitle);
}

/// The lock of a posting that another station took over while the posting had not yet stored its work: nothing of it
/// may be stored then, since the other station may have written into the same tables meanwhile.
LostLock lostLock(const ZqLock& claim, const std::optional<ZqLock>& row)
{
    const QString by = row && !isFree(*row)
                           ? " převzal uživatel č. " + QString::number(row->uzivatel) + " na stanici " + row->stanice
                           : " převzala jiná stanice";
    return LostLock("Zámek souboru " + claim.soubor + " mezitím" + by + ".\n\nNic nebylo uloženo, zkuste to znovu.",
                    Refusal::Style::Stop, refusalTitle);
}

/// Rolls back the claims made so far.
struct Taken {
    ZqLock row;
};
struct Lost {
    ZqLock claim;
    std::optional<ZqLock> row;
};

/// How long this station has seen the row as it is, on its own running time; a row that changed starts anew.
qint64 watchedFor(Station& station, const QString& folder, const ZqLock& row)
{
    const QString holder =
        row.program + u'|' + QString::number(row.uzivatel) + u'|' + row.stanice + u'|' + QString::number(row.ds);
    const qint64 running = station.clock.runningSeconds();
    auto& sighting = station.lockSightings[{folder, row.soubor}];
    if (sighting.holder != holder || sighting.cas != row.cas || running < sighting.since)
        sighting = {.holder = holder, .cas = row.cas, .since = running};
    return running - sighting.since;
}

} // namespace

struct LogicalLocks::Hold {
    Hold(Station& station, const AnyTable& table)
        : station(station), table(table), rows(station.store.table({table.folder()}, "ZQ_LOCK"))
    {}

    /// Marks that the claim's holder runs, where the folder allows it. The mark is shared: all the locks of one
    /// holder mark the same place.
    void mark(const ZqLock& claim)
    {
        if (!marks)
            marks = std::make_shared<platform::LockFile>(QDir(table.folder()).filePath(Store::lockFileName));
        try {
            if (marks->isOpen())
                marks->tryLock(holderMark(claim), platform::LockFile::Mode::Shared);
        } catch (const FileError& error) {
            // A drive that takes no locks: the lock rows are then judged by their time alone.
            logError(station, {ErrorNumber::file, loggedText(error), "LogicalLocks"});
            marks.reset();
        }
    }

    /// Whether the row is still this program's, which every transaction that writes to the folder asks last before
    /// it stores: a holder that stood still (a suspended laptop) may have lost it without knowing.
    void confirm() const
    {
        if (!claim)
            return;
        const auto row = rows.find(ZqLock::Soubor == claim->soubor);
        if (!row || !sameHolder(*row, *claim))
            throw lostLock(*claim, row);
    }

    bool holderRuns(const ZqLock& row) const
    {
        try {
            return marks && marks->isOpen() && marks->isLockedByOthers(holderMark(row));
        } catch (const FileError&) {
            return false;
        }
    }

    Station& station;
    AnyTable table;
    Table<ZqLock> rows;
    std::optional<ZqLock> claim;
    /// The handles that hold it now, and how often its claim was written: a release put off until the transaction
    /// ends leaves a lock alone that was taken again meanwhile.
    int handles = 0;
    int claims = 0;
    /// The running time of the station when it last wrote the claim.
    qint64 claimedAt = 0;
    Lock whole;
    std::shared_ptr<platform::LockFile> marks;
    /// Has the transactions of the folder confirm the claim.
    Lock confirming;
};

namespace {

/// Writes the claim, or gives the row that refuses it. A refusing row of a holder that is not known to run, stamped
/// ahead of the claim's time, joins `ahead`.
std::optional<ZqLock> write(const LogicalLocks::Hold& hold, Table<ZqLock>& rows, ZqLock claim,
                            std::vector<std::pair<const LogicalLocks::Hold*, ZqLock>>& ahead)
{
    const auto row = rows.find(ZqLock::Soubor == claim.soubor);
    // A lock held already is renewed only while it is still this program's. Had it passed to another station and
    // back to free, what that station wrote meanwhile would go unnoticed.
    if (hold.claim && (!row || !sameHolder(*row, *hold.claim)))
        throw Lost{*hold.claim, row};
    if (!row) {
        rows.append(claim);
        return std::nullopt;
    }
    Judgement judgement;
    if (!isFree(*row) && !sameHolder(*row, claim))
        judgement = {.holderRuns = hold.holderRuns(*row),
                     .watchedFor = watchedFor(hold.station, hold.table.folder(), *row)};
    if (!mayTake(*row, claim, judgement)) {
        if (!judgement.holderRuns && claim.cas.secsTo(row->cas) > 0)
            ahead.emplace_back(&hold, *row);
        return row;
    }
    claim.recno = row->recno;
    rows.update(*row, claim);
    return std::nullopt;
}

/// Gives the rows of stopped holders, stamped by a clock ahead of this station's, this station's time instead, where
/// they stand as they were seen. Their age then counts from now on this station's clock, for every program that
/// judges them later, also this one when it starts again. A holder that runs and renews its row stamps it anew.
void restamp(Station& station, Table<ZqLock>& rows,
             const std::vector<std::pair<const LogicalLocks::Hold*, ZqLock>>& ahead, const QDateTime& now)
{
    if (ahead.empty())
        return;
    try {
        rows.transaction([&] {
            for (const auto& [hold, seen] : ahead)
                hold->rows.where(ZqLock::Soubor == seen.soubor).edit([&](ZqLock& row) {
                    if (sameHolder(row, seen) && row.cas == seen.cas)
                        row.cas = now;
                });
        });
    } catch (const std::exception& error) {
        // They then pass by how long this program has seen them.
        logError(station, {ErrorNumber::file, error.what(), "LogicalLocks"});
    }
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

LogicalLocks::LogicalLocks(Station& station, Register& held, const std::vector<AnyTable>& tables)
{
    try {
        for (const AnyTable& table : tables) {
            auto& registered = held[{table.folder(), table.name().toUpper()}];
            auto hold = registered.lock();
            if (!hold)
                registered = hold = std::make_shared<Hold>(station, table);
            if (!hold->rows.exists())
                hold->whole = lockWhole(table);
            ++hold->handles;
            holds_.push_back(std::move(hold));
        }
        claimRows();
    } catch (...) {
        for (const auto& hold : std::exchange(holds_, {}))
            --hold->handles;
        throw;
    }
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
            claims.emplace_back(hold.get(), claimOf(hold->station, hold->table.folder(), hold->table.name().toUpper()));
    if (claims.empty())
        return;

    // Marked first, so that no other station sees the row taken and not marked.
    for (const auto& [hold, claim] : claims)
        hold->mark(claim);
    Hold& first = *claims.front().first;
    std::vector<std::pair<const Hold*, ZqLock>> ahead;
    try {
        // Every row is judged, so that the rows of a holder that stands still are all seen from the same attempt
        // on, and can all be taken over at once.
        first.rows.transaction([&] {
            ahead.clear();
            std::optional<ZqLock> refused;
            for (const auto& [hold, claim] : claims)
                if (auto held = write(*hold, hold->rows, claim, ahead); held && !refused)
                    refused = std::move(held);
            if (refused)
                throw Taken{*refused};
        });
    } catch (const Taken& taken) {
        restamp(first.station, first.rows, ahead, claims.front().second.cas);
        throw heldBy(first.station, taken.row);
    } catch (const Lost& lost) {
        throw lostLock(lost.claim, lost.row);
    }
    for (const auto& [hold, claim] : claims) {
        hold->station.lockSightings.erase({hold->table.folder(), claim.soubor});
        hold->claim = claim;
        ++hold->claims;
        hold->claimedAt = hold->station.clock.runningSeconds();
        // The logs and the lock rows are no one's posting: they are kept, and the other locks freed, after a lock
        // was lost.
        if (!hold->confirming)
            hold->confirming = hold->station.store.checkBeforeCommit(
                hold->table.folder(), [hold = hold] { hold->confirm(); }, {"ZQ_LOCK", "AKCE", "CHYBY"});
    }
}

void LogicalLocks::renew()
{
    // By the running time: others judge the row by how long it stood, which setting this station's clock does not
    // change.
    const auto isAging = [](const std::shared_ptr<Hold>& hold) {
        return hold->claim && hold->station.clock.runningSeconds() - hold->claimedAt >= renewAfterSeconds;
    };
    if (std::ranges::any_of(holds_, isAging))
        claimRows();
}

void LogicalLocks::z_unlock_all()
{
    std::vector<std::pair<std::shared_ptr<Hold>, int>> freed;
    for (auto& hold : std::exchange(holds_, {}))
        if (--hold->handles == 0 && hold->claim) {
            const int claims = hold->claims;
            freed.emplace_back(std::move(hold), claims);
        }
    if (freed.empty())
        return;

    // Freed inside a transaction, the rows would be held again after a rollback. The marks go after the rows.
    Station& station = freed.front().first->station;
    station.store.afterTransaction([&station, freed] {
        std::vector<std::shared_ptr<Hold>> holds;
        for (const auto& [hold, claims] : freed)
            if (hold->handles == 0 && hold->claims == claims)
                holds.push_back(hold);
        if (holds.empty())
            return;
        for (const auto& hold : holds)
            hold->confirming.release();
        try {
            holds.front()->rows.transaction([&] {
                for (const auto& hold : holds)
                    giveUp(hold->rows, *hold->claim, station.clock.now());
            });
        } catch (const std::exception& error) {
            // The locks then end by their age.
            logError(station, {ErrorNumber::file, loggedText(error), "z_unlock_all"});
        }
        for (const auto& hold : holds) {
            hold->claim.reset();
            hold->marks.reset();
        }
    });
}

} // namespace obrix::inline data
