#pragma once

#include "framework/data/books.h"
#include "posting/rules/taken_files.h"

#include <set>

// The automatic input of postings: lines that other programs produced, or that the books compute, put into the work
// table of an imported internal document. Nothing here stores a document; the user reviews and stores the lines.
namespace obrix::ledger {

/// `TYPIMP` of the settings of postings in `NASTIMP`.
inline constexpr int postingImport = 0;
/// The buffer under which a file waits in the taken files until its document is stored.
inline constexpr const char* importBuffer = "DOKLAD2";

/// What reads a setting's source, by its keyword `SOUBEX`.
enum class Reader {
    Retired,      ///< GESTA: no longer read
    Payroll,      ///< ROZEZEZ
    Sales,        ///< ZUVUZE
    Warehouse,    ///< TAVOR: the warehouse journal, or its sales table
    Journal,      ///< TAVORW, KVW, PELINW, and an empty keyword: a table shaped like the journal
    DosJournal,   ///< KV, PELIN: the same with texts in code page 852
    Assets,       ///< KVW1: the asset program's postings with their depreciation pairs
    Distribution, ///< RZAKAZ: a period's overheads spread to jobs
    Text,         ///< TXT: a text file of fixed columns
    Program,      ///< any other: the name of an outside program
};

/// The keyword trimmed and in capitals decides, compared whole; an empty or one-letter keyword reads a journal table.
Reader readerOf(const QString& keyword);

/// What the settings form accepts as a keyword: nothing, a text that begins with a keyword, or an existing file.
bool isAcceptableKeyword(const QString& typed, bool namesFile);

/// The source of a setting: its path as seen from the start folder, and whether it lies on a diskette ("A:", "B:"),
/// which is read whole and never marked.
struct SourceFile {
    QString path;
    bool diskette = false;
};
SourceFile sourceFile(const Station& station, const QString& stored);

/// What a reader took, and how it keeps the rows from being taken twice.
struct Reading {
    std::vector<Doklad1> lines;
    /// The rows of the source that were read, to be marked as exported. Empty when the source has no marks.
    std::vector<RecordNumber> marks;
    /// The user is asked before the marks are written; the warehouse journal is marked without asking.
    bool asksToMark = false;
    /// The rows counted for the question of the asset reader.
    qint64 counted = 0;
    /// The SHA-256 of the bytes read: recorded when nothing is marked in the source itself.
    QString fingerprint;
    /// The fingerprint of all its rows chained, recorded with that of the bytes: a source that keeps no marks and
    /// lists its new rows behind the old ones brings only the new ones again.
    QString rows;
    /// How many of its first rows a file taken before held, and their fingerprint; these rows were not read.
    qint64 rowsTakenBefore = 0;
    QString takenRows;
    /// The rows behind those that were taken before each on its own, passed over unless the reader was told not to,
    /// and the fingerprints of the rows to record.
    posting::RowsTaken alone;
};

/// The largest file that is read.
inline constexpr qint64 largestSource = 64 << 20;
/// A text file of more lines is refused: far more than one document can take.
inline constexpr qint64 mostTextLines = 1'000'000;

/// IMPUCTO: the rows not yet exported up to `period` (all of a diskette's, but for those that a table known by `taken`
/// held), with the centre, job and pairing mark where the table has them. `dosTexts` puts right texts written in code
/// page 852.
///
/// The readers of tables and files that keep no marks pass over the first rows that a file taken before held, and,
/// unless `passAgain` is false, every other row taken before on its own.
Reading impucto(const SourceFile& source, Period period, bool dosTexts, const std::set<QString>& taken = {},
                bool passAgain = true);
/// Whether a table has a logical field `UEXP`: then it is the warehouse journal, else its sales table.
bool isWarehouseJournal(const QString& path);
/// The warehouse journal: every field that the work table shares, copied by name; from a diskette all rows but the
/// ones that a table known by `taken` held.
Reading readWarehouse(const SourceFile& source, Period period, const std::set<QString>& taken = {},
                      bool passAgain = true);
/// The warehouse's sales table: sales lines summed per account and centre, under "Prodeje", before the others. The
/// pairing mark stands in the text from character `markFrom` and is `markLength` long. The records that a table known
/// by `taken` held are passed over.
Reading readSales(const SourceFile& source, int markFrom, int markLength, const std::set<QString>& taken = {},
                  bool passAgain = true);
/// The payroll program's table: always three analytic digits, as it writes them. The records that a table known by
/// `taken` held are passed over.
Reading readPayroll(const SourceFile& source, const std::set<QString>& taken = {}, bool passAgain = true);
/// A text file of fixed columns, counted in bytes, in code page 1250, its amounts in whole hundredths. The lines that a
/// file taken before held are passed over.
Reading imptxt(Books& books, const QString& path, bool passAgain = true);
/// The rows of a text file's bytes, from the line after `takenLines` but for those `passed`; `path` names it in
/// refusals.
std::vector<Doklad1> postingTextLines(QByteArrayView bytes, const QString& path, int analyticDigits,
                                      qint64 takenLines = 0, const std::set<qint64>& passed = {});

/// The asset program's rows up to `period`: ordinary ones as they are, the depreciation halves condensed into one
/// credit and one debit line per period, pair of accounts and pair of centres.
Reading i_kvw1(const SourceFile& source, Period period);

/// Marks the rows as exported in the source, changing no other byte.
void markExported(const QString& path, const std::vector<RecordNumber>& rows);

/// The rows that an input marked in its source while its lines wait in the work table, in place of those that an input
/// of the same source marked before. A source's rows stay marked only for lines that are stored.
void rememberMarks(Books& books, const QString& path, const std::vector<RecordNumber>& rows);
/// Within the transaction that stores the work table: its rows stay marked. Those of lines cleared away before, which
/// could not be given back yet, still wait.
void keepMarks(Books& books);
/// Whether rows marked in that source still wait to be given back or stored.
bool holdsMarks(Books& books, const QString& path);
/// The lines of the work table were cleared away unstored: the rows that they came from are unmarked, so the next input
/// brings them again. Every source that can be written is given back; then a FileError is thrown for one that cannot,
/// keeping what it could not unmark for another time.
void takeBackMarks(Books& books);

/// The settings of one distribution of overheads to jobs.
struct Distribution {
    Period period;
    int costDebit = 0, costCredit = 0, costCentre = 0;
    int revenueDebit = 0, revenueCredit = 0, revenueCentre = 0;
};
/// The ledger period, 599 and 699 under the analytic digits, and the overhead centre.
Distribution proposedDistribution(Books& books);
/// The lines that spread the costs and revenues of the period's overhead jobs over the jobs that bear them.
std::vector<Doklad1> distribute(Books& books, const Distribution& settings);

/// The program's table of lines, given to an outside program and read back: empty, of the work table's layout.
void writeProgramTable(const QString& path);
/// What an outside program left in that table. Refuses, naming the record, a number that our field would cut or round,
/// as a program may have laid the table out anew.
std::vector<Doklad1> readProgramTable(const QString& path);

/// The common last step: with cost centres in use a line on an account without centres gets the overhead centre;
/// without them every line gets centre 0.
void settleCentres(Books& books, std::vector<Doklad1>& lines);

} // namespace obrix::ledger
