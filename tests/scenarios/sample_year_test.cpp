#include "support/books/checker.h"
#include "support/sample/sample_books.h"

#include <QDir>

namespace obrix {
namespace {

struct SampleYear : testing::Test, test::Company {};

TEST_F(SampleYear, IsSoundBooks)
{
    const test::SampleYear year = test::writeSampleYear(books);

    EXPECT_EQ(test::faultsOf(books), test::noFaults);
    EXPECT_EQ(books.faktury.all().count(), year.customerInvoices + year.supplierInvoices);
    EXPECT_EQ(year.customerInvoices, 50);
    EXPECT_EQ(books.pokladna.all().count(), year.cashDocuments);
    EXPECT_EQ(books.platby.all().count(), year.bankItems);
    EXPECT_EQ(books.idoklady.all().count(), year.internalDocuments + 1);
    // December is still open, and so are a few invoices of each side.
    EXPECT_EQ(books.dod.row().dobdp, Period(201212));
    EXPECT_GT(books.faktury.where(Faktury::Smefa == "O" && !Faktury::Zrufa).count(), 4);
    EXPECT_GT(books.faktury.where(Faktury::Smefa == "D" && !Faktury::Zrufa).count(), 0);
    // The event log keeps each month's login, and the closing and backup of each closed month.
    const auto events = books.use<Akce>("AKCE");
    EXPECT_EQ(events.where(Akce::Druh == "LOGIN").count(), 12);
    EXPECT_EQ(events.where(Akce::Druh == "UZÁVĚRKA").count(), year.closedMonths);
    EXPECT_EQ(events.where(Akce::Druh == "ZÁLOHA").count(), year.closedMonths);
}

TEST_F(SampleYear, OrdersTheSupplierInvoicesThatTheBankPays)
{
    test::writeSampleYear(books);

    // Each month from February orders last month's invoices in a file of the bank, and archives the run.
    const QDir folder(startFolder.path());
    EXPECT_EQ(QDir(folder.filePath("BANKA")).entryList({"KB_*.TXT"}).size(), 11);
    EXPECT_EQ(QDir(folder.filePath("#PRIKAZY")).entryList({"*.pkb"}).size(), 11);
    EXPECT_TRUE(QFile(folder.filePath("BANKA/KB_0503.TXT")).open(QIODevice::ReadOnly));
    const auto settledByBank = books.faktury.where(Faktury::Smefa == "D" && Faktury::Zpufa == "B");
    EXPECT_GT(settledByBank.count(), 0);
    EXPECT_EQ(settledByBank.where(!Faktury::Plcfa).count(), 0) << "every invoice paid by the bank was ordered first";
    EXPECT_EQ(books.uhradyk.row().ad1fa, "Nájem dílny");
}

} // namespace
} // namespace obrix
