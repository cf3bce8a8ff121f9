#include "cash/rules/line_posting.h"
#include "cash/rules/text_receipt.h"
#include "cash/tests/entry_fixture.h"
#include "framework/formats/files.h"

namespace obrix::cash {
namespace {

using test::HasText;
using testing::AllOf;
using testing::Not;

class Receipts : public EntryTest {
public:
    Pokladna addTaxReceipt()
    {
        const Pokladna row = test::addCashDocument(books, 2400,
                                                   {.typpo = "D",
                                                    .cfmpo = 15,
                                                    .nazpo = "Novák",
                                                    .naz2po = "Prodej",
                                                    .dddpo = "B6",
                                                    .caspo2 = 2000,
                                                    .danpo2 = 400,
                                                    .cispo = 77});
        postLine(books, row, {60200}, posting::zamkni_hkf(books, "P"));
        return row;
    }

    test::User& startReprint() { return user.run(addCommands, "t0podokl").fill("Pokladna", "p1"); }
};

TEST_F(Receipts, AsTextShowTheTaxAndThePostings)
{
    configure([](Dod& company) {
        company.duli = "Dlouhá 5";
        company.dobe = "Brno";
        company.ddic = "CZ12345678";
    });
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

TEST_F(Receipts, AsTextKeepTheirWidthAndLength)
{
    const QString longText(30, u'x');
    for (const auto& [kind, length] : {std::pair{"F", 16}, {"U", 24}, {"D", 27}, {"R", 23}}) {
        const Pokladna row =
            test::addCashDocument(books, -9494494.49_d, {.typpo = kind, .nazpo = longText, .naz2po = longText});
        const QStringList lines = r0pokld(books, receiptOf(books, row)).split("\r\n", Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), length) << kind;
        EXPECT_EQ(lines.filter("Odložené účtování").size(), row.typpo != "F") << kind;
        for (const QString& line : lines)
            EXPECT_EQ(line.size(), 72) << line;
    }
}

TEST_F(Receipts, AreReprintedAsTextThreeToAPage)
{
    for (const int amount : {10, 20, 30, 40, 50, -5})
        test::addCashDocument(books, amount);
    test::addCashDocument(books, -6, {.obdpo = Period(201112)});
    startReprint().click("tisk").ok("Žádný doklad neodpovídá specifikaci");
    user.choose("Výběr", "Interval").fill("Od", "1").enter("3").click("tisk");
    EXPECT_EQ(user.paper.printouts.back().raw.count('\f'), 3);
    const QString text = user.paper.take();
    EXPECT_EQ(text.count("Příjmový doklad"), 3);
    EXPECT_EQ(text.count("Výdajový doklad"), 1);
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Receipts, AreReprintedInTheFormOfTheirDirection)
{
    addTaxReceipt();
    test::addCashDocument(books, -5);
    station.cftpd = 2;
    station.cftvd = 3;
    startReprint().fill("Čísla dokladů", "1").click("tisk");
    EXPECT_THAT(user.printed(), AllOf(HasText("Příjmový pokladní doklad č. 1"), HasText("20 % | 2 000,00 | 400,00"),
                                      HasText("34320 | 400,00"), HasText("Kopie")));
    EXPECT_THAT(user.printed(), AllOf(HasText("Výdajový"), HasText("Odložené účtování"), Not(HasText("Kopie"))));

    formats::writeBytes(station.path("POKLD5.yaml"), "body: ['Vlastni {castka:2}']");
    EXPECT_THAT(user.choose("Pohyby", "Výdaje").click("tisk").printed(), HasText("Vlastni 5,00"));
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::cash
