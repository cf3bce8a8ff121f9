/*
 * Measures how the time to import a foreign cash book changes with the size of the journal, and
 * prints the median for large books divided by that for small ones. Each of the two importers
 * fills its own books once and keeps them over the rounds. A run adds unpaid invoices, writes the
 * cash book as DBF files, and times only the reading and storing. Symbols and row numbers count on
 * from run to run, so that no run repeats the rows of an earlier one.
 */
#include "cash/rules/cashbook_import.h"
#include "framework/formats/dbf.h"
#include "framework/values/unique_names.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;

namespace {

// With an odd count the median is a time really measured, here the fifth of nine.
constexpr int rounds = 9;
constexpr int rowsOfBook = 1000;

/// Books whose journal holds `journalLines` lines of paid invoices: each invoice, its cash payment and their lines.
void fill(Books& books, int journalLines)
{
    test::useUsualSetting(books);
    books.transaction([&] {
        // Four journal lines belong to one invoice, so 10 000 lines make 2500 invoices, and a
        // remainder below four is dropped.
        for (int number = 1; number <= journalLines / 4; ++number) {
            // The integer division spreads the invoices over January and February. Of 2500, number
            // 1250 gives 2500 / 2501 = 0 and number 1251 gives 2502 / 2501 = 1. The added 1 keeps
            // the last number out of March, the month of the imported rows.
            const Period period(2012, 1 + number * 2 / (journalLines / 4 + 1));
            const QString invoice = "O" + uniqueName(), payment = "P" + uniqueName();
            // Symbols above a million stay apart from those of the runs, which count from 1, so an
            // imported row finds only its own invoice.
            books.faktury.append({.id = invoice,
                                  .obdfa = period,
                                  .sbofa = number,
                                  .smefa = "O",
                                  .cisfa = 1'000'000 + number,
                                  .zrufa = true});
            books.pokladna.append({.id = payment, .obdpo = period, .cvupo = number, .oznpo = "P1", .zrupo = true});
            books.hlaknif.append({.obdobi = period, .ucet = 31100, .md = 100, .did = invoice});
            books.hlaknif.append({.obdobi = period, .ucet = 60200, .dal = 100, .did = invoice});
            // The payment's lines name the invoice in `sid`, and the credit on 31100 cancels the
            // invoice's debit: 100 - 100 = 0.
            books.hlaknif.append({.obdobi = period, .ucet = 21100, .md = 100, .did = payment, .sid = invoice});
            books.hlaknif.append({.obdobi = period, .ucet = 31100, .dal = 100, .did = payment, .sid = invoice});
        }
    });
}

// The order of these 24 columns binds `secondsOfRun`, which lists the values of a row by position
// alone.
const Fields vukwFields = {
    {"EXPORT", FieldType::Logical, 1},    {"OZNPO", FieldType::Text, 2},        {"OBDPO", FieldType::Number, 6},
    {"CVUPO", FieldType::Number, 6},      {"TYPPO", FieldType::Text, 1},        {"DATPO", FieldType::Date, 8},
    {"CASPOZ", FieldType::Number, 12, 2}, {"CASPOP", FieldType::Number, 12, 2}, {"CASPOV", FieldType::Number, 12, 2},
    {"CFMPO", FieldType::Number, 8},      {"NAZPO", FieldType::Text, 30},       {"NAZ2PO", FieldType::Text, 30},
    {"DDDPO", FieldType::Text, 2},        {"CASPO0", FieldType::Number, 12, 2}, {"CASPO1", FieldType::Number, 12, 2},
    {"CASPO2", FieldType::Number, 12, 2}, {"DANPO1", FieldType::Number, 12, 2}, {"DANPO2", FieldType::Number, 12, 2},
    {"CISPO", FieldType::Number, 10},     {"DRUHP", FieldType::Text, 3},        {"STRVUK", FieldType::Number, 3},
    {"ZRUPO", FieldType::Logical, 1},     {"ZBYPO", FieldType::Number, 12, 2},  {"ZBYPOM", FieldType::Number, 12, 2},
};

class Import {
public:
    explicit Import(int journalLines) { fill(company_.books, journalLines); }

    /// A new cash book of a thousand receipts, each paying an invoice of its own, taken in one run.
    double secondsOfRun()
    {
        Books& books = company_.books;
        std::vector<std::vector<Value>> rows;
        // Taken before the loop below advances `symbols_`, so that the invoices get just the
        // symbols the rows will carry: 1 to 1000 in the first run, 1001 to 2000 in the second.
        const qint64 first = symbols_ + 1;
        books.transaction([&] {
            for (qint64 symbol = first; symbol < first + rowsOfBook; ++symbol)
                test::addInvoice(books, {.sbofa = static_cast<int>(500'000 + symbol), .cisfa = symbol, .casfa = 100});
        });
        for (int row = 1; row <= rowsOfBook; ++row) {
            const qint64 symbol = ++symbols_;
            // A receipt of 100 in CASPOP, whose CISPO is the symbol of one invoice. ZRUPO is false
            // and ZBYPO is the full 100, as nothing of it is paired yet.
            rows.push_back({false,
                            "P1",
                            201203,
                            ++rowNumber_,
                            "F",
                            QDate(2012, 3, 10),
                            Decimal(),
                            Decimal(100),
                            Decimal(),
                            0,
                            "Odběratel",
                            "Úhrada",
                            "",
                            Decimal(),
                            Decimal(),
                            Decimal(),
                            Decimal(),
                            Decimal(),
                            symbol,
                            "",
                            0,
                            false,
                            Decimal(100),
                            Decimal(100)});
        }
        const QString file = company_.startFolder / "POKLADNA.DBF";
        formats::writeDbf(file, Dataset(vukwFields, rows));
        // The second file that the reader is given has its columns but no rows.
        formats::writeDbf(
            company_.startFolder / "POKLD.DBF",
            Dataset({{"OZN", FieldType::Text, 3}, {"UCET", FieldType::Number, 6}, {"DDD", FieldType::Text, 2}}, {}));

        // The steps build on each other: the run is chosen from the book read, checked before
        // anything of it is stored, and the rows are marked only after the storing.
        const double seconds = test::secondsOf([&] {
            const cash::ForeignCashBook book = cash::readForeignCashBook(file, company_.startFolder / "POKLD.DBF");
            const cash::CashBookRun run = cash::nextRun(books, book).value();
            cash::requireNotLoaded(books, book, run);
            cash::storeCashBookRun(books, book, run, posting::zamkni_hkf(books, "PF"));
            cash::markTakenRows(books, book);
        });
        // `symbols_` now holds the last symbol of the run, so this looks at the last invoice only.
        // It stands outside the timed part and does not add to the result.
        ensure(books.faktury.where(Faktury::Cisfa == symbols_).rows().at(0).zrufa, "the rows pay their invoices");
        return seconds;
    }

private:
    test::Company company_;
    qint64 symbols_ = 0;
    // Counts on over the runs: the second one starts with row 1001.
    int rowNumber_ = 0;
};

} // namespace

/// The argument is the number of journal lines of the large books.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    Import small(10'000), large(argc > 1 ? QString(argv[1]).toInt() : 1'000'000);
    std::vector<double> smallRuns, largeRuns;
    // The two books take turns, so that a change in the load of the machine meets both series.
    for (int round = 0; round < rounds; ++round) {
        smallRuns.push_back(small.secondsOfRun());
        largeRuns.push_back(large.secondsOfRun());
    }
    // A figure near 1 means that the size of the journal hardly matters; medians of 0.6 s and 0.5
    // s would give 1.2.
    test::printFigure("cashbook_import_growth", test::medianOf(largeRuns) / test::medianOf(smallRuns));
}
