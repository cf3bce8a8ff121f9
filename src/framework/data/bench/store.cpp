/*
 * Measures the store on a generated journal and prints four figures: the time to append a million
 * lines, and three ratios that set a scan, a look-up and the storing of a document against SQLite
 * alone or a smaller journal. Journal builds and fills the data, and Bare opens the same database
 * file a second time without the store. The expected totals and record numbers follow from lineOf,
 * so a change there must be carried into the ensure checks.
 */
#include "framework/store/store.h"

#include "framework/data/dictionary.h"
#include "framework/data/tables/ledger.table.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"
#include "support/core/files.h"
#include "support/core/measure.h"

#include <sqlite3.h>

using namespace obrix;
using namespace obrix::test;

namespace {

constexpr int bigSize = 1'000'000, smallSize = 10'000;

QString idOf(qint64 document)
{
    // Scatters consecutive documents over the index instead of adding them at its end. The modulus
    // is a prime above any document number used here, so no two share an id. Document 1 gives
    // 7919, document 200000 gives 583800063.
    return "P_" + zeroFilled(document * 7919 % 999'999'937, 9);
}

/// Documents of two lines, of one crown each.
Hlaknif lineOf(int number)
{
    const Period period(2012, number / 2 % 12 + 1);
    return {.dat = period.firstDay(),
            .obdobi = period,
            .ucet = 211000 + number % 300,
            .md = number % 2,
            .dal = 1 - number % 2,
            .pozn = "Nákup kancelářských potřeb",
            .dtyp = "P",
            .ddruh = "01",
            .dobdobi = period,
            .dintcis = number / 2,
            .did = idOf(number / 2)};
}

/// A journal with the indexes that it has in a company's folder.
struct Journal {
    explicit Journal(int size) : size(size)
    {
        store.create(folder.path(), "HLAKNIF", Hlaknif::structure().fields(), soubory(u"HLAKNIF")->indexes);
        fillSeconds = secondsOf([&] {
            // One transaction for the whole fill, so that the figure shows the appending and not a
            // commit per line.
            lines.transaction([&] {
                for (int number = 0; number < size; ++number)
                    lines.append(lineOf(number));
            });
        });
    }

    int size;
    double fillSeconds = 0;
    // Members are destroyed in reverse order: the table and the store go before the folder that
    // holds their file.
    TempFolder folder;
    Store store;
    Table<Hlaknif> lines{store.table({folder.path()}, "HLAKNIF")};
};

/// The same file through SQLite alone.
struct Bare {
    explicit Bare(const Journal& journal)
    {
        sqlite3_open_v2(qUtf8Printable(journal.folder / Store::databaseFileName), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    ~Bare() { sqlite3_close(connection); }

    sqlite3* connection = nullptr;
};

double bareScanSeconds(const Journal& journal)
{
    const Bare bare(journal);
    const Fields& fields = Hlaknif::structure().fields();
    const int debit = Hlaknif::Md.index;
    const auto scan = [&] {
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(bare.connection, "SELECT * FROM HLAKNIF WHERE _deleted = 0", -1, &rows, nullptr);
        qint64 total = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            // Fetches every field, so that the comparison includes reading the values and not just
            // stepping over rows. Two columns precede the fields, hence field + 2.
            for (int field = 0; field < std::ssize(fields); ++field) {
                if (fields[field].type == FieldType::Text)
                    sqlite3_column_text(rows, field + 2);
                else
                    total += sqlite3_column_int64(rows, field + 2) * (field == debit);
            }
        }
        sqlite3_finalize(rows);
        // The bare column holds hundredths, so a debit of one crown reads as 100.
        ensure(total == journal.size / 2 * 100, "the bare scan reads every line");
    };
    return secondsOf(scan, 3);
}

double typedScanSeconds(const Journal& journal)
{
    const auto scan = [&] {
        Decimal total;
        journal.lines.all().forEach([&](const Hlaknif& line) { total += line.md; });
        ensure(total == journal.size / 2, "the typed scan reads every line");
    };
    return secondsOf(scan, 3);
}

double findSeconds(const Journal& journal)
{
    qint64 document = 0;
    const auto findMany = [&] {
        for (int lookUp = 0; lookUp < 10'000; ++lookUp) {
            // The step shares no factor with either number of documents, so all are visited before
            // one repeats. In the big journal the first is document 104729, whose first line is
            // record 209459.
            document = (document + 104'729) % (journal.size / 2);
            const auto line = journal.lines.find(Hlaknif::Did == idOf(document));
            ensure(line && line->recno == document * 2 + 1, "a look-up finds the first line of the document");
        }
    };
    return secondsOf(findMany, 3);
}

/// A counter and four lines under a record lock, against the smallest commit that SQLite can make.
double documentInBareCommits(Journal& journal)
{
    constexpr int documents = 50;
    const Bare bare(journal);
    const auto commitBare = [&] {
        for (int commit = 0; commit < documents; ++commit)
            ensure(sqlite3_exec(bare.connection, "UPDATE HLAKNIF SET DPOR = DPOR + 1 WHERE _recno = 2", nullptr,
                                nullptr, nullptr) == SQLITE_OK,
                   "the bare commit succeeds");
    };
    const auto storeDocuments = [&] {
        for (int document = 0; document < documents; ++document) {
            // Taken outside the transaction, so the record stays locked until the commit is done.
            const Lock desk = journal.lines.lockRecord(1);
            journal.lines.transaction([&] {
                journal.lines.edit(1, [](Hlaknif& counter) { ++counter.dpor; });
                for (int line = 0; line < 4; ++line)
                    journal.lines.append(lineOf(journal.size + document * 4 + line));
            });
        }
    };
    return secondsOf(storeDocuments, 3) / secondsOf(commitBare, 3);
}

} // namespace

int main()
{
    Journal big(bigSize), small(smallSize);
    printFigure("store_append_million_seconds", big.fillSeconds);
    printFigure("store_scan_vs_sqlite", typedScanSeconds(big) / bareScanSeconds(big));
    printFigure("store_find_growth", findSeconds(big) / findSeconds(small));
    // Has to come last: it appends lines to the big journal, after which the totals checked by the
    // scans would no longer hold.
    printFigure("store_document_vs_commit", documentInBareCommits(big));
}
