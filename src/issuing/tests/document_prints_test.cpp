/*
 * Prints each kind of issued document and checks what reaches the paper. Most tests build a
 * document, turn it into a `report::Document` with the print function of its kind and compare the
 * cells or lines of the report's text. Where fonts, line breaks or pages matter, the print is
 * exported to PDF and read back by external programs. Tests of users' layouts first write a YAML
 * file into the station's start folder, because the print looks there for a layout that replaces
 * the shipped one.
 */
#include "framework/report/report.h"
#include "framework/ui/print/print_job.h"
#include "framework/ui/printing.h"
#include "issuing/forms/documents_forms.h"
#include "issuing/rules/invoice_print.h"
#include "issuing/rules/preparation_store.h"
#include "issuing/tests/documents_fixture.h"
#include "support/core/files.h"

namespace obrix::issuing {

namespace {

/// The prints of the documents as the outside judges read their PDF files.
class DocumentPrints : public DocumentsTest {
public:
    // Gives the document the customer that `expectJudged` looks for in the PDF. It suits the types
    // that keep an `IssuedDocument` in `head`; the proforma's customer is a bare `IssuedDocument`,
    // so its name is set by hand.
    template <class Document>
    static void name(Document& document)
    {
        document.head.llcfm = 1001;
        document.head.llna1 = "Truhlářství Šťastný";
    }

    /// The street, town, VAT number and register entry that the prints name beside the company.
    void giveTheCompanyASeat()
    {
        books.dod.edit([](Dod& company) {
            company.duli = "Dlouhá 14";
            company.dpsc = 67401;
            company.dobe = "Třebíč";
            company.ddic = "CZ27654321";
            company.dor1 = "Zapsána v obchodním rejstříku";
            company.dor2 = "KS v Brně, oddíl C, vložka 1234";
        });
    }

    /// Every Czech document, and the goods invoice in each language, prints the customer's seat as `printed`.
    void expectSeatPrinted(const QString& street, const QString& town, const QString& printed);

    // Exports the print to PDF and lets two outside programs judge it: each font has to be
    // embedded, and the customer's name with its Czech letters has to come back as text.
    void expectJudged(report::Document document)
    {
        // The layout's name is copied first, because the document is moved into the export and the
        // messages still need it.
        const QString layout = document.layout, path = folder / (layout + ".pdf");
        ui::exportReport(books, std::move(document), path);
        // The first two lines that pdffonts prints are the heading and its rule, so the fonts
        // start at the third.
        const QStringList fonts = test::runProgram("pdffonts", {path}).split('\n', Qt::SkipEmptyParts).mid(2);
        // Without this check a PDF that lists no font at all would pass, since the loop below
        // would have nothing to look at.
        EXPECT_FALSE(fonts.isEmpty()) << qPrintable(layout);
        // The columns end with emb, sub, uni, object and generation.
        for (const QString& font : fonts) {
            // Counted from the end, because a font's type can itself contain a space, as in "CID
            // TrueType", and would shift columns counted from the left.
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
    // The same correction is printed once more as a received payment, so that both kinds are
    // judged.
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
    // The proforma marks itself by this value, apart from the rows and the customer it was given.
    EXPECT_EQ(proforma.values.at("proforma"), Value(true));
    expectJudged(proforma);
}

TEST_F(DocumentPrints, DateTheRelatedDocumentByTheCalendarWhenTheWorkingDateLiesMonthsAway)
{
    books.station.datum = QDate(2012, 9, 28);
    const QDate calendar = clock.today();
    // If the clock stood on the working date, the checks below would pass whichever of the two
    // dates a document took.
    ASSERT_NE(calendar, books.station.datum);

    const TaxCorrection correction = newTaxCorrection(books, books.station.datum);
    EXPECT_EQ(correction.head.datvy, books.station.datum);
    EXPECT_EQ(correction.head.lldat, calendar);
    EXPECT_EQ(correction.earlierDate, calendar);
    EXPECT_EQ(correction.paymentDate, calendar);

    const AdvanceDocument advance = newAdvance(books, books.station.datum);
    EXPECT_EQ(advance.head.datvy, books.station.datum);
    EXPECT_EQ(advance.head.lldat, calendar);

    const ForeignDocument foreign = newForeign(books, foreignRun(books, Faktvz{.napmena = "EUR"}), books.station.datum);
    EXPECT_EQ(foreign.head.datvy, books.station.datum);
    EXPECT_EQ(foreign.head.lldat, calendar);

    // The proforma has no document to look into, so its two dates are read from the values handed
    // to the print.
    const ProformaPrint proforma = prepareProforma(books, {}, {{.znar = "Řezivo", .zmno = 2, .zcen = 10}});
    EXPECT_EQ(proforma.values.at("datvy"), Value(books.station.datum));
    EXPECT_EQ(proforma.values.at("lldat"), Value(calendar));
}

TEST_F(DocumentPrints, NameTheCustomerUnderItsCaptionWithTheTownAfterThePostcodeOrAlone)
{
    // Each printed cell, the caption and the town standing in cells of their own.
    const auto cells = [&](report::Document document) {
        const ui::PrintJob job(books, {document});
        const QString text = report::Report(job.documentsIn(document.layout), job.environment()).text();
        // Cells are parted by " | " or a line break. Looking for a whole cell keeps "Brno" from
        // being found inside "60200 Brno", which a search of the plain text would allow.
        return text.split(QRegularExpression(" \\| |\n"));
    };
    const Faktvz form{.napodb = "Customer", .napmena = "EUR"};
    // A Slovak postcode begins with a zero, which the print keeps.
    for (const auto& [postcode, town] :
         {std::pair<qint64, QString>{0, "Brno"}, {60200, "60200 Brno"}, {1001, "01001 Brno"}}) {
        // Generic, since the penalty, correction, advance and foreign documents are separate types
        // that have only `head` in common.
        const auto address = [&](auto& document) {
            name(document);
            document.head.llobe = "Brno";
            document.head.llpsc = postcode;
        };
        PenaltyDocument penalty = newPenalty(books, today);
        TaxCorrection correction = newTaxCorrection(books, today);
        TaxCorrection paid = newTaxCorrection(books, today);
        chooseCorrectionKind(books, paid, PaymentReceived);
        AdvanceDocument advance = newAdvance(books, today);
        ForeignDocument foreign = newForeign(books, foreignRun(books, form), today);
        address(penalty);
        address(correction);
        address(paid);
        address(advance);
        address(foreign);
        // The Czech prints bring their own caption for the customer, while the foreign invoice
        // takes "Customer" from the form's `napodb`.
        const std::pair<report::Document, const char*> prints[] = {
            {penaltyPrint(books, penalty), "Odběratel"}, {correctionPrint(books, correction), "Odběratel"},
            {correctionPrint(books, paid), "Odběratel"}, {advancePrint(books, advance), "Odběratel"},
            {foreignPrint(books, foreign), "Customer"},
        };
        for (const auto& [print, caption] : prints) {
            const QStringList text = cells(print);
            EXPECT_TRUE(text.contains(caption)) << qPrintable(print.layout + "\n" + text.join('\n'));
            EXPECT_TRUE(text.contains(town)) << qPrintable(print.layout + "\n" + text.join('\n'));
        }
    }
}

TEST_F(DocumentPrints, AGoodsInvoiceNamesItsSuppliersSeatAndVatNumberAndTheCompanyNumbersInFullInEveryLanguage)
{
    giveTheCompanyASeat();
    IssuedDocument document = example();
    // Seven digits on purpose: the number has to be printed as 04567890, with the zero that a
    // stored number cannot keep.
    document.llico = 4567890;
    for (const int language : {1, 2, 3}) {
        // One document is printed in Czech, English and German in turn. The supplier's details are
        // expected in the same wording each time, as the captions DIČ and IČ are not translated.
        document.pp_jazyk = language;
        InvoicePrint print = prepareInvoicePrint(books, document);
        // The layout's name is copied while rows, values and tables are moved, so `print` must not
        // be used for its contents after this statement.
        const report::Document printed{print.layout, Dataset::of(std::move(print.rows)), std::move(print.values),
                                       std::move(print.tables)};
        const ui::PrintJob job(books, {printed});
        const QStringList cells = report::Report(job.documentsIn(printed.layout), job.environment())
                                      .text()
                                      .split(QRegularExpression(" \\| |\n"));
        for (const char* text : {"Dlouhá 14", "67401 Třebíč", "DIČ: CZ27654321", "IČ: 04567890",
                                 "Zapsána v obchodním rejstříku", "KS v Brně, oddíl C, vložka 1234"})
            EXPECT_TRUE(cells.contains(text)) << qPrintable(printed.layout + ": " + text + "\n" + cells.join('\n'));
    }
}

TEST_F(DocumentPrints, AGoodsInvoiceNamesTheLongestDatesAndBankDetailsEachOnOneLineInEveryLanguage)
{
    books.dod.edit([](Dod& company) {
        company.dban = "Komerční banka";
        company.duct = "123456789/0100";
        company.diban = "CZ65 0100 0000 0001 2345 6789";
        company.dswift = "KOMBCZPPXXX";
    });
    IssuedDocument document = example();
    for (const auto& [language, date] : {std::pair{1, "Datum zdanitelného plnění:"},
                                         {2, "Date of taxable supply:"},
                                         {3, "Datum der Steuerpflicht:"}}) {
        document.pp_jazyk = language;
        InvoicePrint print = prepareInvoicePrint(books, document);
        // The line breaks come from the finished page, so this test reads a PDF and not the
        // report's text. A caption or an IBAN wrapped onto a second line would no longer equal any
        // line that pdftotext returns.
        const QString path = folder / (print.layout + ".pdf");
        ui::exportReport(
            books, {print.layout, Dataset::of(std::move(print.rows)), std::move(print.values), std::move(print.tables)},
            path);
        const QStringList lines = test::runProgram("pdftotext", {path, "-"}).split('\n');
        for (const QString& text : {QString(date), QString("CZ65 0100 0000 0001 2345 6789")})
            EXPECT_TRUE(lines.contains(text)) << qPrintable(path + ": " + text + "\n" + lines.join('\n'));
    }
}

TEST_F(DocumentPrints, AGoodsInvoiceIsTitledInItsOwnLanguage)
{
    IssuedDocument document = example();
    for (const auto& [type, language, title] : {std::tuple{Invoice, 1, "F A K T U R A  -  D A Ň O V Ý    D O K L A D"},
                                                {CreditNote, 1, "OPRAVNÝ DAŇOVÝ DOKLAD"},
                                                {Invoice, 2, "I N V O I C E  -  T A X    D O C U M E N T"},
                                                {DebitNote, 2, "CORRECTIVE TAX DOCUMENT"},
                                                {Invoice, 3, "R E C H N U N G  -  S T E U E R B E L E G"},
                                                {CreditNote, 3, "KORRIGIERTER STEUERBELEG"}}) {
        // Only type and language change between the cases, so a wrong title cannot come from the
        // other contents of the document.
        document.lltyp = type;
        document.pp_jazyk = language;
        InvoicePrint print = prepareInvoicePrint(books, document);
        const report::Document printed{print.layout, Dataset::of(std::move(print.rows)), std::move(print.values),
                                       std::move(print.tables)};
        const ui::PrintJob job(books, {printed});
        const QString text = report::Report(job.documentsIn(printed.layout), job.environment()).text();
        // The title has to fill its cell exactly, spaced letters included; a longer title that
        // merely contains it does not count.
        EXPECT_TRUE(text.split(QRegularExpression(" \\| |\n")).contains(title))
            << qPrintable(printed.layout + ": " + title + "\n" + text);
    }
}

TEST_F(DocumentPrints, AGoodsInvoiceInAnotherCurrencySaysThatItsVatIsSummedInCrownsInEveryLanguage)
{
    IssuedDocument document = example();
    for (const auto& [euros, language, caption] : {std::tuple{true, 1, "Rekapitulace DPH v Kč:"},
                                                   {true, 2, "VAT summary in CZK:"},
                                                   {true, 3, "MwSt.-Übersicht in CZK:"},
                                                   {false, 1, "Rekapitulace DPH v Kč:"}}) {
        // The last case, in crowns at a rate of 1, is the counterpart: there the caption must not
        // appear at all.
        document.pp_mena = euros ? "EUR" : "Kč";
        document.pp_kurs = euros ? 25 : 1;
        document.pp_jazyk = language;
        InvoicePrint print = prepareInvoicePrint(books, document);
        const report::Document printed{print.layout, Dataset::of(std::move(print.rows)), std::move(print.values),
                                       std::move(print.tables)};
        const ui::PrintJob job(books, {printed});
        const QStringList lines = report::Report(job.documentsIn(printed.layout), job.environment()).text().split('\n');
        // `indexOf` returns -1 for a missing caption. The crown case expects just that and goes
        // on, while the euro cases stop the test, because the line after it could not be located.
        const qsizetype at = lines.indexOf(caption);
        if (!euros) {
            EXPECT_EQ(at, -1) << qPrintable(lines.join('\n'));
            continue;
        }
        // The caption stands over the rates: the 14 % base of 250.40 EUR at 25 Kč comes to 6 260 Kč.
        ASSERT_NE(at, -1) << qPrintable(printed.layout + "\n" + lines.join('\n'));
        // One line lies between the caption and the first rate. The VAT is converted and not
        // worked out again: 14 % of 250.40 EUR is 35.06 EUR, which at 25 Kč makes 876.50, whereas
        // 14 % of 6 260 would be 876.40.
        EXPECT_EQ(lines.value(at + 2), "14 | 6 260,00 | 876,50 | 7 136,50") << qPrintable(lines.join('\n'));
    }
}

TEST_F(DocumentPrints, EveryOtherDocumentNamesItsSuppliersSeatAndVatNumberAndTheCustomersNumberInFull)
{
    giveTheCompanyASeat();
    // The foreign invoice is left without a customer number, and its list of expected texts below
    // does not ask for one.
    const auto customer = [](auto& document) { document.head.llico = 4567890; };
    PenaltyDocument penalty = newPenalty(books, today);
    TaxCorrection correction = newTaxCorrection(books, today);
    TaxCorrection paid = newTaxCorrection(books, today);
    chooseCorrectionKind(books, paid, PaymentReceived);
    AdvanceDocument advance = newAdvance(books, today);
    // The caption before the VAT number comes from the form, so the foreign print shows "VAT No.:"
    // where the Czech ones have "DIČ:".
    ForeignDocument foreign =
        newForeign(books, foreignRun(books, Faktvz{.napdic = "VAT No.:", .napmena = "EUR"}), today);
    customer(penalty);
    customer(correction);
    customer(paid);
    customer(advance);
    // Shared by the four Czech prints. The customer's 4567890 is expected with its leading zero,
    // as eight digits.
    const QStringList czech{"Dlouhá 14",
                            "67401 Třebíč",
                            "DIČ: CZ27654321",
                            "IČ: 04567890",
                            "Zapsána v obchodním rejstříku",
                            "KS v Brně, oddíl C, vložka 1234"};
    const std::pair<report::Document, QStringList> prints[] = {
        {penaltyPrint(books, penalty), czech},
        {correctionPrint(books, correction), czech},
        {correctionPrint(books, paid), czech},
        {advancePrint(books, advance), czech},
        {foreignPrint(books, foreign), {"Dlouhá 14", "67401 Třebíč", "VAT No.: CZ27654321"}},
    };
    for (const auto& [print, texts] : prints) {
        const ui::PrintJob job(books, {print});
        const QStringList cells = report::Report(job.documentsIn(print.layout), job.environment())
                                      .text()
                                      .split(QRegularExpression(" \\| |\n"));
        for (const QString& text : texts)
            EXPECT_TRUE(cells.contains(text)) << qPrintable(print.layout + ": " + text + "\n" + cells.join('\n'));
    }
}

TEST_F(DocumentPrints, EveryCzechDocumentNamesTheCustomersRegisteredSeatInItsLanguage)
{
    // Only what the seat holds is printed: no comma before a blank town or after a blank street.
    const std::array<std::array<QString, 3>, 3> seats{{
        {"Náměstí Míru 1", "Praha 2", "Náměstí Míru 1, Praha 2"},
        {"Náměstí Míru 1", "", "Náměstí Míru 1"},
        {"", "Praha 2", "Praha 2"},
    }};
    // Each combination goes through all seven prints: three languages of the goods invoice and
    // four other documents.
    for (const auto& [street, town, printed] : seats)
        expectSeatPrinted(street, town, printed);
}

// Sets the seat in each document, prints them all and looks for a cell made of the caption, one
// space and `printed`. The goods invoice brings a caption for each language, and the other
// documents share the Czech one.
void DocumentPrints::expectSeatPrinted(const QString& street, const QString& town, const QString& printed)
{
    const auto seat = [&](IssuedDocument& head) {
        head.llsuli = street;
        head.llsobe = town;
    };
    std::vector<std::pair<report::Document, QString>> prints;
    IssuedDocument invoice = example();
    seat(invoice);
    // The same invoice is printed three times, and each print is kept with the caption of its
    // language for the comparison at the end.
    for (const auto& [language, caption] : {std::pair{1, "Sídlo:"}, {2, "Registered office:"}, {3, "Sitz:"}}) {
        invoice.pp_jazyk = language;
        InvoicePrint print = prepareInvoicePrint(books, invoice);
        prints.emplace_back(report::Document{print.layout, Dataset::of(std::move(print.rows)), std::move(print.values),
                                             std::move(print.tables)},
                            caption);
    }
    PenaltyDocument penalty = newPenalty(books, today);
    TaxCorrection correction = newTaxCorrection(books, today);
    TaxCorrection paid = newTaxCorrection(books, today);
    chooseCorrectionKind(books, paid, PaymentReceived);
    AdvanceDocument advance = newAdvance(books, today);
    // Pointers to the heads let one loop fill documents of different types. The heads must be
    // filled before the prints below are made from them.
    for (IssuedDocument* head : {&penalty.head, &correction.head, &paid.head, &advance.head})
        seat(*head);
    prints.emplace_back(penaltyPrint(books, penalty), "Sídlo:");
    prints.emplace_back(correctionPrint(books, correction), "Sídlo:");
    prints.emplace_back(correctionPrint(books, paid), "Sídlo:");
    prints.emplace_back(advancePrint(books, advance), "Sídlo:");
    for (const auto& [print, caption] : prints) {
        const ui::PrintJob job(books, {print});
        const QStringList cells = report::Report(job.documentsIn(print.layout), job.environment())
                                      .text()
                                      .split(QRegularExpression(" \\| |\n"));
        // The comparison is with the whole cell, so a stray comma before a blank town or after a
        // blank street would make it fail.
        EXPECT_TRUE(cells.contains(caption + " " + printed)) << qPrintable(print.layout + "\n" + cells.join('\n'));
    }
}

TEST_F(DocumentPrints, APenaltyAndAnAdvanceNameTheCompanysBankInFull)
{
    books.dod.edit([](Dod& company) {
        company.dban = "Komerční banka";
        company.duct = "123456789/0100";
        company.diban = "CZ65 0100 0000 0001 2345 6789";
        company.dswift = "KOMBCZPPXXX";
    });
    // Both documents are new and otherwise blank, so the bank details can only come from the
    // company's settings.
    for (const report::Document& print :
         {penaltyPrint(books, newPenalty(books, today)), advancePrint(books, newAdvance(books, today))}) {
        const ui::PrintJob job(books, {print});
        const QStringList lines = report::Report(job.documentsIn(print.layout), job.environment()).text().split('\n');
        // `filter` keeps the lines that contain the text. Exactly one is required, so a detail
        // printed twice fails as well as one left out.
        for (const char* line : {"Banka: | Komerční banka", "Účet: | 123456789/0100",
                                 "IBAN: | CZ65 0100 0000 0001 2345 6789", "SWIFT: | KOMBCZPPXXX"})
            EXPECT_TRUE(lines.filter(line).size() == 1)
                << qPrintable(print.layout + ": " + line + "\n" + lines.join('\n'));
    }
}

TEST_F(DocumentPrints, AForeignInvoiceNamesTheCompanyNumberAndContactsUnderTheFormsCaptionsAlone)
{
    books.dod.edit([](Dod& company) {
        // Stored without its leading zero; the print has to fill it up to eight digits, behind the
        // form's caption and also where it stands alone.
        company.dico = 4567890;
        company.dtlf = "+420 568 123 456";
        company.dfax = "+420 568 123 457";
        company.demail = "fakturace@example.cz";
    });
    const Faktvz form{
        .napico = "Reg.No.:", .naptel = "Phone:", .napfax = "Fax:", .napemail = "E-mail:", .napmena = "EUR"};
    ForeignDocument foreign = newForeign(books, foreignRun(books, form), today);
    name(foreign);
    const report::Document print = foreignPrint(books, foreign);
    const ui::PrintJob job(books, {print});
    const QString text = report::Report(job.documentsIn(print.layout), job.environment()).text();
    const QStringList cells = text.split(QRegularExpression(" \\| |\n"));
    for (const char* line :
         {"Reg.No.: 04567890", "Phone: +420 568 123 456", "Fax: +420 568 123 457", "E-mail: fakturace@example.cz"})
        EXPECT_TRUE(cells.contains(line)) << qPrintable(line + ("\n" + text));
    // The form supplies its own caption for the company number, so the Czech one must not turn up
    // anywhere in the print.
    EXPECT_FALSE(text.contains("IČO")) << qPrintable(text);

    // A contact whose caption the form leaves blank stands alone at the start of its line.
    ForeignDocument bare = newForeign(books, foreignRun(books, Faktvz{.napmena = "EUR"}), today);
    name(bare);
    const report::Document barePrint = foreignPrint(books, bare);
    // The second form gives no captions at all. Each contact must then equal a whole cell, so a
    // leftover space or colon in front of it would be noticed.
    const ui::PrintJob bareJob(books, {barePrint});
    const QString bareText = report::Report(bareJob.documentsIn(barePrint.layout), bareJob.environment()).text();
    for (const char* line : {"04567890", "+420 568 123 456", "+420 568 123 457", "fakturace@example.cz"})
        EXPECT_TRUE(bareText.split(QRegularExpression(" \\| |\n")).contains(line))
            << qPrintable(line + ("\n" + bareText));
}

TEST_F(DocumentPrints, AForeignInvoicePrintsItsQuantitiesWithTheDecimalsTheSettingsAsk)
{
    for (const auto& [thousandths, shown] : {std::pair{false, "2,50"}, {true, "2,500"}}) {
        // Written inside the loop, before the document is made, so that each pass prints the same
        // quantity of 2.5 under the other setting.
        books.dodf.edit([&](Dodf& settings) { settings.d3des = thousandths; });
        ForeignDocument foreign = newForeign(books, foreignRun(books, Faktvz{.napmena = "EUR"}), today);
        IssuedItem item;
        item.znar = "Montage";
        item.zmno = 2.5_d;
        item.zcen = 200;
        item.zcas = 500;
        foreign.head.items = {item};
        const report::Document print = foreignPrint(books, foreign);
        const ui::PrintJob job(books, {print});
        const QString text = report::Report(job.documentsIn(print.layout), job.environment()).text();
        // The quantity has to be followed by a space or the end of the line. Without that, "2,50"
        // would also match a printed "2,500", and the two settings could not be told apart.
        const QRegularExpression line("^Montage \\| " + QString(shown) + "( |$)", QRegularExpression::MultilineOption);
        EXPECT_TRUE(text.contains(line)) << qPrintable(text);
    }
}

TEST_F(DocumentPrints, ATotalRoundedPastItsLinesPrintsTheRoundingThatMakesThemAddUp)
{
    const auto textOf = [&](const report::Document& print) {
        const ui::PrintJob job(books, {print});
        return report::Report(job.documentsIn(print.layout), job.environment()).text();
    };
    // Penalties go to tenths of a crown, the foreign invoice to whole euros.
    books.dodf.edit([](Dodf& settings) { settings.dzaokrc = 0; });
    // Puts the amounts into the first rows that a new penalty already has. The index is not
    // checked, so a case must not give more amounts than there are rows.
    const auto penalty = [&](std::initializer_list<Decimal> amounts) {
        PenaltyDocument document = newPenalty(books, today);
        std::size_t at = 0;
        for (const Decimal& amount : amounts)
            document.rows[at++] = {.zcast = 1000, .zpcen = amount};
        return penaltyPrint(books, document);
    };
    // Both captions are set in the form, because the foreign invoice has no wording of its own for
    // them that the test could look for.
    const auto foreign = [&](std::initializer_list<Decimal> amounts) {
        ForeignDocument document = newForeign(
            books, foreignRun(books, Faktvz{.napozn5 = "Total", .napozn6 = "Rounding", .napmena = "EUR"}), today);
        // Starts from an empty list, so that the amounts given are the only ones in the total.
        document.head.items.clear();
        for (const Decimal& amount : amounts)
            document.head.items.push_back({.znar = "Montage", .zcen = amount, .zcas = amount});
        return foreignPrint(books, document);
    };
    // A null `rounding` means that no rounding line may be printed. 10.12 and 5.21 make 15.33,
    // which goes to 15.30 with -0.03 shown; 100.40 and 50.30 make 150.70, which goes to 151 with
    // 0.30. The other two sums are already round.
    const struct {
        report::Document print;
        const char *rounding, *total;
    } cases[] = {
        {penalty({10.12_d, 5.21_d}), "Zaokrouhlení: | -0,03 Kč", "Celkem k úhradě: | 15,30 Kč"},
        {foreign({100.40_d, 50.30_d}), "Rounding | 0,30 EUR", "Total | 151,00 EUR"},
        {penalty({10.10_d, 5.20_d}), nullptr, "Celkem k úhradě: | 15,30 Kč"},
        {foreign({100, 50}), nullptr, "Total | 150,00 EUR"},
    };
    for (const auto& [print, rounding, total] : cases) {
        const QString text = textOf(print);
        EXPECT_TRUE(text.contains(total)) << qPrintable(text);
        // Where no rounding is expected, the caption itself must be missing. It differs by
        // document: the foreign layout, `tifaktc`, would print the form's "Rounding", the penalty
        // the Czech word.
        if (rounding)
            EXPECT_TRUE(text.contains(rounding)) << qPrintable(text);
        else
            EXPECT_FALSE(text.contains(print.layout == "tifaktc" ? "Rounding" : "Zaokrouhlení")) << qPrintable(text);
    }
}

TEST_F(DocumentPrints, AUsersLayoutReadsEveryValueOfItsDocumentsHead)
{
    // Writes a one-line layout under the name that the print looks for. The file is closed when
    // the lambda returns, so its contents are on the disk before a document is printed.
    const auto own = [&](const QString& name, const QByteArray& line) {
        QFile file(station.startFolder + "/" + name + ".yaml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("body: ['" + line + "']\n");
    };
    // Each layout prints the values of one document's head in a fixed order, which lets a single
    // string check them all. `:plain` leaves out the grouping of thousands, as in 1200007, while
    // `:2` groups and adds two decimals, as in 1 210,00.
    own("FAKTURAZ", "{llcis:plain} {lldat} {llpla} [{lluct}]");
    own("FAKTURAI2", "{lldokl_cis:plain} {lldokl_dat} {llpla_dat} {llpla_cas:2} {llpla_dph1:2} {llpla_dph2:2}");
    own("FAKTCEN", "{lltyp} {llcfm:plain} {llspl} {datpl} {vybafm:plain}/{vybcis:plain} {pp_pat1}|{pp_pat2}|{pp_pat3}");

    AdvanceDocument advance = newAdvance(books, today);
    TaxCorrection paid = newTaxCorrection(books, today);
    chooseCorrectionKind(books, paid, PaymentReceived);
    paid.earlierNumber = 1200007;
    paid.payment = 1210;
    paid.paymentVat1 = 50;
    paid.paymentVat2 = 100;
    const Faktvz form{.napmena = "EUR", .nappat1 = "IBAN", .nappat2 = "BIC", .nappat3 = "Thanks", .faktfrx = "EN"};
    ForeignDocument foreign = newForeign(books, foreignRun(books, form), today);
    foreign.head.llcfm = 2001;
    // The customer whose items were taken is kept apart from the one in the head; the layout
    // prints it before the slash, as 2001/0.
    foreign.takenCustomer = 2001;
    const std::pair<report::Document, QString> prints[] = {
        {advancePrint(books, advance), "0 15.03.2012 1 []"},
        {correctionPrint(books, paid), "1200007 15.03.2012 15.03.2012 1 210,00 50,00 100,00"},
        {foreignPrint(books, foreign), "1 2001 14 20.03.2012 2001/0 IBAN|BIC|Thanks"},
    };
    for (const auto& [print, text] : prints) {
        const ui::PrintJob job(books, {print});
        EXPECT_TRUE(report::Report(job.documentsIn(print.layout), job.environment()).text().contains(text))
            << qPrintable(print.layout);
    }
}

TEST_F(DocumentPrints, AUsersGoodsInvoiceReadsEveryValueOfItsDocumentsHead)
{
    QFile file(station.startFolder + "/FAKTURA.yaml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "body: ['{lltypp} {llspl} {llpla} {llzal:2} [{lluct}] {llsuli}/{llsobe} {llkprijemce} {llbank_ucet} "
        "{pp_mena} {pp_kurs:3} {pp_jazyk} {lbrezim_pdp} {pdfa1} {lldban}/{llduct}/{lldswift}/{lldiban} {zqtextfa}']\n");
    // The file object lives on to the end of the test, so it is closed here. Otherwise the text
    // could still sit in its buffer when the print reads the layout.
    file.close();
    books.dod.edit([](Dod& company) {
        company.dban = "KB";
        company.duct = "19-123/0100";
        company.dswift = "KOMBCZPP";
        company.diban = "CZ65";
    });
    // The closing text of the print belongs to the station, while the bank details above belong to
    // the company; the layout reads both beside the document's own head.
    station.zqtextfa = "Vytvořeno programem";
    IssuedDocument document = newGoodsInvoice(books, today);
    document.llsuli = "Dlouhá 1";
    document.llsobe = "Brno";
    document.llkprijemce = "Sklad Jih";
    document.pdfa1 = "Fakturujeme";

    const auto text = [&](const report::Document& print) {
        const ui::PrintJob job(books, {print});
        return report::Report(job.documentsIn(print.layout), job.environment()).text();
    };
    InvoicePrint goods = prepareInvoicePrint(books, document);
    // Printed under `userLayout`, the name of the user's file, and not under the shipped `layout`.
    // The values follow the order of the placeholders: an unset account leaves empty brackets, and
    // the unticked reverse charge reads NE.
    EXPECT_TRUE(text({goods.userLayout, Dataset::of(goods.rows), goods.values, goods.tables})
                    .contains("1 14 1 0,00 [] Dlouhá 1/Brno Sklad Jih 0 Kč 1,000 1 NE Fakturujeme "
                              "KB/19-123/0100/KOMBCZPP/CZ65 Vytvořeno programem"));
    // The proforma of the preparation prints with the same layout.
    EXPECT_TRUE(text(proformaPrint(books, document, {})).contains("Dlouhá 1/Brno"));
}

TEST_F(DocumentPrints, AUsersInvoiceLayoutPrintsTheFooterLinesOfTheIssuingSettings)
{
    QFile file(station.startFolder + "/FAKTURA.yaml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bars show which line is missing. Only three of the six are filled below, so an unset
    // line has to print as nothing between its bars and must not move the next one into its place.
    file.write("body: ['[{dpata11}|{dpata12}|{dpata13}] [{dpata11c}|{dpata12c}|{dpata13c}]']\n");
    file.close();
    books.dodf.edit([](Dodf& settings) {
        settings.dpata11 = "Děkujeme za objednávku";
        settings.dpata13 = "Zboží zůstává majetkem dodavatele";
        settings.dpata12c = "Thank you for your order";
    });

    InvoicePrint goods = prepareInvoicePrint(books, newGoodsInvoice(books, today));
    const ui::PrintJob job(books, {{goods.userLayout, Dataset::of(goods.rows), goods.values, goods.tables}});
    EXPECT_TRUE(
        report::Report(job.documentsIn(goods.userLayout), job.environment())
            .text()
            .contains("[Děkujeme za objednávku||Zboží zůstává majetkem dodavatele] [|Thank you for your order|]"));
    // The foreign invoice is checked by its values alone, without a layout, for one line of each
    // set.
    const auto foreign = foreignPrintValues(books, newForeign(books, foreignRun(books, Faktvz{}), today));
    EXPECT_EQ(foreign.at("dpata11").toString(), "Děkujeme za objednávku");
    EXPECT_EQ(foreign.at("dpata12c").toString(), "Thank you for your order");
}

/// The advance and the tax correction of receivables, of either kind, read the footer lines of the issuing settings in
/// their user layouts as the goods invoice does.
TEST_F(DocumentPrints, EveryUsersLayoutOfAnIssuedDocumentPrintsTheFooterLines)
{
    // One file for each document printed below: the advance, the correction of unpaid receivables
    // and that of a received payment. A print without its file would use the shipped layout and
    // miss the bracketed footer.
    for (const char* layout : {"FAKTURAZ", "FAKTURAI", "FAKTURAI2"}) {
        QFile file(station.startFolder + "/" + layout + ".yaml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("footer: ['[{dpata11}|{dpata12c}]']\nbody: ['x']\n");
    }
    books.dodf.edit([](Dodf& settings) {
        settings.dpata11 = "Děkujeme za objednávku";
        settings.dpata12c = "Thank you for your order";
    });
    TaxCorrection unpaid = newTaxCorrection(books, today), paid = unpaid;
    // Setting the kind directly is enough here, because only the choice of the layout depends on
    // it; the kind's own footer is not looked at.
    paid.head.lltyp = PaymentReceived;
    // The documents are taken by value, so that each can be moved into its print job; its layout's
    // name is copied before that.
    for (report::Document document : {advancePrint(books, newAdvance(books, today)), correctionPrint(books, unpaid),
                                      correctionPrint(books, paid)}) {
        const QString layout = document.layout;
        const ui::PrintJob job(books, {std::move(document)});
        EXPECT_TRUE(report::Report(job.documentsIn(layout), job.environment())
                        .text()
                        .contains("[Děkujeme za objednávku|Thank you for your order]"))
            << qPrintable(layout);
    }
}

TEST_F(DocumentPrints, AUsersLayoutOfTheKindTakesThePlaceOfTheShippedOne)
{
    AdvanceDocument advance = newAdvance(books, today);
    // Asked before the user's file exists, to show that the shipped layout is the one used without
    // it.
    EXPECT_EQ(advancePrint(books, advance).layout, "tifaktz");
    QFile own(station.startFolder + "/FAKTURAZ.yaml");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    // The user's layout only extends the shipped one, so the same print must come out of it, with
    // fonts embedded and the customer's name readable.
    own.write("extends: tifaktz\n");
    own.close();
    // The same call gives another layout as soon as the file is there, so the folder is looked at
    // for each print and not just once.
    EXPECT_EQ(advancePrint(books, advance).layout, "FAKTURAZ");
    name(advance);
    expectJudged(advancePrint(books, advance));
}

/// Each page of a PDF as pdftotext reads it.
QStringList pagesOf(const QString& path)
{
    QStringList pages;
    // The count is cut from the "Pages:" line of pdfinfo. If that line is missing the number
    // becomes 0 and the list stays empty, which the caller's demand for two pages turns into a
    // failure.
    const int count = test::runProgram("pdfinfo", {path}).section("Pages:", 1).section('\n', 0, 0).trimmed().toInt();
    // First and last page are the same number, so each run of pdftotext returns the text of a
    // single page.
    for (int page = 1; page <= count; ++page)
        pages << test::runProgram("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), path, "-"});
    return pages;
}

TEST_F(DocumentPrints, ADocumentOfSeveralPagesNamesItselfAndItsPageAtTheFootOfEachAndListsEachRowOnce)
{
    // The number makes every item's name unique, and the words after it keep "Deska 1" from being
    // found in "Deska 11".
    const auto row = [](int each) { return QString("Deska %1 z dubového masivu, broušená a olejovaná").arg(each); };
    IssuedDocument invoice = example();
    invoice.items.clear();
    // Every ninth item has a quantity of -1, so rows with negative amounts are spread over the
    // pages too.
    for (int each = 1; each <= 90; ++each)
        invoice.items.push_back({.znar = row(each), .zmno = each % 9 ? 1 : -1, .zcen = 100, .zjme = "ks", .zsaz = 20});
    PenaltyDocument penalty = newPenalty(books, today);
    name(penalty);
    penalty.rows.clear();
    // Numbers 770001 to 770120 have the same length, so none is part of another when the text is
    // searched for them.
    for (int each = 1; each <= 120; ++each)
        penalty.rows.push_back({.zvars = 770000 + each, .zcast = 1000, .zdats = {2012, 2, 1}, .zcen = 0.05_d});
    // Called after the rows are filled, because it works on the rows that the document has at that
    // moment.
    applyHeaderRate(penalty, today);
    ForeignDocument foreign =
        newForeign(books, foreignRun(books, Faktvz{.napcis = "Invoice No.", .napmena = "EUR"}), today);
    name(foreign);
    foreign.head.items = invoice.items;
    TaxCorrection correction = newTaxCorrection(books, today);
    name(correction);
    correction.receivables.clear();
    // Uses the same numbers as the penalty's rows, so one counting function serves both prints.
    for (int each = 1; each <= 120; ++each)
        correction.receivables.push_back({.cisfa = 770000 + each, .casfa = 1200, .zbyfa = 1200, .danfa2 = 200});

    // Takes the document by value: the language is set on a copy, and the invoice is the same for
    // each of the three prints.
    const auto print = [&](IssuedDocument document, int language) {
        document.pp_jazyk = language;
        InvoicePrint print = prepareInvoicePrint(books, document);
        return report::Document{print.layout, Dataset::of(std::move(print.rows)), std::move(print.values),
                                std::move(print.tables)};
    };
    // Counts how often each item's name ends a line, and returns the 90 counts as text so that
    // they can be filtered. A name broken over two lines would count as 0.
    const auto invoiceRows = [&](const QString& page) {
        QStringList rows;
        for (int each = 1; each <= 90; ++each)
            rows << QString::number(page.count(row(each) + '\n'));
        return rows;
    };
    const auto penaltyRows = [&](const QString& page) {
        QStringList rows;
        for (int each = 1; each <= 120; ++each)
            rows << QString::number(page.count(QString::number(770000 + each) + '\n'));
        return rows;
    };
    // `number` and `page` are expected at the foot of each page and `head` is a heading repeated
    // on each. The foreign invoice has an empty `head`, which every text contains, so no heading
    // is checked for it.
    const struct {
        report::Document document;
        QString number, page, head;
        std::function<QStringList(const QString&)> rows;
    } prints[] = {
        {print(invoice, 1), "Číslo: 212001", "Strana %1 / %2", "Název zboží nebo služby", invoiceRows},
        {print(invoice, 2), "Number: 212001", "Page %1 / %2", "Goods or services", invoiceRows},
        {print(invoice, 3), "Nummer: 212001", "Seite %1 / %2", "Ware oder Leistung", invoiceRows},
        {penaltyPrint(books, penalty), "Číslo: " + QString::number(penalty.head.fakp), "Strana %1 / %2",
         "Faktura Vystavena", penaltyRows},
        {foreignPrint(books, foreign), "Invoice No. " + QString::number(foreign.head.fakp), "%1 / %2", "", invoiceRows},
        {correctionPrint(books, correction), "Číslo: " + QString::number(correction.head.fakp), "Strana %1 / %2",
         "Var.symb.", penaltyRows},
    };
    for (const auto& each : prints) {
        const QString path = folder / (each.document.layout + ".pdf");
        ui::exportReport(books, each.document, path);
        const QStringList pages = pagesOf(path);
        // A document that fits on one page has no page number at its foot, so the checks below
        // would make no sense for it.
        ASSERT_GE(pages.size(), 2) << qPrintable(path);
        // The rows are counted over all pages together. Each count has to be exactly 1: a row lost
        // at a page break gives 0 and one repeated on the next page gives 2.
        QStringList times(each.rows(pages.join('\n')));
        EXPECT_EQ(times.filter(QRegularExpression("^1$")).size(), times.size()) << qPrintable(path);
        for (qsizetype page = 0; page < pages.size(); ++page) {
            // The reader leaves out a narrow space now and then.
            const QStringList lines = QString(pages[page]).remove(' ').split('\n');
            EXPECT_TRUE(lines.contains(QString(each.number).remove(' '))) << qPrintable(path + "\n" + pages[page]);
            // Pages are counted from 0 in the loop and from 1 on the paper, so the first of three
            // reads "Strana 1 / 3". The spaces are removed on both sides of the comparison.
            EXPECT_TRUE(lines.contains(each.page.arg(page + 1).arg(pages.size()).remove(' ')))
                << qPrintable(path + "\n" + pages[page]);
            EXPECT_TRUE(pages[page].contains(each.head)) << qPrintable(path + "\n" + pages[page]);
        }
    }

    // A document of one page keeps its foot clear.
    invoice.items.resize(3);
    // Printed in Czech, so "Strana" is the word that a page number at the foot would bring along.
    const QString path = folder / "short.pdf";
    ui::exportReport(books, print(invoice, 1), path);
    EXPECT_FALSE(test::runProgram("pdftotext", {path, "-"}).contains("Strana")) << qPrintable(path);
}

} // namespace

} // namespace obrix::issuing
