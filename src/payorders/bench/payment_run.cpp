#include "payorders/rules/run.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>

using namespace obrix;

namespace {

void addOpenInvoices(Books& books, int count)
{
    books.transaction([&] {
        for (int number = 1; number <= count; ++number)
            test::addInvoice(
                books, {.sbofa = number, .smefa = "D", .cisfa = number, .casfa = 1000, .uctfa = "19-2000000018/0800"});
    });
}

/// Seconds per invoice of opening a run over so many open supplier invoices and reading its whole list, as an export
/// of a list that starts marked does.
double secondsPerCandidate(int invoiceCount)
{
    test::Company company;
    Books& books = company.books;
    addOpenInvoices(books, invoiceCount);
    qint64 offered = 0;
    const double seconds = test::secondsOf([&] { offered = std::ssize(payorders::startRun(books).invoices.all()); });
    ensure(offered == invoiceCount, "every invoice is offered");
    return seconds / invoiceCount;
}

constexpr int orderCount = 10'000;

/// Recording a run of so many ordered invoices, half of them in part, against as many bare edits of one field.
double recordingAgainstEdits()
{
    test::Company company;
    Books& books = company.books;
    addOpenInvoices(books, orderCount);
    payorders::PaymentRun run = payorders::startRun(books);
    for (qint64 at = 0; at < run.invoices.size(); ++at)
        run.invoices.edit(at, [&](payorders::Prikazyf& row) {
            row.ano = "A";
            if (at % 2 == 1)
                row.zbyfa = 400;
        });
    // As the run records them: held from before their file is written.
    const double recording = test::secondsOf([&] {
        const std::vector<Lock> held = payorders::lockMarked(books, run);
        payorders::recordRun(books, run);
    });
    ensure(books.faktury.where(Faktury::Plcfa).count() == orderCount / 2, "half are ordered in full");

    const std::vector<Faktury> invoices = books.faktury.rows();
    const double edits = test::secondsOf([&] {
        books.transaction([&] {
            for (const Faktury& invoice : invoices)
                books.faktury.edit(invoice, [](Faktury& row) { row.splfa = QDate(2012, 3, 7); });
        });
    });
    return recording / edits;
}

} // namespace

/// Opening a run with 100,000 open supplier invoices against 1,000 and reading all of it, per invoice (at most 1.5),
/// and recording 10,000 ordered invoices against 10,000 bare edits of one field in one transaction (at most 3).
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const double few = secondsPerCandidate(1000), many = secondsPerCandidate(100'000);
    test::printFigure("payorder_list_growth", many / few);
    test::printFigure("payorder_record_vs_edits", recordingAgainstEdits());
}
