#include "cash/rules/cash_entry.h"
#include "cash/rules/row_writer.h"
#include "framework/values/unique_names.h"
#include "support/books/bare_database.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;

namespace {

constexpr int rounds = 41;

/// Books in which each paid invoice has left a cash document, a row of the pairing log and four journal lines.
void fill(Books& books, int journalLines)
{
    test::useUsualSetting(books);
    books.transaction([&] {
        for (int number = 1; number <= journalLines / 4; ++number) {
            const Period period(2012, 1 + number * 8 / (journalLines + 1));
            const QString invoice = "O" + uniqueName(), payment = "P" + uniqueName();
            books.faktury.append({.id = invoice, .obdfa = period});
            books.pokladna.append({.id = payment, .obdpo = period, .cvupo = number, .oznpo = "P1", .zrupo = true});
            Plafa paid;
            paid.zidpl = payment;
            paid.zidfa = invoice;
            books.plafa.append(paid);
            books.hlaknif.append({.obdobi = period, .ucet = 31100, .md = 100, .did = invoice});
            books.hlaknif.append({.obdobi = period, .ucet = 60200, .dal = 100, .did = invoice});
            books.hlaknif.append({.obdobi = period, .ucet = 21100, .md = 100, .did = payment, .sid = invoice});
            books.hlaknif.append({.obdobi = period, .ucet = 31100, .dal = 100, .did = payment, .sid = invoice});
        }
    });
}

class Till {
public:
    explicit Till(int journalLines)
    {
        fill(company_.books, journalLines);
        entry_ = cash::CashEntry::first(books_, cash::requireDesk(books_, "P1"));
    }

    /// From the check of the balance to the next empty document, as the button "uložit" does it.
    double secondsOfReceipt()
    {
        Faktury invoice;
        invoice.casfa = 1000;
        invoice.sbofa = 1;
        invoice = test::addInvoice(company_.books, invoice);
        entry_.setMovement(books_, invoice.casfa);
        const double seconds = test::secondsOf([&] {
            entry_.desk = cash::requireDesk(books_, "P1");
            const auto settlement = posting::Settlement::of(books_, posting::Payment::of(entry_.row()), invoice);
            cash::vstpoklf(books_, entry_, invoice, settlement, posting::zamkni_hkf(books_, "PF"));
            entry_ = entry_.next(books_);
        });
        ensure(books_.faktury.read(invoice.recno).zrufa, "the receipt settles its invoice");
        return seconds;
    }

private:
    test::Company company_;
    /// Unlike the company's own station, this one waits for the disk.
    Station station_{company_.clock, company_.interaction, "B", company_.station.startFolder};
    Zq zq_{station_};
    Books books_{zq_, company_.books.folder};
    cash::CashEntry entry_;
};

} // namespace

/// The argument is the number of journal lines of the large books.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    Till smallTill(10'000), largeTill(argc > 1 ? QString(argv[1]).toInt() : 1'000'000);

    test::BareCommit bare;

    // Taking turns, all three feel the same load of the machine.
    std::vector<double> small, large, commit;
    for (int round = 0; round < rounds; ++round) {
        small.push_back(smallTill.secondsOfReceipt());
        large.push_back(largeTill.secondsOfReceipt());
        commit.push_back(bare.seconds());
    }
    test::printFigure("cash_store_growth", test::medianOf(large) / test::medianOf(small));
    test::printFigure("cash_store_vs_commit", test::medianOf(large) / test::medianOf(commit));
}
