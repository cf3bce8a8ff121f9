/*
 * Measures three operations on issued documents: storing a penalty invoice, searching for a
 * company's open invoices and taking a proforma's items into a foreign invoice. The first is
 * compared with a bare commit, the other two between small and large books that hold the same
 * amount of matching data. Each set of books is filled once, then timed in alternating rounds, and
 * the ratios of the medians are printed.
 */
#include "support/books/documents.h"
#include "issuing/rules/copy_codec.h"
#include "issuing/rules/foreign_invoice.h"
#include "issuing/rules/penalty_invoice.h"
#include "issuing/rules/tax_correction.h"
#include "support/books/bare_database.h"
#include "support/books/company.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;
using namespace obrix::issuing;

namespace {

// An odd number, so the sorted times have a single middle one.
constexpr int rounds = 41;

/// Books with `invoices` issued invoices in the register, of which the 20 of one company number are open, and with
/// `copies` copies, the last of them the proforma whose 20 items an invoice takes.
class Documents {
public:
    Documents(int invoices, int copies)
    {
        Books& books = company_.books;
        test::useUsualSetting(books);
        // One transaction holds all the filling, so the rows aren't committed one by one.
        books.transaction([&] {
            books.dodf.edit([](Dodf& settings) {
                settings.dfap = settings.dfai = settings.dfac = 1;
                settings.ddrp = settings.ddri = "OF";
                settings.dzaokrc = 2;
            });
            for (int number = 1; number <= invoices; ++number) {
                // Marks every (invoices / 20)th row: each 100th of 2,000, each 10,000th of
                // 200,000. There must be at least 20 invoices, or the step is zero; a multiple of
                // 20 gives exactly the 20 that the search expects.
                const bool ours = number % (invoices / 20) == 0;
                books.faktury.append({.id = QString("O%1").arg(number, 10, 10, QChar(u'0')),
                                      .drufa = "OF",
                                      .smefa = "O",
                                      .cisfa = number,
                                      .casfa = 1210,
                                      .zbyfa = ours ? 605 : 0,
                                      .zrufa = !ours,
                                      .cfmfa = 5000 + number % 997,
                                      .icofa = ours ? 12345678 : number,
                                      .danfa2 = 210});
            }
            // The list has its full number of rows, of which the first 20 are filled. Each amount
            // is quantity times price, such as 3 * 10 = 30 for the third.
            std::vector<IssuedItem> items(blankRows);
            for (int i = 0; i < 20; ++i)
                items[i] = {.znar = QString("Položka %1").arg(i), .zmno = 1 + i, .zcen = 10, .zcas = 10 * (1 + i)};
            // Encoded once and shared by all copies, so the books differ in the number of rows,
            // not in their size.
            const QString lines = encodeForeignItems(items);
            for (int number = 1; number <= copies; ++number)
                books.opisy.append({.dru = "C", .cis = number, .adr1 = "Odběratel", .ozbozi = lines});
            // Points to the last copy. Its 2001 and the copy's number form the key that the
            // takeover passes on.
            books.vstup.append({.zcfm = 2001, .zcis = copies, .znar = "PROFORMAFAKTURA"});
            books.faktvz.append({.oznfak = "EN", .drufak = "OF", .napmena = "EUR", .kursfak = 25});
        });
        proforma_ = copies;
    }

    // The document is prepared outside the timing, so only the storing is measured.
    double secondsOfPenalty()
    {
        PenaltyDocument document = newPenalty(books_, QDate(2012, 3, 20));
        document.rate = 0.05_d;
        for (int i = 0; i < 10; ++i)
            document.rows[i] = {
                .zvars = 100 + i, .zcast = 1000, .zdats = QDate(2012, 2, 1), .zdatz = QDate(2012, 3, 1)};
        applyHeaderRate(document, QDate(2012, 3, 20));
        return test::secondsOf([&] { storePenalty(books_, document); });
    }

    double secondsOfSearch()
    {
        return test::secondsOf([&] {
            TaxCorrection document = newTaxCorrection(books_, QDate(2012, 3, 20));
            // The result has the same 20 rows in small and large books, so a longer time comes
            // from the size of the register.
            searchReceivables(books_, document, 12345678);
            ensure(document.receivables.size() == 20, "the search finds the open invoices of the number");
        });
    }

    double secondsOfTakeover()
    {
        const ForeignRun run = foreignRun(books_, books_.faktvz.row());
        return test::secondsOf([&] {
            ForeignDocument document = newForeign(books_, run, QDate(2012, 3, 20));
            takeGroup(books_, document, {2001, proforma_});
            // Checks the last of the 20 items, so a takeover that stopped early can't pass as a
            // fast one.
            ensure(!document.head.items[19].zcen.isZero(), "the proforma's items are taken");
        });
    }

private:
    // Members are built in this order and each uses those above it: the station needs the company,
    // the connection the station, and the books the connection. These second books open the folder
    // that the constructor fills through the company's own.
    test::Company company_;
    /// Unlike the company's own station, this one waits for the disk.
    Station station_{company_.clock, company_.interaction, "B", company_.station.startFolder};
    Zq zq_{station_};
    Books books_{zq_, company_.books.folder};
    qint64 proforma_ = 0;
};

} // namespace

/// The arguments are the numbers of invoices and of copies of the large books.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    Documents small(2'000, 1'000);
    // By default 100 times the small books. An argument that isn't a number reads as 0, which
    // breaks the minimum of 20 invoices.
    Documents large(argc > 1 ? QString(argv[1]).toInt() : 200'000, argc > 2 ? QString(argv[2]).toInt() : 100'000);

    test::BareCommit bare;

    std::vector<double> penalty, commit, smallSearch, largeSearch, smallTakeover, largeTakeover;
    // All measurements take turns within a round, so a slow spell of the machine touches both
    // sides of each ratio.
    for (int round = 0; round < rounds; ++round) {
        penalty.push_back(small.secondsOfPenalty());
        commit.push_back(bare.seconds());
        smallSearch.push_back(small.secondsOfSearch());
        largeSearch.push_back(large.secondsOfSearch());
        smallTakeover.push_back(small.secondsOfTakeover());
        largeTakeover.push_back(large.secondsOfTakeover());
    }
    // A value near 1 means that storing costs about as much as one commit.
    test::printFigure("penalty_store_vs_commit", test::medianOf(penalty) / test::medianOf(commit));
    // Near 1, the time doesn't depend on the size of the books; near 100, with the default sizes,
    // it grows in step with them.
    test::printFigure("section44_search_growth", test::medianOf(largeSearch) / test::medianOf(smallSearch));
    test::printFigure("proforma_takeover_growth", test::medianOf(largeTakeover) / test::medianOf(smallTakeover));
}
