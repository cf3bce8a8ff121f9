/*
 * Checks cash vouchers as they come out on paper, both as fixed-width text and as laid-out pages.
 * Each test first adds documents to the books of the fixture, then either calls the text or print
 * functions directly or drives the reprint form through the simulated user and reads what reached
 * its paper. The expectations rely on the numbers that documents get in the order of adding, where
 * receipts and expenses count separately: the first of each is number 1. The sign of the amount
 * makes the direction, so a negative one gives an expense voucher.
 */
#include "cash/forms/receipt_printing.h"
#include "cash/rules/line_posting.h"
#include "cash/rules/reprint.h"
#include "cash/rules/text_receipt.h"
#include "cash/tests/entry_fixture.h"
#include "framework/formats/files.h"
#include "support/core/files.h"

namespace obrix::cash {
namespace {

using test::HasText;
using testing::AllOf;
using testing::Not;

// Gives the tests a tax receipt that is already posted, and the opened reprint form; the rest of
// the state comes from EntryTest.
class Receipts : public EntryTest {
public:
    // Returns the row as it was added, before posting. Callers that need the postings on paper get
    // them because the line is already in the books by then.
    Pokladna addTaxReceipt()
    {
        // The parts must add up to the whole: base 2000 and tax 400, which is 20 % of it, make the
        // 2400 of the document.
        const Pokladna row = test::addCashDocument(books, 2400,
                                                   {.typpo = "D",
                                                    .cfmpo = 15,
                                                    .nazpo = "Novák",
                                                    .naz2po = "Prodej",
                                                    .dddpo = "B6",
                                                    .caspo2 = 2000,
                                                    .danpo2 = 400,
                                                    .cispo = 77});
        // Posting to 60200 gives the three entries that the tests look for: 2400 debit on 21100,
        // 400 credit of tax on 34320 and the remaining 2000 credit on 60200. Without it the
        // voucher would say "Odložené účtování" instead.
        postLine(books, row, {60200}, posting::zamkni_hkf(books, "P"));
        return row;
    }

    // Leaves the form open on desk P1 with nothing printed; the caller fills the choice, clicks
    // "tisk" and has to close the form itself.
    test::User& startReprint() { return user.run(addCommands, "t0podokl").fill("Pokladna", "p1"); }
};

TEST_F(Receipts, AsTextShowTheTaxAndThePostings)
{
    // These three values fill the head of the voucher, so they are set before it is rendered.
    configure([](Dod& company) {
        company.duli = "Dlouhá 5";
        company.dobe = "Brno";
        company.ddic = "CZ12345678";
    });
    // The text uses CR LF line ends while the raw string has bare LF, hence the removal. The raw
    // string opens with a line break, so the voucher must begin with one too, and it must end
    // without one.
    EXPECT_EQ(r0pokld(books, receiptOf(books, addTaxReceipt())).remove(u'\r'), R"(
++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++
| Zkušební s.r.o.                | Příjmový doklad:     1 |  Ze dne:   |
|                                | P1 Pokladna            | 01.03.2012 |
| Dlouhá 5             |-----------------------------------------------|
| Brno                 | DIČ: CZ12345678                               |
++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++
| Popis: 15 Novák Prodej                                               |
|                                                 Částka:     2 400,00 |
| Slovy: dvatisícečtyřista******************************************** |
|----------------------------------------------------------------------|
| Daňový doklad:                    | Osv.:         0,00   DPH:        |
| Číslo:         77                 |  14%:         0,00          0,00 |
| B6 Prodej tuzemsko                |  20%:     2 000,00        400,00 |
|----------------------------------------------------------------------|
|   Účet    Stř.      Má dáti           Dal     | Zaúčtoval | Schválil |
|  21100               2 400,00           0,00  |15.03.2012 |          |
|  34320                   0,00         400,00  |           |          |
|  60200                   0,00       2 000,00  |           |          |
|----------------------------------------------------------------------|
|Dne 15.03.2012 | Přijal: Správce             | Vydal:                 |
------------------------------------------------------------------------)");
}

// Every line has to stay 72 characters wide and every kind has to keep its line count, whatever
// the size of amounts and texts, since a fixed-width form shifts as soon as one field overflows.
TEST_F(Receipts, AsTextKeepTheirWidthAndLength)
{
    const QString longText(30, u'W');
    for (const Decimal& amount : {-9494494.49_d, 999999999.99_d, -999999999.99_d})
        for (const auto& [kind, length] : {std::pair{"F", 16}, {"U", 24}, {"D", 27}, {"R", 23}}) {
            // The largest amounts that the entry takes show whole, the tax split's too.
            const Decimal base = amount < 0 ? -999999999.99_d : 999999999.99_d,
                          vat = amount < 0 ? -99999999.99_d : 99999999.99_d;
            // All fields are filled for all four kinds, though only kind D prints the tax split.
            // The documents are left unposted on purpose, which the deferred posting line below
            // depends on.
            const Pokladna row = test::addCashDocument(books, amount,
                                                       {.typpo = kind,
                                                        .cfmpo = 9999999999,
                                                        .nazpo = longText,
                                                        .naz2po = longText,
                                                        .caspo0 = base,
                                                        .caspo1 = base,
                                                        .caspo2 = base,
                                                        .danpo1 = vat,
                                                        .danpo2 = vat,
                                                        .cispo = 9999999999});
            // Splitting without empty parts drops the leading line break, so the lengths count
            // printed lines only.
            const QString text = r0pokld(books, receiptOf(books, row));
            const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
            EXPECT_EQ(lines.size(), length) << kind;
            // The comparison serves as a count: one such line for U, D and R, none for F.
            EXPECT_EQ(lines.filter("Odložené účtování").size(), row.typpo != "F") << kind;
            for (const QString& line : lines)
                EXPECT_EQ(line.size(), 72) << line;
            // The amount prints without its sign because the title tells the direction, but the
            // tax split keeps the sign of its base and tax.
            EXPECT_TRUE(text.contains("Částka: " + amount.abs().grouped() + " |")) << qPrintable(text);
            // Two matches are expected for D, the 14 % and the 20 % line. The exempt base caspo0
            // has no percent sign in its label and so isn't counted.
            EXPECT_EQ(text.count("%:" + base.grouped() + u' ' + vat.grouped() + " |"), row.typpo == "D" ? 2 : 0)
                << qPrintable(text);
        }
    // A bulk payment and a summary expense, whose lines give the description what their amounts leave.
    const Pokladna payment = test::addCashDocument(books, 999999999.99_d, {.nazpo = longText, .naz2po = longText});
    const Pokladna expense = test::addCashDocument(books, -99999999.99_d, {.nazpo = longText, .naz2po = longText});
    const Doklph paid{.cisfa = 9999999999, .cfmfa = 9999999999, .ad1fa = longText, .uhrada = 999999999.99_d};
    const Doklps item{.cvupo = 999999,
                      .scastv = 99999999.99_d,
                      .snaz = longText,
                      .sdan1 = 99999999.99_d,
                      .sdan2 = 99999999.99_d,
                      .sucet = 99999999,
                      .sstred = 999};
    // The amounts must appear whole beside the shortened description. In the second voucher
    // 199999999,98 is the sum of two amounts of 99999999.99, one digit wider than any single
    // amount of the item.
    const std::pair<QString, QString> vouchers[] = {
        {r0poklh(books, {payment, ReceiptForm::Text, std::vector{paid}}), "|999 999 999,99 |"},
        {r0pokls(books, {expense, ReceiptForm::Text, std::vector{item}}), "| 99999999,99 | 14,2|199999999,98 |"}};
    for (const auto& [text, amounts] : vouchers) {
        EXPECT_TRUE(text.contains(amounts)) << qPrintable(text);
        for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
            EXPECT_EQ(line.size(), 72) << qPrintable(line);
    }
}

TEST_F(Receipts, AreReprintedAsTextThreeToAPage)
{
    for (const int amount : {10, 20, 30, 40, 50, -5})
        test::addCashDocument(books, amount);
    // Belongs to period 201112; the single expense counted below holds only if this one is left
    // out.
    test::addCashDocument(books, -6, {.obdpo = Period(201112)});
    // With neither numbers nor an interval given, the form reports that nothing matches and stays
    // open for the next choice.
    startReprint().click("tisk").ok("Žádný doklad neodpovídá specifikaci");
    // The interval applies to both directions at once: receipts 1 to 3 of the five, and the
    // expense of 5, make four vouchers.
    user.choose("Výběr", "Interval").fill("Od", "1").enter("3").click("tisk");
    EXPECT_EQ(user.paper.printouts.back().raw.count('\f'), 3);
    const QString text = user.paper.take();
    EXPECT_EQ(text.count("Příjmový doklad"), 3);
    EXPECT_EQ(text.count("Výdajový doklad"), 1);
    user.press(Qt::Key_Escape).finish();
}

// Zero in the list of numbers means an unused place, not document 0, even when the books hold a
// row with that number.
TEST_F(Receipts, AListLeftAtZeroReprintsNoRowZero)
{
    const Pokladna fifth = test::addCashDocument(books, 50);
    // Overwrites the number given on adding, so that the test can ask for 5 without adding four
    // documents before it.
    books.pokladna.edit(fifth, [](Pokladna& row) { row.cvupo = 5; });
    // Row 0 comes only with a cash book read from a file.
    const Pokladna read = test::addCashDocument(books, 10);
    books.pokladna.edit(read, [](Pokladna& row) { row.cvupo = 0; });
    // Sets the desk for every choice, so each case below states only its numbers, and returns the
    // numbers found in the order of printing.
    const auto rows = [&](ReprintChoice choice) {
        choice.desk = "P1";
        std::vector<qint64> found;
        for (const Pokladna& row : documentsToReprint(books, choice))
            found.push_back(row.cvupo);
        return found;
    };
    EXPECT_THAT(rows({.numbers = {5, 0, 0}}), testing::ElementsAre(5));
    // A list of nothing but zeros finds no document at all, rather than row 0 or the whole desk.
    EXPECT_THAT(rows({}), testing::IsEmpty());
    EXPECT_THAT(rows({.byInterval = true, .from = 5, .to = 5}), testing::ElementsAre(5));
}

// Receipts and expenses take their form from separate settings of the station, and a layout file
// in its folder takes the place of the built-in one.
TEST_F(Receipts, AreReprintedInTheFormOfTheirDirection)
{
    addTaxReceipt();
    test::addCashDocument(books, -5);
    station.cftpd = 2;
    station.cftvd = 3;
    // Number 1 fits both the receipt and the expense, so one click makes two printouts, which the
    // two printed() calls below take in turn.
    startReprint().fill("Čísla dokladů", "1").click("tisk");
    EXPECT_THAT(user.printed(), AllOf(HasText("Příjmový pokladní doklad č. 1"), HasText("20 % | 2 000,00 | 400,00"),
                                      HasText("34320 | 400,00"), HasText("Kopie")));
    EXPECT_THAT(user.printed(), AllOf(HasText("Výdajový"), HasText("Odložené účtování"), Not(HasText("Kopie"))));

    // Written while the form is open, after the first printing, so the layout has to be looked up
    // at each print. The ":2" asks for two decimals: the amount -5 comes out as 5,00, without its
    // sign.
    formats::writeBytes(station.path("POKLD5.yaml"), "body: ['Vlastni {castka:2}']");
    EXPECT_THAT(user.choose("Pohyby", "Výdaje").click("tisk").printed(), HasText("Vlastni 5,00"));
    user.press(Qt::Key_Escape).finish();
}

// Guards the page breaks of long vouchers: no row may be lost or repeated where one page ends and
// the next begins.
TEST_F(Receipts, OfManyRowsNameThemselvesAndTheirPageAtTheFootOfEachAndListEachRowOnce)
{
    // The amount matches the 80 rows of 100 each that every receipt below gets.
    const Pokladna row = test::addCashDocument(books, 8000, {.nazpo = "Veselý"});
    // Takes the row type from what the given function returns, so one helper builds lists of all
    // three kinds. Counting from 1 gives each row its own number, 880001 to 880080, by which it is
    // found in the PDF.
    const auto many = [&](auto line) {
        std::vector<std::remove_cvref_t<decltype(line(0))>> lines;
        for (int each = 1; each <= 80; ++each)
            lines.push_back(line(each));
        return lines;
    };
    const Receipt receipts[] = {
        {row, ReceiptForm::A4WithCopy,
         many([](int each) { return Doklph{.cisfa = 880000 + each, .ad1fa = "Penzion", .uhrada = 100}; })},
        {row, ReceiptForm::A4WithCopy,
         many([](int each) { return Doklps{.scastv = 100, .snaz = "Nafta", .scisd = 880000 + each}; })},
        {row, ReceiptForm::A5, many([](int each) {
             return Doklpr{.dpor = each,
                           .caspop = 100,
                           .cispo = 880000 + each,
                           .nazpo = "Prodej",
                           .konto = "60200",
                           .dal = 100,
                           .prvni = true};
         })},
    };
    const test::TempFolder folder;
    // Must be set before printing; the printouts then land in the folder as 1.pdf, 2.pdf and
    // 3.pdf, in the order of the receipts.
    user.paper.pdfFolder = folder.path();
    for (const Receipt& receipt : receipts)
        printReceipt(books, receipt, Printing::AtOnce);
    user.paper.take();

    for (const char* file : {"1.pdf", "2.pdf", "3.pdf"}) {
        const QString path = folder / file;
        const int count =
            test::runProgram("pdfinfo", {path}).section("Pages:", 1).section('\n', 0, 0).trimmed().toInt();
        // A failed or unreadable pdfinfo gives 0 and stops the test here, as does a voucher that
        // fits on one page and would prove nothing about breaks.
        ASSERT_GE(count, 2) << qPrintable(path);
        QString all;
        for (int page = 1; page <= count; ++page) {
            const QString text = test::runProgram(
                "pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
            // The line break after the page count keeps "1 / 2" from matching "1 / 20".
            const QRegularExpression foot(
                QString("Pokladní doklad P1 č. 1( - 0)? +Strana %1 / %2\n").arg(page).arg(count));
            EXPECT_TRUE(text.contains(foot)) << qPrintable(path + "\n" + text);
            all += text;
        }
        // Counted over all pages together, with spaces around the number so that it matches only
        // as a whole word; the forms with a copy must list it once too.
        for (int each = 1; each <= 80; ++each)
            EXPECT_EQ(all.count(QRegularExpression(QString(" %1 ").arg(880000 + each))), 1) << each << qPrintable(path);
        EXPECT_TRUE(all.contains("8 000,00")) << qPrintable(path);
    }
}

} // namespace
} // namespace obrix::cash
