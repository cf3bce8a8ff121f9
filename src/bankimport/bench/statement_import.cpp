/*
 * Measures how bank statements are read and stored, and prints three ratios instead of times, so
 * that the speed of the machine largely cancels out. Synthetic items and books are made to fit
 * each other through shared invoice symbols and one shared partner account, so that storing really
 * pays invoices and applies a rule. Each storing round gets fresh books, because a round changes
 * the ones it ran on. The reader part needs no books: it generates the same kind of statement in
 * four file formats and compares the cost per item at two sizes.
 */
#include "bankimport/rules/readers/readers.h"
#include "bankimport/rules/store.h"
#include "posting/rules/posting_locks.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

using namespace obrix;
using namespace obrix::bankimport;

namespace {

constexpr int statementSize = 500;
// Stands both in the rule that addBooks writes and in the items meant for it; if the two differed,
// those items would stay open and the benchmark would measure less work.
const QString ruleAccount = "1-001/0100";

/// Items of account B1 in statements of 500: every second pays invoice `first + i`, every fourth a rule's, the rest
/// stays open.
std::vector<Platbyd> statementItems(int count, qint64 first)
{
    std::vector<Platbyd> items;
    for (int i = 0; i < count; ++i) {
        Platbyd item{.obdpl = Period(201203),
                     .cvupl = 1 + i / statementSize,
                     .caspl = Decimal(100),
                     .datpl = QDate(2012, 3, 15),
                     .adrpl = "Platba",
                     .anupl = 22100,
                     .banpl = "B1",
                     .kurspl = Decimal(1)};
        // With first = 1, items 0, 2 and 4 carry symbols 1, 3 and 5, items 1 and 5 carry the
        // rule's account, and items 3 and 7 carry 900000003 and 900000007, far above any invoice
        // symbol made here.
        if (i % 2 == 0)
            item.cispl = first + i;
        else if (i % 4 == 1)
            item.uctpl = ruleAccount;
        else
            item.cispl = 900'000'000 + i;
        items.push_back(item);
    }
    return items;
}

// Prepares books whose invoices answer to statementItems called with the same `first`. The single
// transaction keeps the filling of large books from committing row by row.
void addBooks(Books& books, int invoices, int journalLines, qint64 first)
{
    test::useUsualSetting(books);
    books.transaction([&] {
        books.predkb.append({.ucetpk = ruleAccount, .nazevpk = "Poplatky", .aucetpk = 56810, .typpl = "U"});
        // The step of 2 follows the even items: the invoices get first, first + 2, first + 4 and
        // so on, at the 100 that an item pays.
        for (int i = 0; i < invoices; ++i)
            test::addInvoice(books, {.sbofa = i + 1, .cisfa = first + 2 * i, .casfa = 100});
        // Lines come in pairs of one document, 10 on each side, so the journal balances; an odd
        // journalLines would give one line more than asked. They lie in 2012/02, the month before
        // the items.
        for (int i = 0; i < journalLines; i += 2) {
            const QString id = "IBENCH" + QString::number(i).rightJustified(5, u'0');
            books.hlaknif.append({.obdobi = Period(201202), .ucet = 60200, .dal = 10, .did = id});
            books.hlaknif.append({.obdobi = Period(201202), .ucet = 21100, .md = 10, .did = id});
        }
    });
}

// Taking the posting locks is part of the measured time, while the items are built by the caller
// beforehand.
double storeSeconds(Books& books, const std::vector<Platbyd>& items)
{
    return test::secondsOf([&] {
        const posting::PostingLocks locks = posting::zamkni_hkf(books, "BF");
        storeStatement(books, items, locks);
    });
}

/// One round of storing against bare appends: the seconds of each.
std::pair<double, double> storeAndInsertSeconds()
{
    constexpr int count = 10'000;
    const std::vector<Platbyd> items = statementItems(count, 1);
    test::Company stored;
    // Half as many invoices as items, so that each even item finds exactly one to pay.
    addBooks(stored.books, count / 2, 0, 1);
    const double storing = storeSeconds(stored.books, items);
    // Guards the meaning of the figure: a store that left invoices unpaid would be faster and
    // would look like an improvement.
    ensure(stored.books.faktury.where(Faktury::Zrufa).count() == count / 2, "half pay invoices");

    test::Company bare;
    addBooks(bare.books, 0, 0, 1);
    const double inserting = test::secondsOf([&] {
        bare.books.transaction([&] {
            // Numbers the rows from 1 across all statements, for the key and for the item number.
            // The first row gets 1 * 1000 + 1 = 1001 and the 500th gets 1 * 1000 + 0 = 1000, so
            // numbers stay distinct within a statement.
            int line = 0;
            for (const Platbyd& item : items)
                bare.books.platby.append({.id = "B" + QString::number(++line).rightJustified(10, u'0'),
                                          .obdpl = item.obdpl,
                                          .banpl = item.banpl,
                                          .cvupl = item.cvupl * 1000 + line % statementSize,
                                          .cispl = item.cispl,
                                          .caspl = item.caspl,
                                          .zbypl = item.caspl,
                                          .datpl = item.datpl,
                                          .adrpl = item.adrpl,
                                          .uctpl = item.uctpl,
                                          .anupl = item.anupl});
        });
    });
    return {storing, inserting};
}

/// Storing 10,000 items in 20 statements against appending the same bank items bare in one transaction, each into
/// fresh books. Both take the best of three rounds, which a passing load of the machine moves the least.
double storeAgainstInserts()
{
    // Both start at the largest double, so the first round always replaces them.
    double storing = std::numeric_limits<double>::max(), inserting = storing;
    for (int round = 0; round < 3; ++round) {
        const auto [store, insert] = storeAndInsertSeconds();
        storing = std::min(storing, store);
        inserting = std::min(inserting, insert);
    }
    // The two minima may come from different rounds; each side is taken at its own best.
    return storing / inserting;
}

/// Seconds per item of storing 1,000 items into books of so many journal lines and open invoices, the best of three
/// rounds in fresh books.
double storeSecondsPerItem(int journalLines, int invoices)
{
    constexpr int count = 1000;
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < 3; ++round) {
        test::Company company;
        // The items need symbols 1, 3, up to 999, which 500 invoices would cover. Both sizes used
        // in main have at least 1000, so the stored work is the same and the difference comes from
        // the size of the books.
        addBooks(company.books, invoices, journalLines, 1);
        best = std::min(best, storeSeconds(company.books, statementItems(count, 1)) / count);
    }
    return best;
}

// A fixed-width file: one header line, then one line per item. The padding to set widths puts
// every field at its column, so a changed width would shift all that follow it. The item's index
// is its symbol, padded to ten digits.
QByteArray gpcFile(int items)
{
    QByteArray file = "0740000001000000005" + QByteArray("Firma").leftJustified(20) + "140312" +
                      QByteArray("00000001000000+00000001000000+").leftJustified(60, '0') + "001150312\r\n";
    for (int i = 0; i < items; ++i)
        file += "0750000001000000005" + QByteArray(16, '0') + QByteArray(13, '0') + "000000010000" + '2' +
                QByteArray::number(i).rightJustified(10, '0') + "00" + "0100" + "0000" + QByteArray(10, '0') +
                "150312" + QByteArray("Platba").leftJustified(20) + "\r\n";
    return file;
}

// One :61: line with the amount and one :86: line with the details per item. The details break
// across a line end before ?21, so the reader also has to join continued lines.
QByteArray mt940File(int items)
{
    QByteArray file = ":20:X\r\n:25:0300/1000000005\r\n:28C:00001/1\r\n:60F:C120314CZK0,00\r\n";
    for (int i = 0; i < items; ++i)
        file += ":61:1203150315C100,00NMSC\r\n:86:?00Platba?20123-456/0100\r\n?21VS:" + QByteArray::number(i) +
                "?22SS:1?23KS:8\r\n";
    return file;
}

// The statement's own data stands once in FINSTA03, followed by one FINSTA05 element per item.
QByteArray xmlFile(int items)
{
    QByteArray file = "<?xml version=\"1.0\"?>\n<FINSTA><FINSTA03><S25_CISLO_UCTU>1000000005/0300</S25_CISLO_UCTU>"
                      "<S28_CISLO_VYPISU>1</S28_CISLO_VYPISU><S62_DATUM>15.03.2012</S62_DATUM></FINSTA03>\n";
    for (int i = 0; i < items; ++i)
        file += "<FINSTA05><DPROCD>15.03.2012</DPROCD><PART_ACCNO>123</PART_ACCNO><S61_CASTKA>100,00</S61_CASTKA>"
                "<S86_VARSYMPAR>" +
                QByteArray::number(i) + "</S86_VARSYMPAR></FINSTA05>\n";
    return file + "</FINSTA>\n";
}

// Two heading lines precede the items, and every value is quoted.
QByteArray csvFile(int items)
{
    QByteArray file = "\"Číslo účtu\";\"1000000005/0800\"\n\"Datum splatnosti\";\"x\"\n";
    for (int i = 0; i < items; ++i)
        file += "\"20120315\";\"Platba\";\"123-456/0100\";\"100.00\";\"CZK\";\"\";\"\";\"Text\";\"" +
                QByteArray::number(i) + "\";\"\";\"8\";\"1\"\n";
    return file;
}

/// The slowest of the readers' growth per item from 1,000 items to 10,000.
double readGrowth()
{
    BankSetting setting;
    setting.accounts = {Uctyb{.druuc = "B1", .ucetb2 = 1000000, .ucetb3 = 5}};
    const auto perItem = [&](const std::function<QByteArray(int)>& make,
                             const std::function<size_t(const StatementFile&)>& read, int items) {
        // The file is generated and loaded before the clock starts, so the figure covers the
        // reader alone.
        const StatementFile file = StatementFile::fromBytes("bench", make(items), false);
        size_t rows = 0;
        const double seconds = test::secondsOf([&] { rows = read(file); }, 3);
        // A reader that gave up early would seem fast. More rows than items are accepted.
        ensure(rows >= size_t(items), "every item is read");
        return seconds / items;
    };
    QStringList messages;
    // Pairs each generator with the reader of its format. The lambdas hold setting and messages by
    // reference, which is sound as long as they are called within this function.
    const std::vector<std::pair<std::function<QByteArray(int)>, std::function<size_t(const StatementFile&)>>> readers{
        {gpcFile, [](const StatementFile& file) { return readers::gpc(file, 2).size(); }},
        {mt940File, [&](const StatementFile& file) { return readers::mt940(file, 6, setting, {}).size(); }},
        {xmlFile, [](const StatementFile& file) { return readers::csobXml(file).size(); }},
        {csvFile, [&](const StatementFile& file) { return readers::savingsCsv(file, messages).size(); }}};
    // A linear reader gives about 1; one that rescans the whole file for each item would come near
    // 10, as it has ten times the items.
    double slowest = 0;
    for (const auto& [make, read] : readers)
        slowest = std::max(slowest, perItem(make, read, 10'000) / perItem(make, read, 1000));
    return slowest;
}

} // namespace

/// Storing a statement file of 10,000 items against bare appends (at most 5); storing into 1,000,000 journal lines and
/// 100,000 open invoices against 10,000 and 1,000, per item (at most 1.5); the slowest reader per item at 10,000
/// items against 1,000 (at most 1.5).
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    test::printFigure("statement_read_growth", readGrowth());
    test::printFigure("statement_store_vs_inserts", storeAgainstInserts());
    // The items and their number are the same in both calls, so a result of 1 means that storing
    // does not slow down as the books grow.
    const double small = storeSecondsPerItem(10'000, 1000), large = storeSecondsPerItem(1'000'000, 100'000);
    test::printFigure("statement_store_growth", large / small);
}
