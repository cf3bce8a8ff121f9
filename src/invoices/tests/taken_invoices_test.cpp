#include "invoices/rules/taken_invoices.h"

#include <gtest/gtest.h>

namespace obrix::invoices {
namespace {

Fakturyr issuedInvoice()
{
    Fakturyr row;
    row.drufa = "FV";
    row.smefa = "O";
    row.cisfa = 2012001;
    row.casfa = Decimal::fromScaled(121050, 2);
    row.datfa = QDate(2012, 2, 15);
    row.ad1fa = "Truhlárna Dub";
    row.cfmfa = 17;
    return row;
}

TEST(InvoiceRowFingerprints, StayAsTheRecordsOfRowsTakenBeforeHoldThem)
{
    // The records of invoices taken before hold these: another value, as a new column of the buffer would give, lets
    // a cumulative file or a pair read again bring each of its invoices a second time.
    SourceRows rows;
    Fakturyr row = issuedInvoice();
    const QString first = fingerprintOfRow(rows, row);
    EXPECT_EQ(first, "2830e180d61510d0a2b6c0d988642ba93bd05360e3fed5f438a7d16e59b661dc");

    // The link code and the selection mark say nothing of the invoice; a second row alike is known apart.
    row.kodfa = "K0000001";
    row.vyber = true;
    const QString second = fingerprintOfRow(rows, row);
    EXPECT_NE(second, first);
    SourceRows again;
    EXPECT_EQ(fingerprintOfRow(again, row), first);
}

} // namespace
} // namespace obrix::invoices
