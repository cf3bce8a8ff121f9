/*
 * Checks the copying between a cash document and a bank item: receipts and expenses in two fields
 * become one signed amount, which is split again on the way back. It also checks the defaults of a
 * blank invoice.
 */
#include "masterdata/rules/record_buffers.h"

#include <gtest/gtest.h>

namespace obrix::masterdata {
namespace {

TEST(RecordBuffers, ACashDocumentIsABankItemWithASignedAmount)
{
    const Pokladna expense{.obdpo = Period(2012, 3),
                           .oznpo = "P1",
                           .datpo = QDate(2012, 3, 15),
                           .caspoz = 3400.00_d,
                           .caspov = 350.00_d,
                           .nazpo = "Alfa",
                           .zbyporm = 12.00_d};
    // 3400 less the expense of 350; no receipt is set.
    EXPECT_EQ(caspok(expense), 3050.00_d);
    const Platby item = bankItemOf(expense);
    EXPECT_EQ(item.caspl, -350.00_d);
    EXPECT_EQ(item.banpl, "P1");
    EXPECT_EQ(item.adrpl, "Alfa");
    EXPECT_EQ(item.obdpl, Period(2012, 3));
    EXPECT_EQ(item.datpl, QDate(2012, 3, 15));
    EXPECT_EQ(item.zbyplrm, 12.00_d);
    EXPECT_EQ(item.uctpl, "");

    Pokladna back;
    storeInto(item, back);
    EXPECT_EQ(back.caspov, 350.00_d);
    EXPECT_EQ(back.caspop, 0.00_d);
    EXPECT_EQ(back.oznpo, "P1");
    EXPECT_EQ(back.nazpo, "Alfa");
    // The target still holds the expense of 350, which has to be cleared, or the document would
    // show a receipt and an expense at once.
    storeInto(Platby{.caspl = 20.00_d}, back);
    EXPECT_EQ(back.caspop, 20.00_d);
    EXPECT_EQ(back.caspov, 0.00_d);
}

TEST(RecordBuffers, ABlankInvoiceIsMarkedForPayment)
{
    EXPECT_TRUE(blankInvoice().plcfa);
    EXPECT_EQ(blankInvoice().casfa, Decimal());
}

} // namespace
} // namespace obrix::masterdata
