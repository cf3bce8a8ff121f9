#pragma once

#include "framework/data/books.h"

#include <QSet>

// Runs stations as processes of their own, `obrix-station`, in the books of a test: all at once, or one after another
// and killed at random moments.
namespace obrix::test {

/// What the stations reported as committed.
struct Confirmed {
    QStringList cash, bank, ledger;
    /// Bank items whose pairing was undone afterwards.
    QSet<QString> undone;
    /// A station that ended in the error form, with its last words.
    QStringList failures;
    int refusals = 0;
    /// Writes that failed as on a full disk.
    int fullDisk = 0;

    int documents() const { return int(cash.size() + bank.size() + ledger.size()); }
    Confirmed& operator+=(const Confirmed& more);
};

/// `stations` stations, of users 1 and 2 in turn, each doing `actions` actions; waits until all have ended. On a
/// cramped disk no file may grow much.
Confirmed runStations(const QString& startFolder, const QString& company, int stations, int actions, unsigned seed,
                      bool cramped = false);

/// One station after another, each killed after a random time of up to `longest` milliseconds.
Confirmed killStations(const QString& startFolder, const QString& company, int kills, int longest, unsigned seed);

/// A line for each confirmed document that the books lack or hold twice, and for each number issued twice.
QStringList lostOrDoubled(Books& books, const Confirmed& confirmed);

} // namespace obrix::test
