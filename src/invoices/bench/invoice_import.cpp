#include "invoices/rules/invoice_import.h"
#include "framework/formats/code_page.h"
#include "invoices/rules/taken_invoices.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/measure.h"

#include <QCoreApplication>
#include <QCryptographicHash>

using namespace obrix;
using namespace obrix::invoices;

namespace {

QByteArray field(qint64 value, int width)
{
    return QByteArray::number(value).rightJustified(width, ' ');
}

/// Invoices of 1,200.00 from `first` on, each with its three lines: 311000 MD, 343020 and 602000 DAL.
QByteArray textFile(int count, qint64 first)
{
    QByteArray file;
    for (int i = 0; i < count; ++i) {
        const QByteArray designation = "201203" + QByteArray::number(first + i).rightJustified(8, '0');
        file += '1' + designation + field(first + i, 10) + "0103201215032012" + field(0, 3) + field(7, 10) +
                formats::encode(u"Odběratel").leftJustified(30) + formats::encode(u"Zboží").leftJustified(30) +
                field(120000, 16) + field(0, 32) + field(100000, 16) + field(0, 16) + field(20000, 16) + "\r\n";
        const auto line = [&](int account, qint64 debit, qint64 credit) {
            file += '2' + designation + field(account, 6) + field(0, 3) + field(debit, 16) + field(credit, 16) + "\r\n";
        };
        line(311000, 120000, 0);
        line(343020, 0, 20000);
        line(602000, 0, 100000);
    }
    return file;
}

const Nastimp setting{.nazev = "TXT", .typimp = invoiceImport, .drf0 = "OF", .drd0 = "B6", .soubex = "TXT"};

void addStored(Books& books, int invoices)
{
    test::useUsualSetting(books);
    books.transaction([&] {
        for (int i = 0; i < invoices; ++i)
            test::addInvoice(books, {.sbofa = i + 1, .cisfa = 900'000 + i, .casfa = 1200});
    });
    books.open(books.fakturyn, books.doklfn, books.pdp_fn);
}

/// Reading and storing the file into the import buffer of books that hold so many invoices.
double importSeconds(Books& books, const QByteArray& file, int count)
{
    const double seconds = test::secondsOf(
        [&] { storeImport(books, readInvoiceText(file, "faktury.txt", setting, ImportCompany::of(books))); });
    ensure(Buffer::imported(books).rows.count() == count, "every invoice reached the buffer");
    return seconds;
}

/// 10,000 invoices with 30,000 lines into the import buffer, against appending the same rows bare in one transaction.
double importAgainstInserts()
{
    constexpr int count = 10'000;
    const QByteArray file = textFile(count, 1);
    test::Company imported;
    addStored(imported.books, 0);
    const double importing = importSeconds(imported.books, file, count);

    test::Company bare;
    addStored(bare.books, 0);
    ImportedInvoices rows = readInvoiceText(file, "faktury.txt", setting, ImportCompany::of(bare.books));
    const double inserting = test::secondsOf([&] {
        bare.books.transaction([&] {
            bare.books.fakturyn.appendAll(rows.rows);
            bare.books.doklfn.appendAll(rows.lines);
        });
    });
    return importing / inserting;
}

double importSecondsBeside(int stored)
{
    constexpr int count = 10'000;
    test::Company company;
    addStored(company.books, stored);
    return importSeconds(company.books, textFile(count, 1), count);
}

/// The same beside so many records of invoices taken from earlier files and stored since.
double importSecondsAfter(int records)
{
    constexpr int count = 10'000;
    test::Company company;
    addStored(company.books, 1000);
    prepareTakenInvoices(company.books);
    std::vector<TakenInvoice> taken;
    taken.reserve(records);
    for (int i = 0; i < records; ++i) {
        const QByteArray row = "earlier " + QByteArray::number(i);
        taken.push_back(
            {.sha256 = QString::fromLatin1(QCryptographicHash::hash(row, QCryptographicHash::Sha256).toHex()),
             .buffer = "FAKTURYN",
             .kodfa = QString::number(i).rightJustified(10, u'0'),
             .id = "T" + QString::number(i).rightJustified(10, u'0'),
             .soubor = "faktury.txt"});
    }
    company.books.transaction([&] { company.books.use<TakenInvoice>("TAKEN_INVOICES").appendAll(taken); });
    return importSeconds(company.books, textFile(count, 1), count);
}

} // namespace

/// `invoice_import_vs_insert` aims at most at 3, `invoice_import_growth` (beside 100,000 stored invoices against 1,000)
/// and `invoice_import_taken_growth` (beside 100,000 records of earlier files against 1,000) at most at 1.5.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    test::printFigure("invoice_import_vs_insert", importAgainstInserts());
    const double few = importSecondsBeside(1000), many = importSecondsBeside(100'000);
    test::printFigure("invoice_import_growth", many / few);
    // The best of three rounds, as the records' share of the time is small beside a busy machine's noise.
    const auto best = [](int records) {
        return std::min({importSecondsAfter(records), importSecondsAfter(records), importSecondsAfter(records)});
    };
    const double fewRecords = best(1000), manyRecords = best(100'000);
    test::printFigure("invoice_import_taken_growth", manyRecords / fewRecords);
}
