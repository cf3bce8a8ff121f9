// The report card and the search for postings without a document in books of a million journal lines, each against
// the turnover sums of the year that the trial balance reads, in the same books.
#include "admin/rules/integrity_report.h"
#include "admin/rules/journal_cleaning.h"
#include "framework/data/company_settings.h"
#include "framework/values/errors.h"
#include "posting/rules/turnover.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;

namespace {

// Must stay a multiple of 100 times the lines per document, or the number of orphan lines expected
// in main no longer comes out exactly.
constexpr int lineCount = 1'000'000;
/// Each document has so many journal lines; one document in a hundred is gone.
constexpr int linesPerDocument = 10;

// Writes 100,000 documents' worth of journal lines, spread over the twelve months of 2012. Even
// numbers are cash documents and odd ones invoices. Where the number divided by 100 leaves 1, the
// lines are written but the document is not. Those numbers (1, 101, 201 and so on) are odd, so
// only invoices are missing, 1,000 of them.
void fill(Books& books)
{
    test::useUsualSetting(books);
    books.transaction([&] {
        const int documents = lineCount / linesPerDocument;
        for (int document = 0; document < documents; ++document) {
            const Period period(2012, document % 12 + 1);
            const bool cash = document % 2 == 0, gone = document % 100 == 1;
            // The same text goes into the document's id and into the did of its ten lines; number
            // 8 gives P8 and number 7 gives O7.
            const QString id = (cash ? "P" : "O") + QString::number(document);
            if (!gone && cash)
                books.pokladna.append(
                    {.id = id, .obdpo = period, .cvupo = document, .oznpo = "P1", .caspop = 100, .zrupo = true});
            else if (!gone)
                books.faktury.append({.id = id,
                                      .obdfa = period,
                                      .sbofa = document,
                                      .drufa = "OF",
                                      .smefa = "O",
                                      .casfa = 100,
                                      .zrufa = true,
                                      .zucfa = true,
                                      .anufa = 31100});
            // Five lines carry 10 in md and five carry 10 in dal, so the two columns balance
            // within each document, whether its record was written or not.
            for (int line = 0; line < linesPerDocument; ++line)
                books.hlaknif.append({.obdobi = period,
                                      .ucet = line % 2 ? 60200 : (cash ? 21100 : 31100),
                                      .md = line % 2 ? Decimal() : Decimal(10),
                                      .dal = line % 2 ? Decimal(10) : Decimal(),
                                      .dtyp = cash ? "PP" : "FO",
                                      .ddruh = cash ? "P1" : "OF",
                                      .dobdobi = period,
                                      .dintcis = document,
                                      .did = id});
        }
    });
    loadCompanySettings(books);
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    test::Company company;
    Books& books = company.books;
    fill(books);

    const posting::LedgerSelection year = posting::yearUpTo(books.station, books.station.urok2);
    // The divisor of both printed figures. Since it is measured in the same books and in the same
    // run, the figures depend less on the speed of the machine.
    const double sums = test::secondsOf([&] { posting::hk_obraty(books, year); }, 3);
    const double card = test::secondsOf([&] { admin::vysvedceni(books); }, 3);
    std::size_t orphans = 0;
    // The count is assigned, not added up, so repeated runs leave the result of the last one. Only
    // the search is timed; the lines found are not deleted.
    const double cleaning = test::secondsOf([&] { orphans = admin::orphanLines(books).size(); }, 3);
    // 1,000 missing documents with ten lines each make 10,000, which is 1,000,000 / 100. If fill
    // leaves out another share of the documents, this divisor has to change with it.
    ensure(orphans == lineCount / 100, "every line of a gone document is found");
    test::printFigure("integrity_vs_trial_balance", card / sums);
    test::printFigure("cleaning_vs_trial_balance", cleaning / sums);
}
