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
    books.dodf.edit([&](Dodf& settings) { settings.dcddpl = last - 1; });
    EXPECT_EQ(storeTaxDocument(books, PaymentTaxDocument::of(books, first)), last - 1);
    EXPECT_EQ(books.dodf.row().dcddpl, last);
    EXPECT_EQ(storeTaxDocument(books, PaymentTaxDocument::of(books, second)), last);
    EXPECT_EQ(books.dodf.row().dcddpl, last);

    EXPECT_EQ(test::refusalOf([&] { storeTaxDocument(books, PaymentTaxDocument::of(books, third)); }),
              "Číselná řada daňových dokladů k přijatým zálohám je vyčerpána !");
    EXPECT_EQ(books.dodf.row().dcddpl, last);
    EXPECT_EQ(books.pokladna.read(third.recno).cddpo, 0);
}

} // namespace
} // namespace obrix::posting
