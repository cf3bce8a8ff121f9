#include "framework/ui/printing.h"
#include "issuing/forms/documents_forms.h"
#include "issuing/tests/documents_fixture.h"
#include "support/core/files.h"

namespace obrix::issuing {

namespace {

/// The prints of the documents as the outside judges read their PDF files.
class DocumentPrints : public DocumentsTest {
public:
    template <class Document>
    static void name(Document& document)
    {
        document.head.llcfm = 1001;
        document.head.llna1 = "Truhlářství Šťastný";
    }

    void expectJudged(report::Document document)
    {
        const QString layout = document.layout, path = folder / (layout + ".pdf");
        ui::exportReport(books, std::move(document), path);
        const QStringList fonts = test::runProgram("pdffonts", {path}).split('\n', Qt::SkipEmptyParts).mid(2);
        EXPECT_FALSE(fonts.isEmpty()) << qPrintable(layout);
        // The columns end with emb, sub, uni, object and generation.
        for (const QString& font : fonts) {
            const QStringList columns = font.simplified().split(' ');
            EXPECT_EQ(columns.value(columns.size() - 5), "yes") << qPrintable(layout + ": " + font);
        }
        EXPECT_TRUE(test::runProgram("pdftotext", {path, "-"}).contains("Truhlářství Šťastný")) << qPrintable(layout);
    }

    const test::TempFolder folder;
};

TEST_F(DocumentPrints, EmbedTheirFontsAndReadBackThePartnersName)
{
    PenaltyDocument penalty = newPenalty(books, today);
    name(penalty);
    expectJudged(penaltyPrint(books, penalty));

    TaxCorrection correction = newTaxCorrection(books, today);
    name(correction);
    expectJudged(correctionPrint(books, correction));
    chooseCorrectionKind(books, correction, PaymentReceived);
    expectJudged(correctionPrint(books, correction));

    AdvanceDocument advance = newAdvance(books, today);
    name(advance);
    expectJudged(advancePrint(books, advance));

    ForeignDocument foreign = newForeign(books, foreignRun(books, Faktvz{.napmena = "EUR"}), today);
    name(foreign);
    expectJudged(foreignPrint(books, foreign));

    IssuedDocument customer;
    customer.llna1 = "Truhlářství Šťastný";
    const report::Document proforma = proformaPrint(books, customer, {{.znar = "Řezivo", .zmno = 2, .zcen = 10}});
    EXPECT_EQ(proforma.values.at("proforma"), Value(true));
    expectJudged(proforma);
}

TEST_F(DocumentPrints, AUsersLayoutOfTheKindTakesThePlaceOfTheShippedOne)
{
    AdvanceDocument advance = newAdvance(books, today);
    EXPECT_EQ(advancePrint(books, advance).layout, "tifaktz");
    QFile own(station.startFolder + "/FAKTURAZ.yaml");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("extends: tifaktz\n");
    own.close();
    EXPECT_EQ(advancePrint(books, advance).layout, "FAKTURAZ");
    name(advance);
    expectJudged(advancePrint(books, advance));
}

} // namespace

} // namespace obrix::issuing
