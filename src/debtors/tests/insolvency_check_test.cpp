/*
 * Checks that text copied from the insolvency register is split into proceedings and that their
 * company numbers lead to debtors with unsettled invoices. The parser is tested alone first. Then
 * the command insolv is run on text filled in or taken from the clipboard, and its messages and
 * printout are compared.
 */
#include "debtors/commands.h"
#include "debtors/rules/insolvency_check.h"
#include "debtors/tests/receivables_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace obrix::debtors::test {

namespace {

using testing::AllOf;
using testing::Not;

// The two proceedings end their lines differently, with CR LF and with LF alone. The first has a
// company number but no birth number, the second the reverse, and the second stops before the line
// Zahájeno.
const QString page = "Spisová značka: KSBR 39 INS 1234/2012\r\n"
                     "Jméno/název: Penzion Na Kopci\r\n"
                     "IČ: 61987654\r\n"
                     "Rodné číslo / datum narození:\r\n"
                     "Sídlo: Horní 3, Telč 588 56\r\n"
                     "Stav řízení: Oddlužení\r\n"
                     "Zahájeno:  12.06.2012 10:15\r\n"
                     "Spisová značka: MSPH 60 INS 777/2012\n"
                     "Jméno/název: Jan Novák\n"
                     "IČ:\n"
                     "Rodné číslo:              800101/1234 /01.01.1980\n"
                     "Bydliště: Dlouhá 5, Praha\n"
                     "Stav řízení: Konkurs\n";

TEST(RegisterPage, ReadsTheLinesByTheirPlaceAfterTheHead)
{
    // A value is known by its line's distance from the head and not by its label, so Sídlo and
    // Bydliště both give the address.
    const auto found = parseRegisterPage(page);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].spis_zn, "KSBR 39 INS 1234/2012");
    EXPECT_EQ(found[0].ico, "61987654");
    EXPECT_EQ(found[0].adresa, "Horní 3, Telč 588 56");
    EXPECT_EQ(found[0].stav, "Oddlužení");
    EXPECT_EQ(found[0].datum, "12.06.2012");
    EXPECT_EQ(found[1].rc, "800101/1234");
    EXPECT_EQ(found[1].dat_nar, "01.01.1980");
    EXPECT_EQ(found[1].adresa, "Dlouhá 5, Praha");
    EXPECT_TRUE(found[1].datum.isEmpty());

    // A head within the lines of another is taken as one of them; a head at the end still gives a proceeding.
    const auto shifted = parseRegisterPage("Spisová značka: A\nJméno/název: X\nSpisová značka: B\nx\nx\nx\nx\n"
                                           "Spisová značka: C");
    // A head takes seven lines, itself included: here A with X, the head of B and four x. The next
    // head read is therefore C.
    ASSERT_EQ(shifted.size(), 2u);
    EXPECT_EQ(shifted[1].spis_zn, "C");
    EXPECT_TRUE(shifted[1].jmeno.isEmpty());
    EXPECT_TRUE(parseRegisterPage("<html>nic</html>").empty());
    EXPECT_THROW(parseRegisterPage(QString(longestRegisterText + 1, 'x')), Refusal);
}

struct Insolvency : Receivables {
    Insolvency()
    {
        addDebts();
        // Partner 61987654 would be found by its number first; a company number with a prefix is no number.
        owes(0, 9, 100, QDate(2012, 3, 1), {.smefa = "D", .icofa = 61987654});
        // This one is settled. Neither it nor the one above may raise the sum of 4,200.00 by its
        // 100.00.
        owes(0, 10, 100, QDate(2012, 3, 1), {.zrufa = true, .icofa = 61987654});
    }
};

TEST_F(Insolvency, FindsTheDebtorsOfAPastedPage)
{
    user.run(addCommands, "insolv").fill("Text", page).click("Zpracovat");
    user.ok("Načteno: 2 vět.").ok("Nalezeno: 1 shodných IČ.");
    const QString printed = user.printed();
    EXPECT_THAT(printed,
                AllOf(HasText("KSBR 39 INS 1234/2012 | Penzion Na Kopci | 61987654 | Oddlužení | 2 | 4 200,00"),
                      HasText("Horní 3, Telč 588 56"), HasText("Jan Novák | 800101/1234 | Konkurs\n"),
                      HasText("Celkem | 2 | 4 200,00")));

    // The first two lines and a prefixed company number make one proceeding that matches no
    // debtor, although the digits are those of partner 104.
    user.fill("Text", page.split("\r\n").mid(0, 2).join("\n") + "\nIČ: CZ61987654").click("Zpracovat");
    user.ok("Načteno: 1 vět.").ok("Nic nenalezeno.");
    EXPECT_THAT(user.printed(), Not(HasText("4 200,00")));

    QGuiApplication::clipboard()->setText(page);
    user.click("Načíst").yes("Zpracovat soubor ?").ok("Načteno: 2 vět.").ok("Nalezeno: 1 shodných IČ.");
    EXPECT_THAT(user.printed(), HasText("4 200,00"));
    EXPECT_THAT(user.value("Text"), HasText("Bydliště: Dlouhá 5, Praha"));
    user.click("Konec").finish();
}

TEST_F(Insolvency, TotalsADebtorInSeveralProceedingsOnce)
{
    // The second debtor is found once by its company number and once by its partner number: the same invoices.
    const QString again = "Zahájeno:\n"
                          "Spisová značka: KSBR 39 INS 88/2013\nJméno/název: Penzion Na Kopci\nIČ: 061987654\n"
                          "x\nx\nx\nx\n"
                          "Spisová značka: KSBR 44 INS 5/2013\nJméno/název: Dřevostav Brno s.r.o.\nIČ: 25512345\n"
                          "x\nx\nx\nx\n"
                          "Spisová značka: KSBR 44 INS 6/2013\nJméno/název: Dřevostav Brno s.r.o.\nIČ: 101\n";
    // The page stops one line short of seven, and the leading Zahájeno: of the added text fills
    // the gap, or the next head would be swallowed. Four rows match, 061987654 among them despite
    // its zero. Adding up the rows would give 10 invoices and 41,001.00, but each debtor counted
    // once gives 5 and 20,500.50.
    user.run(addCommands, "insolv").fill("Text", page + again).click("Zpracovat");
    user.ok("Načteno: 5 vět.").ok("Nalezeno: 4 shodných IČ.");
    EXPECT_THAT(user.printed(), AllOf(HasText("KSBR 39 INS 88/2013 | Penzion Na Kopci | 061987654 | 2 | 4 200,00"),
                                      HasText("KSBR 44 INS 5/2013 | Dřevostav Brno s.r.o. | 25512345 | 3 | 16 300,50"),
                                      HasText("KSBR 44 INS 6/2013 | Dřevostav Brno s.r.o. | 101 | 3 | 16 300,50"),
                                      HasText("Celkem | 5 | 20 500,50")));
    user.click("Konec").finish();
}

} // namespace

} // namespace obrix::debtors::test
