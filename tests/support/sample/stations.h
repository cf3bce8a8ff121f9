#pragma once

#include "framework/data/books.h"

#include <QSet>

// Runs stations as processes of their own, `obrix-station`, in the books of a test: all at once, or one after another
// and killed at random moments.
namespace obrix::test {

/// What the stations reported as committed.
struct Confirmed {
    QStringList cash, bank, ledger, invoices;
    /// The invoices whose payment was ordered, once for each order.
    QStringList ordered;
    /// Bank items whose pairing was undone afterwards.
    QSet<QString> undone;
    /// A station that ended in the error form, with its last words.
    QStringList failures;
    int refusals = 0;
    /// Writes that failed as on a full disk.
    int fullDisk = 0;
    /// The other work that was committed, as the stations said it: "closed cash", "sorted journal", "restored 1"...
    QStringList finished;
    /// Milliseconds from the moment that a killed station began its work to its end.
    qint64 worked = 0;

    int documents() const { return int(cash.size() + bank.size() + ledger.size() + invoices.size()); }
    Confirmed& operator+=(const Confirmed& more);
};

/// `stations` stations, of users 1 and 2 in turn, each doing `actions` actions; waits until all have ended. On a
/// cramped disk no file may grow much.
Confirmed runStations(const QString& startFolder, const QString& company, int stations, int actions, unsigned seed,
                      bool cramped = false);

/// One station after another, each killed after a random time of up to `longest` milliseconds.
Confirmed killStations(const QString& startFolder, const QString& company, int kills, int longest, unsigned seed);

/// What a killed station was doing; see the station program.
enum class Task { Closing, Sorting, Restoring, Transferring, Importing, Offsetting, Remitting, Merging };

/// One station of that task, killed after a random time of up to `longest` milliseconds from the moment it began the
/// work, when it has not ended by then. `inputs` are what the task takes: the folders of the backup sets of a
/// restoring station, the old year's folder of a transferring one, the file of an importing or remitting one.
Confirmed killStation(const QString& startFolder, const QString& company, Task task, int longest, unsigned seed,
                      const QStringList& inputs = {});

/// A copy of the company folder `from` under the name `to`, made while no station writes to it.
void copyCompany(const QString& startFolder, const QString& from, const QString& to);

/// What a series of kills came to.
struct KillRun {
    int kills = 0;
    /// The kills after which the books were sound.
    int survived = 0;
    /// The kills that cut the work short, and the pieces of work that were finished in all.
    int cut = 0, finished = 0;
    /// Each fault, with the number of the kill after which it was found.
    QStringList faults;
};

/// Kills, on a fresh copy of the company each time, a station that closes the open month of the four books. After
/// each the books are sound, and each book is either closed or as it was: a closed book has moved on with all its
/// registers, locked its journal lines of the month and before, raised its locked period and left no payment of the
/// month unposted; one left open has none of that.
KillRun killWhileClosing(Station& station, int kills, unsigned seed);

/// Kills stations that sort the journal and the internal documents. After each the books are sound, and the journal's
/// lines and the documents with their lines are those of before, each once.
KillRun killWhileSorting(Station& station, int kills, unsigned seed);

/// Writes a backup set of the company, lets a station store some documents and writes another, then kills stations
/// that restore one of them after the other. After each the company holds the tables of one set, whole, and its
/// books are sound.
KillRun killWhileRestoring(Station& station, int kills, unsigned seed);

/// Kills, on fresh copies of both folders each time, a station that transfers the company's year into a folder of the
/// next year that holds its code lists and a cash receipt and a bank item of its own. After each the new folder holds,
/// deleted rows aside, all its rows of before or all those of an unkilled run, the old folder is unchanged, and
/// `sqlite3` finds both databases sound.
KillRun killWhileTransferring(Station& station, int kills, unsigned seed);

/// The kills of a station that does one piece of work of a command in a company prepared for it, each on a fresh
/// copy: after each the company holds all its rows of before or all those of an unkilled run, all of them when the
/// station said that it committed, its books are sound and `sqlite3` finds its database sound. The rows are compared
/// by their values, with the IDs, which are drawn anew in each run, told apart only by where they first occur.
///
/// Importing stores a statement file of the main bank account that pays some open customer invoices and brings a
/// payment that nobody can place. It is imported again after each kill, leaving out the items that the import finds
/// stored, as a user does, and must then leave the statement once.
KillRun killWhileImporting(Station& station, int kills, unsigned seed);
/// Offsetting posts an agreed offset of open customer and supplier invoices.
KillRun killWhileOffsetting(Station& station, int kills, unsigned seed);
/// Remitting writes off the open customer invoices that a retail chain's file of settled invoices lists, some with a
/// discount.
KillRun killWhileRemitting(Station& station, int kills, unsigned seed);
/// Merging takes in a month's documents of the workshop, whose books the company's import folder names. Since a merge
/// never takes a document twice, it is done once more after each kill, and must then leave all the work once.
KillRun killWhileMerging(Station& station, int kills, unsigned seed);

/// Each kind of work at which stations are killed, by a short name, but for storing, whose stations do all sorts of
/// work.
struct KillKind {
    const char* name;
    KillRun (*kill)(Station& station, int kills, unsigned seed);
};
inline constexpr KillKind killKinds[] = {
    {"closing", killWhileClosing},       {"sorting", killWhileSorting},  {"restoring", killWhileRestoring},
    {"transfer", killWhileTransferring}, {"import", killWhileImporting}, {"offset", killWhileOffsetting},
    {"remittance", killWhileRemitting},  {"merge", killWhileMerging},
};

/// A line for each confirmed document that the books lack or hold twice, for each number issued twice, and for each
/// invoice whose confirmed order the books lack or that was ordered twice.
QStringList lostOrDoubled(Books& books, const Confirmed& confirmed);

} // namespace obrix::test
