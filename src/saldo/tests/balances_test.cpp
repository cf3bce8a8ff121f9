/*
 * Checks the balance reports, their export to a workbook, the browser of the pairing log and the
 * list of open invoices in foreign currency. Two fixtures fill the books with a few invoices, each
 * there to be taken or left out by some choice of the form, and the tests then look for names and
 * totals in the printed text. The expected sums follow from the amounts in the fixtures, so a
 * change there reaches many expectations.
 */
#include "posting/rules/settlement.h"
#include "saldo/commands.h"
#include "saldo/rules/balances.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/books/sample_year.h"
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
        // Of 1000, 400 is paid in March, so 600 is open now but 1000 at the end of February.
        paidInMarch = addInvoice(
            books,
            {.obdfa = Period(201202), .sbofa = 1, .casfa = 1000, .ad1fa = "Alfa", .zucfa = true, .anufa = 31110});
        pay(paidInMarch, 400, Period(201203));
        // Without `zucfa` this is the invoice that the lists by account mark with "N".
        addInvoice(books, {.obdfa = Period(201201), .sbofa = 2, .smefa = "D", .casfa = 500, .ad1fa = "Beta"});
        addInvoice(books, {.obdfa = Period(201202),
                           .sbofa = 3,
                           .casfa = 300,
                           .zalohova = true,
                           .ad1fa = "Gama",
                           .zucfa = true,
                           .strfa = 5});
        addInvoice(books, {.obdfa = Period(201203), .sbofa = 4, .casfa = 200, .ad1fa = "Delta", .zucfa = true});
        // Settled now, but `zbyfar` keeps the 700 that were open when the year began; the report
        // for the start of the year reads that amount and not `zbyfa`.
        addInvoice(books, {.obdfa = Period(201111),
                           .sbofa = 5,
                           .casfa = 700,
                           .zbyfa = 0,
                           .zrufa = true,
                           .ad1fa = "Epsilon",
                           .zucfa = true,
                           .zbyfar = 700});
    }

    // Writes the row of the pairing log and lowers the remainder, without journal lines. The two
    // belong together: a balance at a past period end is today's remainder plus what the log shows
    // as paid later.
    void pay(const Faktury& invoice, const Decimal& amount, Period period)
    {
        Plafa row{.zobd = period, .zplatba = "B", .zcasfa = amount};
        posting::describe(row, invoice);
        books.plafa.append(row);
        books.faktury.edit(invoice, [&](Faktury& now) { posting::lowerRemainder(now, amount, {}); });
    }

    // Expects the balances form to be open and leaves it open, so choices made before one print
    // still hold for the next.
    QString print(const QString& kind)
    {
        return user.choose("Zadejte způsob tisku zůstatků:", kind).click("tisk").printed();
    }

    Faktury paidInMarch;
};

TEST_F(Balances, SummariesListTheTypesInCzechOrder)
{
    // In Czech order Č follows C, and CH is a letter of its own after H, hence its place behind
    // DF. OF is not added here but comes from the fixture's invoices.
    for (const char* type : {"KF", "ČF", "CH", "DF", "CF"})
        addInvoice(books, {.obdfa = Period(201203), .drufa = type, .casfa = 10});
    const auto balances = saldoBalances(books, {.sides = 3, .advances = false});
    ASSERT_TRUE(balances);
    QStringList types;
    for (int row = 0; row < balances->rows.size(); ++row)
        types << balances->rows.at(row, u"DRUFA").toString();
    EXPECT_EQ(types.join(u','), "CF,ČF,DF,CH,KF,OF");
}

TEST_F(Balances, SumsAndListsTheRemaindersNowAtAPeriodEndAndAtTheYearStart)
{
    user.run(addCommands, "zustfa");
    // The OF line adds 600 of Alfa and 200 of Delta and shows the later of their dates. The
    // advance of 300 has its own line, and with it the receivables come to 1100.
    EXPECT_THAT(print("Souhrny podle druhů"),
                AllOf(HasText("Aktuální stav"), HasText("NE | O | OF | Odběratelské faktury | 01.03.2012 | 2 | 800,00"),
                      HasText("ANO | O | OF | Odběratelské faktury | 01.02.2012 | 1 | 300,00"),
                      // What customers owe and what the firm owes are totalled apart, never added together.
                      HasText("Celkem pohledávky | 3 | 1 100,00"), HasText("Celkem závazky | 1 | 500,00"),
                      Not(HasText("Celkem | 4"))));
    // By account the 800 splits again: 600 on 31110 and 200 on 31100.
    EXPECT_THAT(print("Souhrny podle druhů a účtů"),
                AllOf(HasText("OF | Odběratelské faktury | 31110 | Odběratelé - zahraniční | 01.02.2012 | 1 | 600,00"),
                      HasText("NE | O | OF | Odběratelské faktury | 31100 | Odběratelé | 01.03.2012 | 1 | 200,00")));
    // Not posted is "N"; the advance stands apart under the same account.
    EXPECT_THAT(print("Položkově podle účtů"),
                AllOf(HasText("Účet N32100\n2012/01 | DF-2 | Beta"), HasText("Účet  31110\n2012/02 | OF-1 | Alfa"),
                      HasText("Celkem  31100 | 300,00"), Not(HasText("Epsilon"))));
    // The advance is the invoice with centre 5, which the heading shows behind the account.
    EXPECT_THAT(print("Položkově podle účtů a středisek"), HasText("Účet  31100/  5\n2012/02 | OF-3 | Gama"));

    // At the end of February the March payment is undone and the March invoice is not yet there.
    user.tick("Stav na konci období:").fill("Konec období", "2012/02");
    // 600 open now plus the 400 paid in March gives 1000 for Alfa; with the advance of 300 the
    // receivables are 1300.
    EXPECT_THAT(print("Položkově podle účtů"), AllOf(HasText("Stav ke konci období: 2012/02"),
                                                     HasText("OF-1 | Alfa | 01.02.2012 | 15.02.2012 | "
                                                             "1 000,00 | 1 000,00"),
                                                     Not(HasText("Delta")), HasText("Celkem pohledávky | 1 300,00"),
                                                     HasText("Celkem závazky | 500,00")));
    // Without advances and received invoices.
    user.choose("Výběr faktur:", "Jen odběratelské").tick("Včetně zálohových", false);
    // Still at the end of February, so the single invoice left is Alfa with its 1000.
    EXPECT_THAT(print("Souhrny podle druhů"),
                AllOf(Not(HasText("Dodavatelské")), HasText("Celkem pohledávky | 1 | 1 000,00"),
                      Not(HasText("Celkem závazky"))));

    // The start of the year clears the end of a period, and takes what was carried in though settled now.
    user.choose("Výběr faktur:", "Všechny faktury").tick("Počátek roku");
    // The two states exclude each other, so ticking the start of the year must have unticked the
    // period end.
    EXPECT_EQ(user.value("Stav na konci období:"), "NE");
    // The 700 is Epsilon alone. The invoices stored in 2012 were not carried in, not even Beta of
    // 2012/01.
    EXPECT_THAT(print("Položkově podle účtů"),
                AllOf(HasText("Stav k počátku období 2012/01"), HasText("OF-5 | Epsilon"),
                      HasText("Celkem pohledávky | 700,00"), Not(HasText("Alfa"))));
    user.click("konec").finish();
}

TEST_F(Balances, PrintsNothingBeforeTheFirstInvoiceAndExportsEveryField)
{
    const QString file = station.path("zustatky.xls");
    // The earliest invoice is of 2011/11, so at the end of 2011/10 there is nothing to print and
    // no sheet may come out.
    user.run(addCommands, "zustfa").tick("Stav na konci období:").fill("Konec období", "2011/10").click("tisk");
    EXPECT_TRUE(user.paper.take().isEmpty());
    user.tick("Stav na konci období:", false).choose("Zadejte způsob tisku zůstatků:", "Položkově podle účtů");
    user.click("export").pick(file).ok("Uloženo do souboru");
    user.click("konec").finish();
    const QStringList read = rowsOfWorkbook(file);
    // The heading and the four invoices open now; Epsilon is settled.
    ASSERT_EQ(read.size(), 5);
    EXPECT_TRUE(read[0].startsWith("OBDFA|SBOFA|DRUFA|SMEFA|PRIFA|DATFA|CASFA")) << qPrintable(read[0]);
    EXPECT_TRUE(read[0].endsWith("ZALOHOVA|KONTO|RECN"));
    EXPECT_TRUE(read.join('\n').contains("|Alfa|")) << qPrintable(read.join('\n'));

    // A saldo account goes out as the lists show it, with its leading zero.
    books.faktury.where(Faktury::Sbofa == 2).edit([](Faktury& invoice) { invoice.anufa = 4110; });
    // The account 4110 is stored as a number, while the workbook must show it with five digits as
    // "04110".
    user.run(addCommands, "zustfa").choose("Zadejte způsob tisku zůstatků:", "Souhrny podle druhů a účtů");
    user.click("export").pick(station.path("ucty.xls")).ok("Uloženo do souboru");
    user.click("konec").finish();
    EXPECT_THAT(rowsOfWorkbook(station.path("ucty.xls")).join('\n').toStdString(), testing::HasSubstr("|04110|"));

    books.faktury.all().remove();
    // With no invoices at all the command gives its message and ends without any form to close.
    user.run(addCommands, "zustfa").ok("Soubor faktur neobsahuje data.").finish();
}

TEST_F(Balances, BrowsesThePairingLogAndPrintsOnlyUnderACondition)
{
    addInvoice(books, {.sbofa = 7, .casfa = 90, .ad1fa = "Zeta"});
    // The invoice is looked up again because pay() needs the stored record. Its row is the second
    // in the log, after the fixture's payment for Alfa.
    pay(books.faktury.find(Faktury::Sbofa == 7).value(), 90, Period(201203));
    user.run(addCommands, "plafa");
    const GridUser grid(user);
    EXPECT_EQ(grid.count(), 2);
    // The browser opens on the last row, so the search further down has to start from the
    // beginning to reach row 0.
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.cell(0, "FA_název"), "Alfa");
    // Without a filter the whole log would be printed; the command refuses and no paper comes out.
    user.click("tisk");
    EXPECT_THAT(user.takeNotices(), testing::ElementsAre("Nejprve zadejte podmínku"));
    EXPECT_TRUE(user.paper.take().isEmpty());
    // F3 in a column finds by its value.
    grid.click(1, "Sb.č.");
    user.press(Qt::Key_F3).enter("1").tick("Od začátku").click("Hledej");
    EXPECT_EQ(grid.currentRow(), 0);

    // No row has the number 9. A condition is now set, so printing is allowed, but an empty
    // selection prints nothing.
    user.click("filtr").choose("Pole 1", "Sb.č.faktury").fill("Hodnota 1", "9").click("O K");
    EXPECT_EQ(grid.count(), 0);
    user.click("tisk");
    EXPECT_TRUE(user.paper.take().isEmpty());
    user.click("filtr").fill("Hodnota 1", "7").click("O K");
    EXPECT_EQ(grid.count(), 1);
    // The blank in "OF-1 " keeps the check from also hitting numbers that merely begin with 1.
    EXPECT_THAT(user.click("tisk").printed(), AllOf(HasText("O OF-7"), Not(HasText("OF-1 "))));
    user.click("konec").finish();
}

// Invoices in EUR at 24.8 with differing types, plus several that the list must leave out, each
// for one reason. The names given to those say which rule failed if they turn up in print.
struct ForeignOpenItems : FormTest {
    ForeignOpenItems()
    {
        useUsualSetting(books);
        // Sets what the invoices have in common; each call gives amounts that agree with the rate,
        // as 1000 EUR makes 24800 CZK.
        const auto add = [&](Faktury invoice) {
            invoice.cizmfa = true;
            invoice.menafa = "EUR";
            invoice.kursfa = 24.8_d;
            invoice.zucfa = true;
            addInvoice(books, invoice);
        };
        // Half paid: 500 EUR are left, which is 12400 CZK.
        add({.obdfa = Period(201202),
             .sbofa = 15,
             .drufa = "01",
             .casfa = 24800,
             .zbyfa = 12400,
             .ad1fa = "Alfa",
             .anufa = 31110,
             .casmfa = 1000,
             .zbyfam = 500});
        add({.obdfa = Period(201202),
             .sbofa = 16,
             .drufa = "05",
             .casfa = 2480,
             .zbyfa = 2480,
             .ad1fa = "Beta",
             .casmfa = 100,
             .zbyfam = 100});
        add({.obdfa = Period(201202),
             .sbofa = 17,
             .drufa = "10",
             .casfa = 248,
             .zbyfa = 248,
             .ad1fa = "Gama",
             .casmfa = 10,
             .zbyfam = 10});
        add({.obdfa = Period(201202),
             .sbofa = 18,
             .drufa = "01",
             .smefa = "D",
             .casfa = 496,
             .zbyfa = 496,
             .ad1fa = "Delta",
             .casmfa = 20,
             .zbyfam = 20});
        // Left out: nothing open in CZK, settled, in CZK, of another period.
        add({.obdfa = Period(201202),
             .sbofa = 19,
             .casfa = 248,
             .zbyfa = 248,
             .ad1fa = "NoCzk",
             .casmfa = 10,
             .zbyfam = 10});
        // The 10 EUR stay open and the invoice unsettled, so a remainder of 0 in CZK is the one
        // reason to leave it out.
        books.faktury.where(Faktury::Sbofa == 19).edit([](Faktury& row) { row.zbyfa = 0; });
        add({.obdfa = Period(201202),
             .sbofa = 20,
             .casfa = 248,
             .zbyfa = 248,
             .zrufa = true,
             .ad1fa = "Settled",
             .casmfa = 10,
             .zbyfam = 10});
        addInvoice(books, {.obdfa = Period(201202), .sbofa = 21, .casfa = 300, .ad1fa = "Koruny"});
        add({.obdfa = Period(201203), .sbofa = 22, .casfa = 248, .ad1fa = "March", .casmfa = 10});
    }

    // Runs the command anew, with both ends of the period set to 2012/02, and leaves the form
    // open; the caller has to finish it before the next call.
    QString print(const QString& types = {}, const QString& side = "Vše")
    {
        user.run(addCommands, "t0faktz").choose("Výběr faktur", side).fill("Období (RRRR/MM):", "2012/02");
        return user.enter("2012/02").fill("Výčet druhů faktur:", types).click("tisk").printed();
    }
};

TEST_F(ForeignOpenItems, ListsTheOpenCurrencyInvoicesOfTheChosenTypesAndPeriods)
{
    const QString all = print();
    // The receivables are 12400 + 2480 + 248 = 15128; the 496 of Delta, a received invoice, is
    // totalled apart.
    EXPECT_THAT(all, AllOf(HasText("Účet  31110/  0"),
                           HasText("EUR | 1 000,00 | 500,00 | 24,800 | 24 800,00 | "
                                   "12 400,00"),
                           HasText("Beta"), HasText("Gama"), HasText("Delta"), Not(HasText("NoCzk")),
                           Not(HasText("Settled")), Not(HasText("Koruny")), Not(HasText("March")),
                           HasText("Celkem pohledávky | 15 128,00"), HasText("Celkem závazky | 496,00")));
    user.finish();
    // A substring test: codes written together also take the type between them.
    EXPECT_THAT(print("01,05", "Odběratelé"),
                AllOf(HasText("Alfa"), HasText("Beta"), Not(HasText("Gama")), Not(HasText("Delta"))));
    user.finish();
    // "0105" holds "01", "10" and "05", so Gama of type 10 is listed too; the comma in "01,05"
    // prevents that. Delta is back because both sides are chosen again.
    EXPECT_THAT(print("0105"), AllOf(HasText("Gama"), HasText("Delta")));
    user.finish();
    EXPECT_THAT(print({}, "Dodavatelé"), AllOf(HasText("Delta"), Not(HasText("Alfa"))));
    user.finish();
}

// A type of one letter is stored with a blank after it, so the list "OF" does not take the type "O".
TEST_F(ForeignOpenItems, FindsATypeAsItsTwoStoredCharacters)
{
    books.faktury.where(Faktury::Sbofa == 16).edit([](Faktury& row) { row.drufa = "O"; });
    // The list of types and the numbers expected. "O" is sought as "O" and a blank: "OF" does not
    // hold that, while in "10 O" and "XO" the end of the list counts as the blank. The invoices of
    // type 01 appear in none of the cases.
    const std::pair<const char*, const char*> cases[] = {{"OF", ""}, {"10 O", "16 17"}, {"XO", "16"}};
    for (const auto& [types, numbers] : cases) {
        const Dataset rows =
            foreignOpenItems(books, {.periods = {true, Period(201202), Period(201202)}, .types = types});
        QStringList listed;
        for (int row = 0; row < rows.size(); ++row)
            listed << rows.at(row, u"sbofa").toString();
        EXPECT_EQ(listed.join(' '), QString(numbers)) << types;
    }
}

} // namespace

} // namespace obrix::saldo
