/*
 * Measures what an electronic signature adds to the export of an invoice as PDF. One invoice is
 * prepared a single time, a test certificate is written into the company's folder, and the same
 * document is then exported without and with a signature in turns. The printed figure is the ratio
 * of the two medians.
 */
#include "framework/ui/printing.h"
#include "issuing/rules/invoice_print.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/certificate.h"
#include "support/core/measure.h"

#include <QApplication>

using namespace obrix;
using namespace obrix::issuing;

namespace {

constexpr int rounds = 41;

/// A one-page invoice of a few items, as the e-mail writes it.
report::Document invoiceOf(Books& books)
{
    test::useUsualSetting(books);
    books.transaction([&] { books.dodf.edit([](Dodf& settings) { settings.dfak = 212001; }); });
    IssuedDocument document = newGoodsInvoice(books, QDate(2012, 3, 15));
    document.llcfm = 1001;
    document.llna1 = "Truhlářství Šťastný";
    for (int i = 0; i < 8; ++i)
        document.items[i] = {.znar = QString("Položka %1").arg(i), .zmno = 1 + i, .zcen = 33.35_d, .zsaz = 20};
    // The print is prepared outside the timed part, so both exports start from the same finished
    // rows and values.
    InvoicePrint print = prepareInvoicePrint(books, document);
    return {print.layout, Dataset::of(std::move(print.rows)), std::move(print.values), std::move(print.tables)};
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is built, because Qt chooses its platform then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    test::Company company;
    Books& books = company.books;
    const report::Document document = invoiceOf(books);
    const QString certificate = company.startFolder / "podpis.pfx";
    QFile file(certificate);
    ensure(file.open(QIODevice::WriteOnly) && file.write(test::makePfx()) > 0, "the certificate is written");
    // The signed export opens the certificate by its path, so the buffered bytes must have reached
    // the file by now.
    file.close();
    const ui::SignatureRequest signature{
        .certificate = certificate, .password = "tajné", .permissions = 1, .name = "Eva Účetní", .reason = "Faktura"};

    // Taking turns, both feel the same load of the machine.
    std::vector<double> unsigned_, signed_;
    for (int round = 0; round < rounds; ++round) {
        // Each kind of export writes to a name of its own, so from the second round on both find a
        // file from the round before.
        unsigned_.push_back(test::secondsOf([&] { ui::exportReport(books, document, company.startFolder / "a.pdf"); }));
        signed_.push_back(
            test::secondsOf([&] { ui::exportReport(books, document, company.startFolder / "b.pdf", signature); }));
    }
    // A figure of 1.5 would mean that signing adds half of the time of a plain export.
    test::printFigure("signing_vs_export", test::medianOf(signed_) / test::medianOf(unsigned_));
}
