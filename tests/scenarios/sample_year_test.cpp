#include "support/books/checker.h"
#include "support/sample/sample_books.h"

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
}

} // namespace
} // namespace obrix
