#include "posting/rules/settlement.h"
#include "saldo/commands.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QFile>

namespace obrix::saldo {

namespace {

using namespace test;
using test::HasText;
using testing::AllOf;
using testing::Not;

/// Issued, received and advance invoices, one paid in March after it was stored in February, one settled now that was
/// carried into the year open.
struct Balances : FormTest {
    Balances()
    {
        useUsualSetting(books);
        books.anucty.append({.aucet = 31110, .anazev = "Odběratelé - zahraniční"});
        paidInMarch = addInvoice(
            books,
            {.obdfa = Period(201202), .sbofa = 1, .casfa = 1000, .ad1fa = "Alfa", .zucfa = true, .anufa = 31110});
        pay(paidInMarch, 400, Period(201203));
        addInvoice(books, {.obdfa = Period(201201), .sbofa = 2, .smefa = "D", .casfa = 500, .ad1fa = "Beta"});
        addInvoice(books, {.obdfa = Period(201202),
                           .sbofa = 3,
                           .casfa = 300,
                           .zalohova = true,
                           .ad1fa = "Gama",
                           .zucfa = true,
                           .strfa = 5});
        addInvoice(books, {.obdfa = Period(201203), .sbofa = 4, .casfa = 200, .ad1fa = "Delta", .zucfa = true});
        addInvoice(books, {.obdfa = Period(201111),
                           .sbofa = 5,
                           .casfa = 700,
                           .zbyfa = 0,
                           .zrufa = true,
                           .ad1fa = "Epsilon",
                           .zucfa = true,
                           .zbyfar = 700});
    }

    void pay(const Faktury& invoice, const Decimal& amount, Period period)
    {
        Plafa row{.zobd = period, .zplatba = "B", .zcasfa = amount};
        posting::describe(row, invoice);
        books.plafa.append(row);
        books.faktury.edit(invoice, [&](Faktury& now) { posting::lowerRemainder(now, amount, {}); });
    }

    QString print(const QString& kind)
    {
        return user.choose("Zadejte způsob tisku zůstatků:", kind).click("tisk").printed();
    }

    Faktury paidInMarch;
};

TEST_F(Balances, SumsAndListsTheRemaindersNowAtAPeriodEndAndAtTheYearStart)
{
    user.run(addCommands, "zustfa");
    EXPECT_THAT(print("Souhrny podle druhů"),
                AllOf(HasText("Aktuální stav"), HasText("NE | O | OF | Odběratelské faktury | 01.03.2012 | 2 | 800,00"),
                      HasText("ANO | O | OF | Odběratelské faktury | 01.02.2012 | 1 | 300,00"),
                      HasText("Celkem | 4 | 1 600,00")));
    EXPECT_THAT(print("Souhrny podle druhů a účtů"),
                AllOf(HasText("OF | Odběratelské faktury | 31110 | Odběratelé - zahraniční | 01.02.2012 | 1 | 600,00"),
                      HasText("NE | O | OF | Odběratelské faktury | 31100 | Odběratelé | 01.03.2012 | 1 | 200,00")));
    // Not posted is "N"; the advance stands apart under the same account.
    EXPECT_THAT(print("Položkově podle účtů"),
                AllOf(HasText("Účet N32100\n2012/01 | DF-2 | Beta"), HasText("Účet  31110\n2012/02 | OF-1 | Alfa"),
                      HasText("Celkem  31100 | 300,00"), Not(HasText("Epsilon"))));
    EXPECT_THAT(print("Položkově podle účtů a středisek"), HasText("Účet  31100/  5\n2012/02 | OF-3 | Gama"));

    // At the end of February the March payment is undone and the March invoice is not yet there.
    user.tick("Stav na konci období:").fill("Konec období", "2012/02");
    EXPECT_THAT(print("Položkově podle účtů"), AllOf(HasText("Stav ke konci období: 2012/02"),
                                                     HasText("OF-1 | Alfa | 01.02.2012 | 15.02.2012 | "
                                                             "1 000,00 | 1 000,00"),
                                                     Not(HasText("Delta")), HasText("Celkem | 1 800,00")));
    // Without advances and received invoices.
    user.choose("Výběr faktur:", "Jen odběratelské").tick("Včetně zálohových", false);
    EXPECT_THAT(print("Souhrny podle druhů"), AllOf(Not(HasText("Dodavatelské")), HasText("Celkem | 1 | 1 000,00")));

    // The start of the year clears the end of a period, and takes what was carried in though settled now.
    user.choose("Výběr faktur:", "Všechny faktury").tick("Počátek roku");
    EXPECT_EQ(user.value("Stav na konci období:"), "NE");
    EXPECT_THAT(print("Položkově podle účtů"),
                AllOf(HasText("Stav k počátku období 2012/01"), HasText("OF-5 | Epsilon"), HasText("Celkem | 700,00"),
                      Not(HasText("Alfa"))));
    user.click("konec").finish();
}

TEST_F(Balances, PrintsNothingBeforeTheFirstInvoiceAndExportsEveryField)
{
    const QString file = station.path("zustatky.xls");
    user.run(addCommands, "zustfa").tick("Stav na konci období:").fill("Konec období", "2011/10").click("tisk");
    EXPECT_TRUE(user.paper.take().isEmpty());
    user.tick("Stav na konci období:", false).choose("Zadejte způsob tisku zůstatků:", "Položkově podle účtů");
    user.click("export").pick(file).ok("Uloženo do souboru");
    user.click("konec").finish();
    EXPECT_TRUE(QFile::exists(file));

    books.faktury.all().remove();
    user.run(addCommands, "zustfa").ok("Soubor faktur neobsahuje data.").finish();
}

TEST_F(Balances, BrowsesThePairingLogAndPrintsOnlyUnderACondition)
{
    addInvoice(books, {.sbofa = 7, .casfa = 90, .ad1fa = "Zeta"});
    pay(books.faktury.find(Faktury::Sbofa == 7).value(), 90, Period(201203));
    user.run(addCommands, "plafa");
    const GridUser grid(user);
    EXPECT_EQ(grid.count(), 2);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.cell(0, "FA_název"), "Alfa");
    user.click("tisk");
    EXPECT_THAT(user.takeNotices(), testing::ElementsAre("Nejprve zadejte podmínku"));
    EXPECT_TRUE(user.paper.take().isEmpty());
    // F3 in a column finds by its value.
    grid.click(1, "Sb.č.");
    user.press(Qt::Key_F3).enter("1").tick("Od začátku").click("Hledej");
    EXPECT_EQ(grid.currentRow(), 0);

    user.click("filtr").choose("Pole 1", "Sb.č.faktury").fill("Hodnota 1", "9").click("O K");
    EXPECT_EQ(grid.count(), 0);
    user.click("tisk");
    EXPECT_TRUE(user.paper.take().isEmpty());
    user.click("filtr").fill("Hodnota 1", "7").click("O K");
    EXPECT_EQ(grid.count(), 1);
    EXPECT_THAT(user.click("tisk").printed(), AllOf(HasText("O OF-7"), Not(HasText("OF-1 "))));
    user.click("konec").finish();
}

} // namespace

} // namespace obrix::saldo
