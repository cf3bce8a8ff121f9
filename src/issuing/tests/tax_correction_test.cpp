/*
 * Tests documents that correct the VAT of unpaid receivables, and their counterpart for a payment
 * received later. A search lists a partner's open invoices, the unpaid share of each gives the VAT
 * to take back, and the store turns the sums into a pending row and a copy. The two kinds post
 * with opposite signs.
 */
#include "issuing/rules/tax_correction.h"
#include "issuing/tests/documents_fixture.h"

namespace obrix::issuing {

namespace {

class TaxCorrections : public DocumentsTest {
public:
    TaxCorrections()
    {
        // An invoice with two VAT rates: 10000 + 1400 + 10000 + 2000 = 23400, of which 10000 is
        // still unpaid.
        const Faktury owed = invoice(1002, 1200301, 23400);
        books.faktury.edit(owed.recno, [](Faktury& row) {
            row.zbyfa = 10000;
            row.casfa1 = 10000;
            row.danfa1 = 1400;
            row.casfa2 = 10000;
            row.danfa2 = 2000;
            row.duzpfa = QDate(2012, 1, 5);
            row.datfa = QDate(2012, 1, 19);
        });
        // Marked as settled, so the search must leave it out although it carries VAT.
        const Faktury settled = invoice(1002, 1200302, 1200);
        books.faktury.edit(settled.recno, [](Faktury& row) {
            row.zrufa = true;
            row.danfa2 = 200;
        });
        // A row of the same partner in another book, which the search must not take for an issued
        // invoice.
        books.faktury.append({.id = "D0000000001", .smefa = "D", .cisfa = 77, .casfa = 500, .cfmfa = 1002});
    }
};

TEST_F(TaxCorrections, TheShareIsHeldWithinAHundredAndCountsACreditNoteTheOtherWay)
{
    // Amount, unpaid remainder and expected share in percent. A remainder above the amount is held
    // at 100 and one of the opposite sign at 0; a zero amount counts as wholly unpaid instead of
    // being divided by.
    const std::tuple<Decimal, Decimal, Decimal> cases[] = {
        {12100, 6050, 50}, {12100, 12100, 100}, {12100, 13000, 100}, {12100, -5, 0},          {0, 0, 100},
        {-1210, -605, 50}, {-1210, -1210, 100}, {-1210, 5, 0},       {23400, 10000, 42.74_d},
    };
    for (const auto& [amount, remainder, share] : cases)
        EXPECT_EQ(unpaidShare(amount, remainder), share) << amount.toString() << " " << remainder.toString();
}

TEST_F(TaxCorrections, ASearchRunTwiceListsAnInvoiceOnceAndTheStoreCarriesVatAlone)
{
    TaxCorrection document = newTaxCorrection(books, today);
    document.head.llcfm = 1002;
    document.head.llna1 = "Pila Dubina";
    searchReceivables(books, document, 0);
    searchReceivables(books, document, 0);
    ASSERT_EQ(document.receivables.size(), 1u);
    const ReceivableRow& row = document.receivables[0];
    EXPECT_EQ(row.podil, 42.74_d);
    // The share is rounded before it is applied: 1400 × 42.74 % = 598.36, while the exact ratio
    // would give 598.29.
    EXPECT_EQ(row.dph_opr1, 598.36_d);
    EXPECT_EQ(row.dph_opr2, 854.80_d);
    EXPECT_EQ(row.intcis, "OF-301");

    const Fakturyr pending = storeTaxCorrection(books, document);
    // The document changes no debt: the VAT taken back, -598.36 and -854.80, is balanced by
    // 1453.16 in zalfa.
    EXPECT_EQ(pending.casfa, 0);
    EXPECT_EQ(pending.danfa1, -598.36_d);
    EXPECT_EQ(pending.danfa2, -854.80_d);
    EXPECT_EQ(pending.zalfa, 1453.16_d);
    EXPECT_EQ(pending.dddfa, "B7");
    EXPECT_EQ(pending.ad2fa, "DD-§44: 1");
    EXPECT_FALSE(pending.muc);
    EXPECT_EQ(books.dodf.row().dfai, 2);

    const Opisy copy = books.opisy.row();
    EXPECT_EQ(copy.dru, "I");
    EXPECT_EQ(copy.onapmena, "Kč") << "the list of copies shows the currency";
    EXPECT_EQ(copy.ocastka, -1453.16_d);
    const QStringList lines = copy.ozbozi.split(u'\r', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].size(), 88);
}

// The corrections come from the receivables' own VAT: settings of prices and rounding changed elsewhere while the
// document is on the screen leave the VAT that its form worked out.
TEST_F(TaxCorrections, PriceAndRoundingSettingsChangedElsewhereMeanwhileLeaveTheVatAsWorkedOut)
{
    TaxCorrection document = newTaxCorrection(books, today);
    document.head.llcfm = 1002;
    searchReceivables(books, document, 0);
    repriceElsewhere();
    const Fakturyr pending = storeTaxCorrection(books, document);
    EXPECT_EQ(pending.danfa1, -598.36_d);
    EXPECT_EQ(pending.danfa2, -854.80_d);
    EXPECT_EQ(books.opisy.row().ocastka, -1453.16_d);
}

TEST_F(TaxCorrections, TheCompanyNumberFindsTheInvoicesOfEveryPartnerWithIt)
{
    const Faktury other = invoice(3003, 1200304, 1210);
    books.faktury.edit(other.recno, [](Faktury& row) {
        row.icofa = 12345678;
        row.danfa2 = 210;
    });
    TaxCorrection document = newTaxCorrection(books, today);
    // No partner is set, so the company number alone finds the invoices, here those of partners
    // 1002 and 3003.
    searchReceivables(books, document, 12345678);
    ASSERT_EQ(document.receivables.size(), 2u);
    EXPECT_EQ(document.receivables[0].cisfa, 1200301);
    EXPECT_EQ(document.receivables[1].cisfa, 1200304);
    // Nothing has been paid on this invoice, so its whole VAT is corrected.
    EXPECT_EQ(document.receivables[1].dph_opr2, 210);
}

TEST_F(TaxCorrections, APaymentDeclaresItsVatAgainUnderTheFooterOfItsKind)
{
    books.dodf.edit([](Dodf& settings) { settings.dfai2 = "Po úhradě"; });
    TaxCorrection document = newTaxCorrection(books, today);
    // Choosing the kind brings its footer from the settings. The text is then changed by hand, to
    // show at the end that the store saves it back under the same kind.
    chooseCorrectionKind(books, document, PaymentReceived);
    EXPECT_EQ(document.head.pdfap1, "Po úhradě");
    document.head.pdfap1 = "Oprava po úhradě";
    document.earlierNumber = 1;
    document.payment = 1000;
    document.paymentVat1 = 50;
    document.paymentVat2 = 100;
    const Fakturyr pending = storeTaxCorrection(books, document);
    EXPECT_EQ(pending.danfa1, 50);
    EXPECT_EQ(pending.danfa2, 100);
    // The signs are the reverse of a correction's: the VAT of 50 + 100 is declared again and zalfa
    // balances it with -150.
    EXPECT_EQ(pending.zalfa, -150);
    EXPECT_EQ(books.opisy.row().ocastka, 150);
    EXPECT_EQ(books.opisy.row().ozbozi.size(), 75);
    EXPECT_EQ(books.dodf.row().dfai2, "Oprava po úhradě");
}

} // namespace

} // namespace obrix::issuing
