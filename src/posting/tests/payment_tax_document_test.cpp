/*
 * Checks the tax document for a received advance: its printed seat, its number series, and saving
 * after another station has deleted what it rests on. PaymentTaxDocument::of fills a document from
 * a stored payment, and storeTaxDocument saves it and returns its number. The document is a copy
 * in memory, so a deletion made since then comes to light only on saving. A refused save must
 * leave the counter dcddpl as it was and write no document to the payment.
 */
#include "framework/report/report.h"
#include "framework/ui/print/print_job.h"
#include "posting/rules/payment_tax_document.h"
#include "posting/tests/fixture.h"

#include <QRegularExpression>

namespace obrix::posting {
namespace {

class PaymentTaxDocuments : public testing::Test, public UsualBooks {};

TEST_F(PaymentTaxDocuments, PrintOnlyThePartsOfTheSeatThatThePartnerHas)
{
    const Pokladna receipt = test::addCashDocument(books, 1000, {.nazpo = "Tržba"});
    const std::array<std::array<QString, 3>, 3> seats{{
        {"Náměstí Míru 1", "Praha 2", "Sídlo: Náměstí Míru 1, Praha 2"},
        {"Náměstí Míru 1", "", "Sídlo: Náměstí Míru 1"},
        {"", "Praha 2", "Sídlo: Praha 2"},
    }};
    for (const auto& [street, town, printed] : seats) {
        PaymentTaxDocument document = PaymentTaxDocument::of(books, receipt);
        document.partner.fsuli = street;
        document.partner.fsobe = town;
        const report::Document print{"dd_pl", printedRow(books, document), {}, {}};
        const ui::PrintJob job(books, {print});
        // Cells are cut at the bars and line ends, and the seat must equal a whole cell, so a
        // comma left over from an empty street or town would fail.
        const QStringList cells = report::Report(job.documentsIn(print.layout), job.environment())
                                      .text()
                                      .split(QRegularExpression(" \\| |\n"));
        EXPECT_TRUE(cells.contains(printed)) << qPrintable(cells.join('\n'));
    }
}

TEST_F(PaymentTaxDocuments, TheLastNumberOfTheSeriesIsGivenAndThenTheSeriesIsRefusedAsEnded)
{
    constexpr qint64 last = 9'999'999'999;
    const Pokladna first = test::addCashDocument(books, 1000, {.nazpo = "Záloha"}),
                   second = test::addCashDocument(books, 500, {.nazpo = "Záloha"}),
                   third = test::addCashDocument(books, 200, {.nazpo = "Záloha"});
    // The counter holds the next number to give. The first document takes 9999999998 and moves it
    // to 9999999999; the second takes that one and the counter stays where it is.
    books.dodf.edit([&](Dodf& settings) { settings.dcddpl = last - 1; });
    EXPECT_EQ(storeTaxDocument(books, PaymentTaxDocument::of(books, first)), last - 1);
    EXPECT_EQ(books.dodf.row().dcddpl, last);
    EXPECT_EQ(storeTaxDocument(books, PaymentTaxDocument::of(books, second)), last);
    EXPECT_EQ(books.dodf.row().dcddpl, last);

    // The counter reads the same as before the last number was given, so the refusal has to rest
    // on more than its value.
    EXPECT_EQ(test::refusalOf([&] { storeTaxDocument(books, PaymentTaxDocument::of(books, third)); }),
              "Číselná řada daňových dokladů k přijatým zálohám je vyčerpána !");
    EXPECT_EQ(books.dodf.row().dcddpl, last);
    EXPECT_EQ(books.pokladna.read(third.recno).cddpo, 0);
}

// The dialog took the customer from the register; another station has deleted it before the document was saved.
TEST_F(PaymentTaxDocuments, ACustomerDeletedMeanwhileIsRefusedAndTakesNoNumber)
{
    books.afm.append({.fcis = 7, .fna1 = "Stavby s.r.o."});
    const Pokladna receipt = test::addCashDocument(books, 1000, {.nazpo = "Záloha"});
    PaymentTaxDocument document = PaymentTaxDocument::of(books, receipt);
    document.partner = *books.afm.find(Afm::Fcis == 7);
    const qint64 next = books.dodf.row().dcddpl;
    test::Workstation other(*this);
    const Afm partner = *other.books.afm.find(Afm::Fcis == 7);
    other.books.afm.remove(partner);

    EXPECT_EQ(test::refusalOf([&] { storeTaxDocument(books, document); }), "Dvakrát klikněte pro výběr !");
    // The receipt is compared whole, so no field of it may have been written before the save was
    // refused.
    EXPECT_EQ(books.pokladna.read(receipt.recno), receipt);
    EXPECT_EQ(books.dodf.row().dcddpl, next);

    // Issued to it while it was there, the document keeps it when it is saved again.
    Afm again = partner;
    // The copy still carries the record number of the deleted row, which is cleared before the
    // customer is added as a new one.
    again.recno = 0;
    other.books.afm.append(again);
    const qint64 number = storeTaxDocument(books, document);
    other.books.afm.where(Afm::Fcis == 7).remove();
    // The customer is gone again, yet the document read back from the receipt is saved under its
    // old number: a partner it was already issued to need not be in the register any more.
    PaymentTaxDocument reissued = PaymentTaxDocument::of(books, books.pokladna.read(receipt.recno));
    reissued.note = "Záloha na služby";
    EXPECT_EQ(storeTaxDocument(books, reissued), number);
    EXPECT_EQ(IssuedTaxDocument(books.pokladna.read(receipt.recno).taxDocument()).partner, 7);
}

// Another station has deleted the payment while the dialog was open: no document is written to it and no number is
// used.
TEST_F(PaymentTaxDocuments, APaymentDeletedMeanwhileTakesNoDocumentAndNoNumber)
{
    const Pokladna receipt = test::addCashDocument(books, 1000, {.nazpo = "Záloha"});
    const Platby item = test::addBankItem(books, 1000, {.adrpl = "Záloha"});
    const std::function<void(Books&)> removals[] = {
        [&](Books& other) { other.pokladna.remove(other.pokladna.read(receipt.recno)); },
        [&](Books& other) { other.platby.remove(other.platby.read(item.recno)); },
    };
    // Both documents are made while their payments still exist. Their order must match removals,
    // receipt first and bank item second, because one index picks from both arrays.
    const PaymentTaxDocument documents[] = {PaymentTaxDocument::of(books, receipt),
                                            PaymentTaxDocument::of(books, item)};
    const qint64 next = books.dodf.row().dcddpl;
    test::Workstation other(*this);
    for (int each = 0; each < 2; ++each) {
        removals[each](other.books);
        EXPECT_EQ(test::refusalOf([&] { storeTaxDocument(books, documents[each]); }),
                  "Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.")
            << each;
        EXPECT_EQ(books.dodf.row().dcddpl, next) << each;
    }
    // A removed row can still be read by its record number, which shows that no document number
    // was written to it.
    EXPECT_EQ(books.pokladna.read(receipt.recno).cddpo, 0);
    EXPECT_EQ(books.platby.read(item.recno).cddpl, 0);
}

} // namespace
} // namespace obrix::posting
