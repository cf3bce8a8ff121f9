/*
 * Starts worker processes on company folders, mostly kills them after a random time, and then
 * opens the folders in this process to see what the kill left behind. Workers report on standard
 * output, `take` sorts those lines into a `Confirmed`, and the checks compare it and the stored
 * rows with what must hold. Each round of a `killWhile...` run ends in `count`, which adds its
 * faults to a `KillRun`, and `killAgain` decides whether another round follows. The runs share the
 * station's current company and folders of fixed names below the start folder, so two of them must
 * not run at the same time on one start folder.
 */
#include "support/sample/stations.h"

#include "admin/rules/backup_set.h"
#include "framework/data/company_settings.h"
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "posting/rules/book.h"
#include "posting/rules/posting_locks.h"
#include "saldo/rules/offsets.h"
#include "support/books/checker.h"
#include "support/core/files.h"
#include "support/sample/sample_books.h"
#include "support/sample/workshop.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <random>

namespace obrix::test {
namespace {

// The worker must lie in the same directory as the running executable. Qt can tell that directory
// only once a `QCoreApplication` exists.
QString workerProgram()
{
    return QCoreApplication::applicationDirPath() + "/obrix-station";
}

// The worker takes these by position, so the order is part of the protocol. Callers put extras
// such as "cramped" or a task with its inputs after the seed.
QStringList argumentsOf(const QString& start, const QString& company, const QString& name, int user, int actions,
                        unsigned seed)
{
    return {start, company, name, QString::number(user), QString::number(actions), QString::number(seed)};
}

// Each known prefix ends in a space, so the word behind it always exists, even if empty: "stored
// cash X7" splits into three words and `words[2]` is "X7". A line that matches nothing becomes a
// failure, so a new kind of worker message has to be added here as well. Lines of finished work
// are kept whole, because callers look for "closed all" and "transferred" word for word.
void take(Confirmed& confirmed, const QByteArray& output)
{
    for (const QString& line : QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(' ');
        if (line.startsWith("stored cash "))
            confirmed.cash << words[2];
        else if (line.startsWith("stored bank "))
            confirmed.bank << words[2];
        else if (line.startsWith("stored ledger "))
            confirmed.ledger << words[2];
        else if (line.startsWith("stored invoice "))
            confirmed.invoices << words[2];
        else if (line.startsWith("ordered "))
            confirmed.ordered << words[1];
        else if (line.startsWith("undone "))
            confirmed.undone << words[1];
        else if (line.startsWith("refused "))
            ++confirmed.refusals;
        else if (line.startsWith("full "))
            ++confirmed.fullDisk;
        else if (line.startsWith("closed ") || line.startsWith("sorted ") || line.startsWith("restored ") ||
                 line == "transferred" || line.startsWith("imported ") || line.startsWith("posted offset ") ||
                 line.startsWith("written off ") || line.startsWith("merged "))
            confirmed.finished << line;
        else if (line == "begun")
            continue;
        else
            confirmed.failures << line;
    }
}

// Reads what the process has written and nobody has read yet, so it belongs after the process has
// ended. Reading empties the buffer, and no line is taken twice.
void take(Confirmed& confirmed, QProcess& station)
{
    take(confirmed, station.readAllStandardOutput());
}

// Checks two things: each confirmed ID stands in the table exactly once, and no two rows of the
// whole table, confirmed or not, share a document number as `key` builds it.
template <class Row, class Key>
void findEachOnce(QStringList& faults, Table<Row>& table, const QStringList& ids, const Key& key, const char* book)
{
    std::map<QString, int> count;
    for (const Row& row : table.all().rows())
        ++count[row.id];
    // `count[id]` gives 0 for an ID that has no row, so a lost document is reported as standing 0
    // times and a doubled one as standing 2 times.
    for (const QString& id : ids)
        if (count[id] != 1)
            faults << QString("%1 %2 stands %3 times").arg(book, id).arg(count[id]);
    // A row whose key is empty has no number to compare and is passed over. Comparing with exactly
    // 2 reports a number once, even if three rows carry it.
    std::map<QString, int> numbers;
    for (const Row& row : table.all().rows())
        if (const QString number = key(row); !number.isEmpty() && ++numbers[number] == 2)
            faults << QString("%1 number %2 was issued twice").arg(book, number);
}

/// A line for each of the four books that is neither closed for `month` nor left as it was.
QStringList halfClosed(Books& books, Period month)
{
    using posting::Book;
    QStringList faults;
    const Dod company = books.dod.row();
    // Adds a fault that names the book when `holds` is false; the checks below state what must be
    // true.
    const auto expect = [&](bool holds, Book book, const QString& fault) {
        if (!holds)
            faults << QString("book %1 %2").arg(int(book)).arg(fault);
    };
    // A kill may fall between two books, so some may be closed and others not. What must not occur
    // is a single book that is closed in part, hence each one is judged by its own open period.
    for (const Book book : posting::allBooks) {
        const Period open = posting::openPeriodOf(book)(company);
        // With `month` at 201201, an open period of 201202 means closed and 201201 means
        // untouched; any other period is a fault in itself.
        const bool closed = open == month.next();
        expect(closed || open == month, book, "stands at " + open.toString());
        // Comparing the two truths catches both halves: a book that moved on without its lock, and
        // a lock that was set while the book stayed in the month.
        expect((posting::lockedPeriodOf(book)(company) >= month) == closed, book,
               "has the locked period " + posting::lockedPeriodOf(book)(company).toString());
        const auto lines = posting::linesOf(book) && Hlaknif::Obdobi <= month;
        // A closed book must have all its lines up to and including the month locked. For an open
        // one only the month itself is looked at, as earlier months may rightly be locked.
        if (closed)
            expect(!books.hlaknif.where(lines && !Hlaknif::Zamk).exists(), book, "left lines unlocked");
        else
            expect(!books.hlaknif.where(lines && Hlaknif::Obdobi == month && Hlaknif::Zamk).exists(), book,
                   "locked lines of an open month");
        // The cash desks carry a period of their own, which must move together with the book: none
        // may stay behind in a closed month, and none may run ahead of an open one.
        if (book == Book::Cash) {
            expect(!books.pokl.where(closed ? Pokl::Obdjp <= month : Pokl::Obdjp > month).exists(), book,
                   "moved the desks apart");
            // A document with neither `Zrupo` nor `Stapo` set counts as unposted here. It is a
            // fault only once the book is closed; in an open month such documents are normal.
            if (closed)
                expect(!books.pokladna.where(!Pokladna::Zrupo && !Pokladna::Stapo && Pokladna::Obdpo <= month).exists(),
                       book, "left cash documents unposted");
        } else if (book == Book::Bank) {
            expect(!books.uctyb.where(closed ? Uctyb::Obdjb <= month : Uctyb::Obdjb > month).exists(), book,
                   "moved the accounts apart");
            if (closed)
                expect(!books.platby.where(!Platby::Zrupl && !Platby::Stapl && Platby::Obdpl <= month).exists(), book,
                       "left bank items unposted");
        } else {
            // The remaining books have no table of desks or accounts, so their invoice types,
            // picked by the letter of the book, are held to the same rule.
            const auto types = Drufakt::Smefa == posting::letterOf(book);
            expect(!books.drufakt.where(types && (closed ? Drufakt::Obdjf <= month : Drufakt::Obdjf > month)).exists(),
                   book, "moved the invoice types apart");
        }
    }
    // The company's own period is stored apart from those of the books, so it can disagree with
    // them if a closing is cut short between the two.
    if (company.dobd != posting::lowestPeriod(company))
        faults << "the company's period is not the lowest of its books";
    return faults;
}

/// The journal's lines, the internal documents and their lines, each as a text without record or document numbers,
/// in one order: what no sort may change.
QStringList sortedContent(Books& books)
{
    // The kind comes first, so that rows of two tables with the same values still differ. The
    // field `skipped` is left out because a sort may renumber it.
    const auto textOf = [](const QString& kind, const Record& record, const Fields& fields, QStringView skipped) {
        QStringList words{kind};
        for (size_t field = 0; field < fields.size(); ++field)
            if (fields[field].name != skipped)
                words << record.values[field].toString();
        return words.join(u'|');
    };
    QStringList content;
    books.station.store.reading(books.folder, [&] {
        for (AnyTable table : {AnyTable(books.hlaknif), AnyTable(books.kniha), AnyTable(books.idoklady)}) {
            const QString kind = table.name();
            const Fields& fields = table.fields();
            table.forEachRecord({}, [&](const Record& record) { content << textOf(kind, record, fields, u"DOKLAD"); });
        }
    });
    // Sorting the texts makes the order of the rows irrelevant, while equal texts stay side by
    // side in the list. A line that was lost or stored twice therefore still changes the result.
    content.sort();
    return content;
}

/// A digest of every table of the company folder but those of who works now. `whole` takes the deleted rows and the
/// record numbers too.
QByteArray digestOf(Station& station, const QString& folder, bool whole)
{
    // The result depends on the order of the tables and of their rows, so two folders match only
    // if they hold the same rows in the same order.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    station.store.reading(folder, [&] {
        for (const QString& name : station.store.tableNames(folder)) {
            // These two tables are left out by name, in any case of letters, since their rows
            // change with who is at work and not with the books.
            if (QStringList{"PRIHLASENI", "ZQ_LOCK"}.contains(name, Qt::CaseInsensitive))
                continue;
            // With the name in the digest, an added or missing table counts even when it is empty.
            digest.addData(name.toUtf8());
            station.store.table({folder}, name, Access::ReadOnly)
                .forEachRecord({.withDeleted = whole}, [&](const Record& record) {
                    QStringList words;
                    // A deleted row is marked with a star, so deleting a row or bringing it back
                    // changes the digest though its values stay the same.
                    if (whole)
                        words << QString::number(record.recno) << (record.deleted ? "*" : "");
                    for (const Value& value : record.values)
                        words << value.toString();
                    digest.addData(words.join(u'|').toUtf8());
                });
        }
    });
    return digest.result();
}

// The strictest of the digests, used for restores: two folders must agree down to record numbers
// and deleted rows.
QByteArray fingerprintOf(Station& station, const QString& folder)
{
    return digestOf(station, folder, true);
}

/// The rows of a folder's tables in their order, deleted ones and record numbers aside.
QByteArray contentOf(Station& station, const QString& folder)
{
    // IDs count here as they are stored. Work that draws new IDs on each run has to be compared
    // with `valuesOf` instead.
    return digestOf(station, folder, false);
}

/// The rows of a folder's tables in their order, as `contentOf` takes them, but with each document or line ID replaced
/// by the place where it first occurs: two runs of the same work draw other IDs, and store the same rows.
QByteArray valuesOf(Station& station, const QString& folder)
{
    const auto skipped = [](const QString& name) {
        return QStringList{"PRIHLASENI", "ZQ_LOCK"}.contains(name, Qt::CaseInsensitive);
    };
    // Two passes are needed. The first gathers the IDs of all tables, since a row may refer to an
    // ID whose own table comes later in the list; only then can the second replace them.
    QSet<QString> ids;
    std::map<QString, int> places;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    station.store.reading(folder, [&] {
        const QStringList names = station.store.tableNames(folder);
        for (const QString& name : names) {
            if (skipped(name))
                continue;
            const AnyTable table = station.store.table({folder}, name, Access::ReadOnly);
            const Fields& fields = table.fields();
            // A table may have both of these fields, one or none; those it lacks are passed over.
            for (const char* drawn : {"ID", "ID_RADKU"}) {
                const auto id = std::ranges::find_if(
                    fields, [&](const Field& field) { return field.name.compare(drawn, Qt::CaseInsensitive) == 0; });
                if (id != fields.end())
                    table.forEachRecord({}, [&](const Record& record) {
                        // Empty values are no IDs. If one got into the set, every empty field of
                        // every table would be replaced by a place.
                        if (const QString value = record.values[id - fields.begin()].toString(); !value.isEmpty())
                            ids.insert(value);
                    });
            }
        }
        for (const QString& name : names) {
            if (skipped(name))
                continue;
            digest.addData(name.toUtf8());
            station.store.table({folder}, name, Access::ReadOnly).forEachRecord({}, [&](const Record& record) {
                QStringList words;
                for (const Value& value : record.values) {
                    const QString text = value.toString();
                    // Replacement goes by value, not by field, so references in other tables are
                    // replaced along with the ID itself. The rows (X7, 100) and (Y2, X7) become
                    // "#0|100" and "#1|#0". `try_emplace` gives a new ID the next place and leaves
                    // a known one its old place, so a reference to the wrong row still shows.
                    words << (ids.contains(text)
                                  ? "#" + QString::number(places.try_emplace(text, int(places.size())).first->second)
                                  : text);
                }
                digest.addData(words.join(u'|').toUtf8());
            });
        }
    });
    return digest.result();
}

/// Runs `check` on books of another company folder of the station, with no table left open afterwards.
void inCompany(Station& station, const QString& folder, const std::function<void(Books&)>& check)
{
    // Remembered before the switch, because `useCompany` changes the station that the caller goes
    // on using.
    const QString own = station.qccis;
    station.useCompany(folder);
    {
        // The inner block ends the life of `books` and `zq` before the station goes back to its
        // own company. `check` must therefore keep no reference to the books or their tables.
        Zq zq(station);
        Books books(zq);
        check(books);
    }
    station.useCompany(own);
}

/// What `sqlite3` says of the database file of a folder.
QString integrityOf(const QString& folder)
{
    // SQLite answers "ok" for a sound file and otherwise lists what it found. Trimming takes off
    // the newline, so that callers can compare with "ok" and put anything else into a fault.
    return runProgram("sqlite3", {folder + u'/' + Store::databaseFileName, "PRAGMA integrity_check"}).trimmed();
}

/// Counts a kill, with the faults found after it.
void count(KillRun& run, const QStringList& faults)
{
    // The number is that of the kill before it is counted, so the first is kill 0. As the loops
    // call this once a round, adding that number to the seed of the run gives the seed of the
    // round that failed.
    for (const QString& fault : faults)
        run.faults << QString("after kill %1: %2").arg(run.kills).arg(fault);
    run.survived += faults.isEmpty();
    ++run.kills;
}

/// Whether to kill once more before kill number `kill`. After the kills asked for, while none has cut the work short or
/// none has let any of it finish, at most as many again, the time that the work is let run halved or doubled: a load
/// of the machine that came or went since that time was measured makes the work quicker or slower than it was.
bool killAgain(const KillRun& run, int kill, int kills, int& longest)
{
    // With `kills` at 10, rounds 0 to 9 always run. If none of them was cut short and `longest` is
    // 800, round 10 runs with 400 and round 11, if still none was, with 200. The extra rounds stop
    // as soon as both outcomes have been seen, and at round 20 at the latest.
    if (kill < kills)
        return true;
    if (kill >= 2 * kills)
        return false;
    // `longest` belongs to the caller and is changed in place, so the next round already draws
    // from the new range. It must not fall below 1, the lower end of the range from which the wait
    // is drawn.
    if (run.cut == 0)
        longest = std::max(1, longest / 2);
    else if (run.finished == 0)
        longest *= 2;
    else
        return false;
    return true;
}

} // namespace

// Lists are appended with their duplicates, which matters for `ordered`: an invoice that two
// stations report as ordered must still be seen twice by `lostOrDoubled`. `worked` is not summed
// and stays that of the left side.
Confirmed& Confirmed::operator+=(const Confirmed& more)
{
    cash += more.cash;
    bank += more.bank;
    ledger += more.ledger;
    invoices += more.invoices;
    ordered += more.ordered;
    undone += more.undone;
    failures += more.failures;
    refusals += more.refusals;
    fullDisk += more.fullDisk;
    finished += more.finished;
    return *this;
}

// Lets several workers run on one company at the same time, each to its own end, and gathers what
// they report into one `Confirmed`.
Confirmed runStations(const QString& startFolder, const QString& company, int stations, int actions, unsigned seed,
                      bool cramped)
{
    // A `QProcess` can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> running;
    // All workers are started before the first is waited for; waiting inside this loop would make
    // them work one after another. With three stations and seed 7 they are A with user 1 and seed
    // 7, B with user 2 and seed 8, and C with user 1 and seed 9.
    for (int n = 0; n < stations; ++n) {
        running.push_back(std::make_unique<QProcess>());
        QStringList arguments =
            argumentsOf(startFolder, company, QString(QChar('A' + n)), 1 + n % 2, actions, seed + n);
        if (cramped)
            arguments << "cramped";
        running.back()->start(workerProgram(), arguments);
    }
    Confirmed confirmed;
    for (auto& station : running) {
        // Waits without a time limit, in the order of starting. The output is read afterwards,
        // when it is complete.
        station->waitForFinished(-1);
        take(confirmed, *station);
        // A worker that crashed or returned an error makes the whole run fail, whatever it had
        // confirmed before.
        if (station->exitCode() != 0 || station->exitStatus() != QProcess::NormalExit)
            confirmed.failures << QString::fromUtf8(station->readAllStandardError());
    }
    return confirmed;
}

// Kills one worker after another on the same folder, without renewing it, so each starts on the
// books that the kill before it left. The caller checks the books against the sum of all that was
// confirmed.
Confirmed killStations(const QString& startFolder, const QString& company, int kills, int longest, unsigned seed)
{
    // One generator draws the times of all kills, so the same seed gives the same series of waits.
    // How far a worker gets in that time still depends on the machine.
    std::mt19937 random(seed);
    Confirmed confirmed;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess station;
        // The number of actions is set high so that the kill, and not the end of the work, is what
        // normally stops the station.
        station.start(workerProgram(), argumentsOf(startFolder, company, "K", 1, 100000, seed + kill));
        station.waitForStarted();
        // The wait is in milliseconds and counts from the start of the process, so a short one can
        // fall while the worker is still opening its books.
        station.waitForFinished(std::uniform_int_distribution<int>(1, longest)(random));
        station.kill();
        // `kill` only asks for the end. The process must be gone before its last output is read
        // and the next station opens the same folder.
        station.waitForFinished();
        take(confirmed, station);
    }
    return confirmed;
}

// Whatever the folder `to` held is deleted. The files are copied one by one, so no station should
// be writing to `from` meanwhile.
void copyCompany(const QString& startFolder, const QString& from, const QString& to)
{
    const QDir source(startFolder + u'/' + from);
    QDir target(startFolder + u'/' + to);
    // `QFile::copy` does not overwrite, and a file that only the old target had would otherwise
    // stay among the copied ones.
    target.removeRecursively();
    QDir().mkpath(target.path());
    // Only files directly in the folder are copied; its subfolders are not.
    for (const QString& name : source.entryList(QDir::Files))
        ensure(QFile::copy(source.filePath(name), target.filePath(name)), "the company can be copied");
}

// Runs one task in a worker and kills it at a random moment, at most `longest` milliseconds after
// the work began. A large `longest` lets the work end by itself, and `worked` then tells how long
// it took.
Confirmed killStation(const QString& startFolder, const QString& company, Task task, int longest, unsigned seed,
                      const QStringList& inputs)
{
    // The value of `task` is the index, so the names must stand in the order of the enumerators of
    // `Task`.
    static const char* const tasks[] = {"closing",   "sorting",    "restoring", "transferring",
                                        "importing", "offsetting", "remitting", "merging"};
    QProcess station;
    station.start(workerProgram(), argumentsOf(startFolder, company, "K", 1, 100000, seed)
                                       << tasks[int(task)] << inputs);
    // Starting and opening the books are no part of the work that is to be cut short.
    QByteArray output;
    // The word may arrive in pieces, so the search covers all output read so far. If the worker
    // ends before it has begun, `waitForReadyRead` returns false and the loop stops instead of
    // waiting for ever.
    while (!output.contains("begun\n") && station.waitForReadyRead(-1))
        output += station.readAllStandardOutput();
    std::mt19937 random(seed);
    QElapsedTimer working;
    working.start();
    // Returns at once when the worker ends before the drawn time; the `kill` that follows then has
    // no effect.
    station.waitForFinished(std::uniform_int_distribution<int>(1, longest)(random));
    station.kill();
    station.waitForFinished();
    Confirmed confirmed;
    confirmed.worked = working.elapsed();
    // What was read while waiting for "begun" has to be joined with the rest, as it may already
    // hold lines of finished work.
    take(confirmed, output + station.readAllStandardOutput());
    // A killed process does not count as a normal exit, so the kill itself is no failure. Only a
    // worker that ended by its own doing with an error code is one.
    if (station.exitStatus() == QProcess::NormalExit && station.exitCode() != 0)
        confirmed.failures << QString::fromUtf8(station.readAllStandardError());
    return confirmed;
}

// The company itself is only read; the closings run in a copy that is made anew for each kill.
KillRun killWhileClosing(Station& station, int kills, unsigned seed)
{
    const QString start = station.startFolder, company = station.qccis, copy = "KILLED";
    Period month;
    inCompany(station, company, [&](Books& books) { month = posting::lowestPeriod(books.dod.row()); });
    // The kills fall anywhere in the time that the closings take when they are let be.
    copyCompany(start, company, copy);
    // Adding 1 keeps the upper end of the range at 1 or more, even if the closings took less than
    // a millisecond.
    int longest = int(killStation(start, copy, Task::Closing, 600000, seed).worked) + 1;

    KillRun run;
    for (int kill = 0; killAgain(run, kill, kills, longest); ++kill) {
        copyCompany(start, company, copy);
        const Confirmed confirmed = killStation(start, copy, Task::Closing, longest, seed + kill);
        // The kill can fall after the last book was closed but before "closed all" was written;
        // four finished lines then say the same.
        const bool closedAll = confirmed.finished.contains("closed all") || confirmed.finished.size() == 4;
        run.cut += !closedAll;
        // Counts the reported steps, not the rounds, so one round can add several and still count
        // as cut.
        run.finished += int(confirmed.finished.size());
        inCompany(station, copy, [&](Books& books) {
            // `month` was read from the company, and holds for the copy too because that starts as
            // the same books. `lostOrDoubled` also brings in the failures that the worker
            // reported.
            QStringList faults = halfClosed(books, month) + lostOrDoubled(books, confirmed) + faultsOf(books);
            // Checked in this direction only. A closing may be stored without being reported
            // before the kill, so a missing report proves nothing about the books.
            if (closedAll && posting::lowestPeriod(books.dod.row()) != month.next())
                faults << "the month was closed, but the books are not in the next one";
            count(run, faults);
        });
    }
    QDir(start + u'/' + copy).removeRecursively();
    return run;
}

// Sorts the company itself and not a copy. As no sort may change the content, the one list taken
// at the start is valid after each kill.
KillRun killWhileSorting(Station& station, int kills, unsigned seed)
{
    const QString start = station.startFolder, company = station.qccis;
    QStringList before;
    inCompany(station, company, [&](Books& books) { before = sortedContent(books); });
    KillRun run;
    // A first guess in milliseconds, not a measured time. If no sort ends within it in the rounds
    // asked for, `killAgain` doubles it.
    int longest = 300;
    for (int kill = 0; killAgain(run, kill, kills, longest); ++kill) {
        const Confirmed confirmed = killStation(start, company, Task::Sorting, longest, seed + kill);
        // Every kill cuts some sorting short, the sorts being run one after another until the kill.
        ++run.cut;
        run.finished += int(confirmed.finished.size());
        inCompany(station, company, [&](Books& books) {
            QStringList faults = confirmed.failures + faultsOf(books);
            if (sortedContent(books) != before)
                faults << "the sorted books lack lines or hold them twice";
            count(run, faults);
        });
    }
    return run;
}

// Lets a worker restore two differing backup sets over the company and checks after each kill that
// one of them is there whole. The company is not put back afterwards: it holds what the last
// restore left.
KillRun killWhileRestoring(Station& station, int kills, unsigned seed)
{
    const QString start = station.startFolder, company = station.qccis, folder = station.companyFolder();
    const TempFolder sets;
    const QStringList backups{sets / "before", sets / "after"};
    admin::writeBackupSet(station, folder, backups[0], 0);
    // The work between the two sets makes them differ. With equal sets, a mix of both could not be
    // told from either.
    ensure(runStations(start, company, 1, 20, seed).documents() > 10, "the second set differs from the first");
    admin::writeBackupSet(station, folder, backups[1], 0);
    std::vector<QByteArray> whole;
    // The fingerprints are taken after an undisturbed restore, not from the books that were backed
    // up, so a restored folder is always compared with another restored one.
    for (const QString& set : backups) {
        admin::restoreBackupSet(station, set, 1, folder);
        whole.push_back(fingerprintOf(station, folder));
    }
    ensure(whole[0] != whole[1], "the two sets differ");

    KillRun run;
    int longest = 800;
    for (int kill = 0; killAgain(run, kill, kills, longest); ++kill) {
        const Confirmed confirmed = killStation(start, company, Task::Restoring, longest, seed + kill, backups);
        // Every kill cuts some restore short, the restores being run one after another until the kill.
        ++run.cut;
        run.finished += int(confirmed.finished.size());
        QStringList faults = confirmed.failures;
        // Either set is right, as the kill may fall before or after the moment when a restore
        // takes effect. Only a mixture is a fault.
        if (std::ranges::find(whole, fingerprintOf(station, folder)) == whole.end())
            faults << "the company holds neither set whole";
        inCompany(station, company, [&](Books& books) { count(run, faults + faultsOf(books)); });
    }
    return run;
}

// Transfers from a copy of the company into a prepared new folder. After each kill the new folder
// must hold its rows of before or those of a whole run, and the old folder must not have changed
// at all.
KillRun killWhileTransferring(Station& station, int kills, unsigned seed)
{
    const QString start = station.startFolder, company = station.qccis;
    // `old` is a full path, because the worker gets it as an input, while `base` and `fresh` are
    // names below the start folder.
    const QString old = start + "/OLDYEAR", base = "NEWBASE", fresh = "NEWYEAR";
    copyCompany(start, company, "OLDYEAR");
    copyCompany(start, company, base);
    inCompany(station, base, [](Books& books) {
        books.transaction([&] {
            // These tables are emptied so that the new folder starts without the documents it was
            // copied with, and gets only its own two and what the transfer brings.
            for (AnyTable* table : std::initializer_list<AnyTable*>{&books.pokladna, &books.platby, &books.faktury,
                                                                    &books.hlaknif, &books.plafa, &books.opisy})
                table->zap();
            // Its own January documents, which follow the carried ones, so that the balances are counted anew.
            books.pokladna.append({.id = "P_NEW_OWN01",
                                   .obdpo = Period(201201),
                                   .cvupo = 900,
                                   .oznpo = "P1",
                                   .caspop = Decimal(100),
                                   .zbypo = Decimal(100)});
            books.platby.append({.id = "B_NEW_OWN01",
                                 .obdpl = Period(201201),
                                 .banpl = "B1",
                                 .cvupl = 900001,
                                 .caspl = Decimal(100),
                                 .zbypl = Decimal(100)});
        });
    });
    // The raw bytes are kept, so even a write to the old database that leaves its rows alike is
    // noticed.
    const QByteArray oldBytes = readFile(old + u'/' + Store::databaseFileName);
    const QByteArray before = contentOf(station, start + u'/' + base);

    // The kills fall anywhere in twice the time that a whole run takes: about half of them cut it short, and the
    // rest after its end, so both occur even when the load of the machine makes a run slower than the first one.
    copyCompany(start, base, fresh);
    const Confirmed whole = killStation(start, fresh, Task::Transferring, 600000, seed, {old});
    ensure(whole.finished.contains("transferred") && whole.failures.isEmpty(), "an unkilled transfer ends");
    const QByteArray after = contentOf(station, start + u'/' + fresh);
    // If the transfer changed nothing, the comparison after each kill would hold whatever
    // happened.
    ensure(after != before, "the transfer changes the new folder");
    // The own documents are numbered apart from the carried ones.
    inCompany(station, fresh, [](Books& books) {
        const QStringList faults = faultsOf(books, {Rule::DeskNumbersRise});
        ensure(faults.isEmpty(), qPrintable("an unkilled transfer leaves sound books: " + faults.join("; ")));
    });
    int longest = int(whole.worked * 2) + 1;

    KillRun run;
    for (int kill = 0; killAgain(run, kill, kills, longest); ++kill) {
        copyCompany(start, base, fresh);
        const Confirmed confirmed = killStation(start, fresh, Task::Transferring, longest, seed + kill, {old});
        const bool transferred = confirmed.finished.contains("transferred");
        // Each round is either cut or finished, so here the two counts add up to the number of
        // kills.
        run.cut += !transferred;
        run.finished += transferred;
        QStringList faults = confirmed.failures;
        // `contentOf` compares IDs as well, so this relies on a transfer giving the same IDs in
        // each run.
        if (const QByteArray content = contentOf(station, start + u'/' + fresh); content != before && content != after)
            faults << "the new folder holds neither its rows of before nor those of a whole run";
        if (readFile(old + u'/' + Store::databaseFileName) != oldBytes)
            faults << "the old folder was changed";
        for (const QString& folder : {old, start + u'/' + fresh})
            if (const QString said = integrityOf(folder); said != "ok")
                faults << folder + ": " + said;
        count(run, faults);
    }
    for (const QString& folder : {QString("OLDYEAR"), base, fresh})
        QDir(start + u'/' + folder).removeRecursively();
    return run;
}

namespace {

/// The open invoices of a side that are no advances and in no offset, at most `most` of them, in the order of their
/// numbers.
std::vector<Faktury> openInvoices(Books& books, const QString& side, int most)
{
    // The fixed order makes the cut to `most` pick the same invoices whenever the books are the
    // same.
    std::vector<Faktury> open = books.faktury
                                    .where(Faktury::Smefa == side && !Faktury::Zrufa && !Faktury::Zalohova &&
                                           Faktury::Zbyfa > 0 && Faktury::Zapocet == 0)
                                    .orderBy(Faktury::Sbofa)
                                    .rows();
    // The size is checked first because `resize` to a larger number would add empty invoices.
    if (int(open.size()) > most)
        open.resize(most);
    // Callers may use `front()` on the result without a check of their own.
    ensure(!open.empty(), "the books hold open invoices");
    return open;
}

/// Kills a station of `task` in copies of the folder `base`, which the work finds prepared; see killWhileImporting.
/// Work that may be `repeated` is done once more after each kill, and must then leave the rows of one whole run.
KillRun killWhileWorking(Station& station, const QString& base, Task task, const QStringList& inputs, int kills,
                         unsigned seed, bool repeated = false)
{
    const QString start = station.startFolder, copy = "KILLED", folder = start + u'/' + copy;
    // IDs are drawn anew in each run, so the digests here come from `valuesOf`, which compares the
    // rows apart from them.
    const QByteArray before = valuesOf(station, start + u'/' + base);
    // Two whole runs store the same rows, so that what a killed one leaves can be compared with them. The kills fall
    // anywhere in twice the time that a whole run takes, as those of the transfer do.
    QByteArray after;
    qint64 worked = 0;
    // The seeds start 1000 further on, which keeps them apart from those of the first thousand
    // rounds below.
    for (int run = 0; run < 2; ++run) {
        copyCompany(start, base, copy);
        const Confirmed whole = killStation(start, copy, task, 600000, seed + 1000 + run, inputs);
        // The worker's own messages are printed first, since the text of the `ensure` that follows
        // does not contain them.
        if (!whole.failures.isEmpty())
            qWarning("%s", qPrintable(whole.failures.join(u'\n')));
        ensure(whole.finished.size() == 1 && whole.failures.isEmpty(), "an unkilled station ends its work");
        const QByteArray content = valuesOf(station, folder);
        // `after` is empty only in the first run, as a SHA-256 digest never is. The second run
        // must then match the first.
        ensure(after.isEmpty() || content == after, "two whole runs of the work store the same rows");
        after = content;
        worked = std::max(worked, whole.worked);
    }
    ensure(after != before, "the work changes the books");
    int longest = int(worked * 2) + 1;

    KillRun run;
    for (int kill = 0; killAgain(run, kill, kills, longest); ++kill) {
        copyCompany(start, base, copy);
        const Confirmed confirmed = killStation(start, copy, task, longest, seed + kill, inputs);
        const bool finished = !confirmed.finished.isEmpty();
        run.cut += !finished;
        run.finished += finished;
        QStringList faults = confirmed.failures;
        const QByteArray content = valuesOf(station, folder);
        // The rows of a whole run are right in any case, since the work may be stored before it is
        // reported. The rows of before are right only if nothing was reported as finished.
        // Anything else is a fault: lost work in the first case, half-done work in the second.
        if (content != after && (finished || content != before))
            faults << (finished ? "the books lack some of the work that the station committed"
                                : "the books hold part of the work");
        if (const QString said = integrityOf(folder); said != "ok")
            faults << said;
        inCompany(station, copy, [&](Books& books) { faults += faultsOf(books); });
        // The second run starts from whatever the kill left, either the old rows or the complete
        // ones, and must end at the same rows. Work passes this only if doing it again over its
        // own result adds nothing.
        if (repeated) {
            faults += killStation(start, copy, task, 600000, seed + kill, inputs).failures;
            if (valuesOf(station, folder) != after)
                faults << "the work done again after the kill leaves other rows than one whole run";
        }
        count(run, faults);
    }
    QDir(folder).removeRecursively();
    // The prepared folder is used up by this call, so each run has to make its own.
    QDir(start + u'/' + base).removeRecursively();
    return run;
}

/// A copy of the company to prepare for a kind of work.
QString prepared(Station& station, const std::function<void(Books&)>& prepare)
{
    // The name is fixed, so preparing a second folder replaces the first.
    const QString base = "PREPARED";
    copyCompany(station.startFolder, station.qccis, base);
    inCompany(station, base, [&](Books& books) {
        // Loaded before `prepare`, which may call on functions that need the settings of the
        // company.
        loadCompanySettings(books);
        prepare(books);
    });
    return base;
}

} // namespace

// Imports a bank statement that pays up to twelve open invoices in full. It is repeated after each
// kill, so importing the same file again must store nothing twice.
KillRun killWhileImporting(Station& station, int kills, unsigned seed)
{
    // The file lies outside the company folders, so it stays in place while the copies are
    // renewed.
    const QString file = station.startFolder + "/VYPISY/KILLED.GPC";
    const QString base = prepared(station, [&](Books& books) {
        std::vector<StatementItem> items;
        for (const Faktury& invoice : openInvoices(books, "O", 12))
            items.push_back({invoice.zbyfa, invoice.cisfa, {}, "Platba faktury"});
        // One more item carries 0 where the others have the number of an invoice, so the import
        // also meets a payment that names none.
        items.push_back({1500, 0, {}, "Platba bez symbolu"});
        const Uctyb main = books.uctyb.all().first().value();
        // The folder may not exist yet, and writing the file would not be possible without it.
        QDir().mkpath(QFileInfo(file).path());
        formats::writeBytes(file, statementFile(books, main.cisuc + 1, books.dod.row().dobdb.lastDay(), items));
    });
    const KillRun run = killWhileWorking(station, base, Task::Importing, {file}, kills, seed, true);
    QFile::remove(file);
    return run;
}

// The offset is stored and agreed while the folder is prepared, so those steps are not among what
// the kills cut short.
KillRun killWhileOffsetting(Station& station, int kills, unsigned seed)
{
    const QString base = prepared(station, [](Books& books) {
        const qint64 customer = openInvoices(books, "O", 1).front().cfmfa;
        const qint64 supplier = openInvoices(books, "D", 1).front().cfmfa;
        std::vector<saldo::OffsetLine> lines = saldo::offsetCandidates(books, customer, supplier);
        // All candidates are selected first, because the difference that is balanced below is that
        // of the lines as a whole.
        for (saldo::OffsetLine& line : lines)
            line.vyberfa = true;
        // The difference is worked out again for each line, after the one before has taken its
        // share. Once it is zero, the remaining lines stay as they are.
        for (saldo::OffsetLine& line : lines)
            if (const Decimal difference = saldo::offsetDifference(lines); !difference.isZero())
                saldo::balanceLine(line, difference);
        const QDate day = books.dod.row().dobdo.lastDay();
        const Zapocty stored = saldo::storeOffset(
            books, {.date = day, .asOf = day, .first = customer, .second = supplier, .title = "Dohoda o zápočtu"},
            lines, posting::zamkni_hkf(books, "F"));
        saldo::agreeOffset(books, stored);
    });
    return killWhileWorking(station, base, Task::Offsetting, {}, kills, seed);
}

// Builds a remittance file for up to twelve open invoices, with full, discounted and partial
// payments, and lets the worker process it.
KillRun killWhileRemitting(Station& station, int kills, unsigned seed)
{
    const QString file = station.startFolder + "/AHOLD.CSV";
    const QString base = prepared(station, [&](Books& books) {
        QString text = "Odesilatel: AHOLD\r\n";
        int line = 0;
        for (const Faktury& invoice : openInvoices(books, "O", 12)) {
            // Every other one with a discount of ten crowns, and the last one settled in part only.
            const Decimal discount = line++ % 2 ? Decimal(10) : Decimal();
            // `line` has already been raised here, so 12 means the twelfth invoice; with fewer
            // than twelve, none is settled in part. If the twelfth has 1000 open, its discount is
            // 10 and the settled amount 1000 - 10 - 100 = 890.
            const Decimal settled = invoice.zbyfa - discount - (line == 12 ? Decimal(100) : Decimal());
            text += QString("%1;;%2;;%3;;%4;%5;;\r\n")
                        .arg(invoice.cisfa)
                        .arg(invoice.datfa.toString("dd.MM.yyyy"), invoice.casfa.toString(2), discount.toString(2),
                             settled.toString(2));
        }
        formats::writeBytes(file, formats::encode(text));
    });
    const KillRun run = killWhileWorking(station, base, Task::Remitting, {file}, kills, seed);
    QFile::remove(file);
    return run;
}

// Merges the work of a workshop's folder into the office's books. It is repeated after each kill,
// so what has been merged once must not be merged again.
KillRun killWhileMerging(Station& station, int kills, unsigned seed)
{
    const QString branch = "BRANCH";
    const QString base = prepared(station, [&](Books& books) {
        // The workshop gets a copy of its folder too, so that the work added below stays out of
        // the original one.
        copyCompany(station.startFolder, books.dodn.row().imp_fld, branch);
        // The setting is stored in the prepared folder and copied along with it, which is how the
        // killed stations find the copied branch.
        books.dodn.edit([&](Dodn& settings) { settings.imp_fld = branch; });
        Books workshop(books.zq, branch);
        loadCompanySettings(workshop);
        // Four times a month's work, which the office has not merged yet.
        for (int round = 0; round < 4; ++round)
            workAtWorkshop(workshop, books.dod.row().dobdp, false);
    });
    // The branch folder is not renewed between the runs, so a merge must leave there what the next
    // run needs to reach the same rows.
    KillRun run = killWhileWorking(station, base, Task::Merging, {}, kills, seed, true);
    // `killWhileWorking` removes only the prepared folder and its copy, so the branch has to be
    // removed here.
    QDir(station.startFolder + u'/' + branch).removeRecursively();
    return run;
}

// Compares what the workers reported as stored with the books. Documents that are stored but were
// not reported are no fault, as a kill may fall between the two.
QStringList lostOrDoubled(Books& books, const Confirmed& confirmed)
{
    QStringList faults = confirmed.failures;
    findEachOnce(
        faults, books.pokladna, confirmed.cash,
        [](const Pokladna& row) {
            // A row with `dpor` above 0 has no number of its own to check. The sign keeps two
            // series apart: "P1+900" and "P1-900" may both exist, but neither twice.
            return row.dpor > 0 ? QString()
                                : row.oznpo + (row.caspov.isZero() ? "+" : "-") + QString::number(row.cvupo);
        },
        "cash");
    findEachOnce(
        faults, books.platby, confirmed.bank,
        [](const Platby& row) { return QString("%1 %2 %3").arg(row.banpl).arg(row.obdpl.year()).arg(row.cvupl); },
        "bank");
    findEachOnce(
        faults, books.idoklady, confirmed.ledger,
        [](const Idoklady& row) { return row.druh + QString::number(row.doklad); }, "ledger");
    findEachOnce(
        faults, books.faktury, confirmed.invoices,
        [](const Faktury& row) {
            // Numbers are compared within one side, one invoice type and one year; the same number
            // elsewhere is no double.
            return QString("%1 %2 %3 %4").arg(row.smefa, row.drufa).arg(row.obdfa.year()).arg(row.sbofa);
        },
        "invoice");
    // Orders have no rows of their own here, so they are counted from the reports: the same
    // invoice reported twice means it was ordered twice.
    std::map<QString, int> orders;
    for (const QString& id : confirmed.ordered)
        ++orders[id];
    for (const auto& [id, times] : orders) {
        if (times > 1)
            faults << QString("invoice %1 was ordered %2 times").arg(id).arg(times);
        // An order counts as lost both when its invoice is gone and when the invoice is there but
        // `plcfa` is not set.
        if (const auto invoice = books.faktury.find(Faktury::Id == id); !invoice || !invoice->plcfa)
            faults << QString("the order of invoice %1 was lost").arg(id);
    }
    return faults;
}

} // namespace obrix::test
