/*
 * Times the planning and storing of an issued invoice, and reports it as two ratios instead of
 * seconds, so that the speed of the machine largely cancels out. Two Issuing instances get books
 * of different size from fill; each timed run plans an invoice, accepts its proposed lines and
 * stores it, and on request corrects it at once. The main loop interleaves these runs with bare
 * commits and compares the medians. The first ratio sets a store against a commit, the second sets
 * large books against small ones.
 */
#include "issuing/rules/issue_store.h"
#include "issuing/rules/copy_codec.h"
#include "support/books/bare_database.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;
using namespace obrix::issuing;

namespace {

// An odd count, so the median is a time really measured: the 21st of the 41 in order.
constexpr int rounds = 41;
constexpr int items = 20;

IssuedDocument invoiceOf(Books& books)
{
    IssuedDocument document = newGoodsInvoice(books, QDate(2012, 3, 15));
    document.llcfm = 1001;
    document.llna1 = "Truhlářství Šťastný";
    // Items alternate between the two price-list numbers that fill adds, and both tax rates occur:
    // i = 0, 3, 6 up to 18 take 14, seven of the twenty, and the rest take 20.
    for (int i = 0; i < items; ++i)
        document.items[i] = {.zcis = 1 + i % 2,
                             .znar = QString("Položka %1").arg(i),
                             .zmno = 1 + i,
                             .zcen = 33.35_d,
                             .zjme = "ks",
                             .zsaz = i % 3 == 0 ? 14 : 20,
                             .zcastka = 40};
    return document;
}

/// Books in which each earlier invoice has left its copy and, stored by the ledger, journal lines.
void fill(Books& books, int copies, int journalLines)
{
    // Comes first, so that the edits below are made on top of the usual settings.
    test::useUsualSetting(books);
    books.transaction([&] {
        books.dodf.edit([](Dodf& settings) {
            settings.dfak = 1;
            settings.ddrf = "OF";
            settings.dddf = "B6";
            settings.uctfakt = true;
        });
        books.afm.append({.fcis = 1001, .fna1 = "Truhlářství Šťastný"});
        books.ccenik.append({.ccis = 1, .cnar = "Prkno", .csaz = 20, .ccen = 33.35_d, .cucet = 60400});
        books.ccenik.append({.ccis = 2, .cnar = "Montáž", .csaz = 14, .ccen = 250, .cucet = 60200});
        // Encoded once before the loop, as every earlier copy carries the same lines.
        const QString lines = encodeItems(invoiceOf(books).items);
        for (int number = 1; number <= copies; ++number)
            books.opisy.append({.dru = "F", .cis = number, .ocastka = 1000, .adr1 = "Odběratel", .ozbozi = lines});
        for (int line = 0; line < journalLines; ++line)
            books.hlaknif.append({.obdobi = Period(2012, 1 + line % 12),
                                  .ucet = line % 2 ? 31100 : 60400,
                                  .md = line % 2 ? 100 : 0,
                                  .dal = line % 2 ? 0 : 100});
    });
}

class Issuing {
public:
    Issuing(int copies, int journalLines)
    {
        // Filled through the company's own books, not through books_, whose station waits for the
        // disk.
        fill(company_.books, copies, journalLines);
        // The station charges the company's rates, as its login takes them.
        const Dod company = company_.books.dod.row();
        station_.cfsd1 = int(company.dsd1);
        station_.cfsd2 = int(company.dsd2);
    }

    /// The store of a new invoice, and, when asked, its correction.
    double secondsOfStore(bool corrected)
    {
        // Built before the clock starts, so only planning and storing are timed.
        IssuedDocument document = invoiceOf(books_);
        return test::secondsOf([&] {
            IssuePlan plan = planIssue(books_, document);
            // No form is shown here: the proposed lines are taken over unchanged as the lines of
            // the pending row.
            plan.pending.row.muc = true;
            plan.pending.lines = plan.proposal;
            const IssueOutcome stored = storeIssue(books_, document, plan);
            if (corrected) {
                // The correction starts from the stored copy, so rebuilding the document is timed
                // too. The first item goes from 1 piece to 5, four more at 33.35, which changes
                // the amount by 133.40 before any tax.
                IssuedDocument correction = documentOf(stored.copy);
                correction.items[0].zmno = 5;
                IssuePlan again = planIssue(books_, correction);
                again.pending.row.muc = true;
                again.pending.lines = again.proposal;
                // Without this check, a correction that missed its pending row would do less work
                // and still be counted as a valid time.
                ensure(storeIssue(books_, correction, again, stored.copy).pending.has_value(),
                       "the correction finds its pending row");
            }
        });
    }

private:
    // The order of these members matters: the station takes its clock from the company, zq_ takes
    // the station, and books_ takes zq_. C++ builds them in the order of declaration.
    test::Company company_;
    /// Unlike the company's own station, this one waits for the disk.
    Station station_{company_.clock, company_.interaction, "B", company_.station.startFolder};
    Zq zq_{station_};
    Books books_{zq_, company_.books.folder};
};

} // namespace

/// The arguments are the numbers of copies and of journal lines of the large books.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    Issuing small(1'000, 10'000);
    // By default the large books hold a hundred times as much as the small ones. An argument that
    // is not a number counts as 0.
    Issuing large(argc > 1 ? QString(argv[1]).toInt() : 100'000, argc > 2 ? QString(argv[2]).toInt() : 1'000'000);

    test::BareCommit bare;

    // Taking turns, all of them feel the same load of the machine.
    std::vector<double> store, smallBoth, largeBoth, commit;
    for (int round = 0; round < rounds; ++round) {
        // The runs leave their own invoices behind: two a round in the small books, 82 by the end,
        // few beside the 1,000 copies they start with.
        store.push_back(small.secondsOfStore(false));
        smallBoth.push_back(small.secondsOfStore(true));
        largeBoth.push_back(large.secondsOfStore(true));
        commit.push_back(bare.seconds());
    }
    // With a median store of 5 ms and a commit of 2 ms this prints 2.5. The growth figure below
    // stays near 1 as long as the length of the history does not matter.
    test::printFigure("issue_store_vs_commit", test::medianOf(store) / test::medianOf(commit));
    test::printFigure("issue_store_growth", test::medianOf(largeBoth) / test::medianOf(smallBoth));
}
