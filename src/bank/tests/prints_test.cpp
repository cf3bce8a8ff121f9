/*
 * Checks what the bank prints and selects: the statement book, the daily turnovers, the list of
 * postings and the check of postings against items. Tests prepare items, sometimes posted through
 * addPosted(), and then either call the rule functions directly or run a command and compare its
 * printed text. Several rewrite stored rows afterwards to imitate older postings, items from
 * statement files or damaged journals, since the normal helpers would not produce them. Accounts
 * in crowns and in euros are mixed to show that the two totals stay apart.
 */
#include "bank/rules/accounts.h"
#include "bank/rules/daily_turnovers.h"
#include "bank/rules/statement_book.h"
#include "bank/tests/fixture.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/posting_check.h"

#include <QFileInfo>

namespace obrix::bank {

namespace {

using namespace test;
using namespace posting;
using testing::ElementsAre;

struct Prints : BankTest {
    // Adds an item and posts its whole amount to a single counter account, under the lock of book
    // B. The row is read again at the end, so the caller gets the item as posting left it.
    Platby addPosted(const Decimal& amount, int counterAccount, const Platby& item = {})
    {
        const Payment payment = Payment::of(addBankItem(books, amount, item));
        postPayment(books, payment, prePostPayment(books, payment, amount, Allocation{counterAccount}), payment.period,
                    zamkni_hkf(books, "B"));
        return books.platby.read(payment.recno);
    }
};

TEST_F(Prints, EachConditionNarrowsTheSelection)
{
    addEuroAccount();
    // The three items differ in account, period, statement, amount and text, so that a condition
    // can be told by the symbols 1, 2 and 3 it lets through.
    addBankItem(books, 150, {.banpl = "E2", .cvupl = 1001, .cispl = 1, .adrpl = "Nájem"});
    addBankItem(books, -150, {.obdpl = Period(201202), .cvupl = 2001, .cispl = 2, .uctpl = "19-123/0100"});
    addBankItem(books, 300, {.cvupl = 3999, .cispl = 3});

    const struct {
        StatementConditions conditions;
        const char* text;
        std::vector<qint64> symbols;
    } cases[] = {
        {{}, "", {2, 3, 1}},
        {{.period = {true, Period(201203), Period(201203)}, .account = {true, "B1"}}, "OBDOBĺ=2012/03 & BANK=B1", {3}},
        {{.statement = {true, 2, 3}}, "2<=VÝPIS<=3", {2, 3}},
        {{.date = {true, QDate(2012, 2, 1), QDate(2012, 2, 1)}}, "DATUM=01.02.2012", {2}},
        {{.amount = {true, 100, 200}}, "100,00<=ČÁSTKA<=200,00", {1}},
        {{.symbol = {true, 3, 0}}, "VARS=3,00", {3}},
        {{.text = {true, "NÁJ"}}, "TEXT-NÁJ", {1}},
        {{.text = {false, "NÁJ"}, .counterAccount = {true, "123"}}, "ÚČET-123", {2}},
    };
    for (const auto& each : cases) {
        std::vector<qint64> symbols;
        for (const Platby& item : selectItems(books, each.conditions))
            symbols.push_back(item.cispl);
        EXPECT_EQ(symbols, each.symbols) << each.text;
        EXPECT_EQ(conditionText(each.conditions), each.text);
    }
}

TEST_F(Prints, TurnoversStartFromAllEarlierMovements)
{
    books.uctyb.edit(account(), [](Uctyb& row) { row.poc_rok = 1000; });
    addBankItem(books, -40, {.cvupl = 2001});
    addBankItem(books, 500, {.obdpl = Period(201202), .cvupl = 1001});
    // An item of the previous year is already contained in the year's opening, so it must not be
    // added once more.
    addBankItem(books, 7, {.obdpl = Period(201112), .cvupl = 9001});

    const auto days =
        dailyTurnovers(books, {.statement = {true, 9, 9}, .date = {true, QDate(2012, 3, 1), QDate(2012, 3, 31)}});
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].pocatek, 1500);
    EXPECT_EQ(days[0].cm_konec, 1460);
}

TEST_F(Prints, TurnoversOfAForeignAccountCountACrownItemInCrownsOnly)
{
    books.uctyb.edit(addEuroAccount(), [](Uctyb& row) { row.poc_rok = 2500, row.poc_rokm = 100; });
    addBankItem(books, 250, {.banpl = "E2", .cvupl = 1001, .casplm = 10, .kurspl = 25});
    // A fee in crowns, its amount mirrored into the currency field as crown items have it; the recount of the
    // balance leaves it out of the balance in euros.
    books.platby.edit(addBankItem(books, -50, {.banpl = "E2", .cvupl = 1002, .casplm = 0}), [](Platby& item) {
        item.cizmpl = false;
        item.menapl = "Kč";
        item.casplm = item.zbyplm = -50;
    });

    const auto days = dailyTurnovers(books, {});
    ASSERT_EQ(days.size(), 1u);
    // In crowns 2 500 + 250 - 50 = 2 700. In euros the fee is skipped although its currency field
    // holds -50, giving 100 + 10 = 110.
    EXPECT_EQ(std::tuple(days[0].prijem, days[0].vydej, days[0].konec), std::tuple(250, 50, 2700));
    EXPECT_EQ(std::tuple(days[0].cm_prijem, days[0].cm_vydej, days[0].cm_konec), std::tuple(10, 0, 110));
    // The print and the recount of the account work out the balance separately and must agree on
    // it.
    EXPECT_EQ(days[0].cm_konec, recountBalance(books, account("E2"), zamkni_hkf(books, "B")).zustmuc);
}

TEST_F(Prints, ItemsOfOneKeyKeepTheirOwnLines)
{
    addEuroAccount();
    addBankItem(books, 24800, {.banpl = "E2", .adrpl = "Vklad", .casplm = 1000, .kurspl = 24.8_d});
    // Both posted items share account, period and number, so only their own ids can tell which
    // posting belongs to which.
    addPosted(450, 66300, {.banpl = "E2", .cvupl = 999, .adrpl = "První"});
    addPosted(150, 64800, {.banpl = "E2", .cvupl = 999, .adrpl = "Druhý"});
    books.platby.where(Platby::Cvupl == 999).edit([](Platby& item) { item.casplm = 0; });

    // Account codes may be typed in lower case. B1 has no items, so nothing is printed, while the
    // same form finds those of E2.
    run("t0bank").tick("Bank. učet").fill("Označení účtu", "b1").click("tisk").ok("Žádný doklad neodpovídá");
    const QString postings = user.fill("Označení účtu", "e2").click("Zaúčtování").click("tisk").printed();
    EXPECT_THAT(postings, HasText("Vklad | 24 800,00 | 24 800,00\n"));
    EXPECT_THAT(postings, HasText("První | 450,00 | 66300 | 450,00\n"));
    EXPECT_THAT(postings, HasText("Druhý | 150,00 | 64800 | 150,00\n"));
    EXPECT_THAT(user.click("V cizích měnách").click("tisk").printed(), HasText("24,800 | 1 EUR | 24 800,00"));

    const QString file = station.path("vypisy.xls");
    user.click("export").pick(file).ok("Uloženo do souboru");
    EXPECT_GT(QFileInfo(file).size(), 0);

    // Choosing the daily turnovers switches the amount condition off again, since a balance could
    // not be built from a part of the movements.
    user.tick("Částka").click("Přehled denních obratů");
    EXPECT_EQ(user.value("Částka"), "NE");
    // The receipts are 24 800 + 450 + 150 = 25 400 crowns, but 1 000 euros only, because the two
    // posted items had their euro amount set to 0.
    EXPECT_THAT(user.click("tisk").printed(), HasText("25 400,00 | 0,00 | 1 000,00 | 0,00 | 1 000,00"));
    user.click("konec").finish();
    EXPECT_TRUE(postingMismatches(books, Book::Bank).empty());
}

TEST_F(Prints, ThePostingListHasTheLinesOfTheChosenItemsAlone)
{
    const Platby rent = addPosted(450, 66300, {.cvupl = 1001});
    const Platby fee = addPosted(150, 64800, {.cvupl = 1002});
    // A posting outside the chosen items, which must not appear in the list.
    addPosted(90, 51800, {.cvupl = 1003});
    // An older posting knows its item by the key alone.
    books.hlaknif.where(Hlaknif::Did == fee.id).edit([](Hlaknif& line) { line.did = ""; });

    const Dataset rows = bank::postingRows(books, {rent, fee});
    QStringList accounts;
    for (int row = 0; row < rows.size(); ++row)
        accounts << rows.at(row, u"xrecn").toString() + u':' + rows.at(row, u"xucet").toString();
    EXPECT_EQ(accounts.join(u','), QString("%1:66300,%2:64800").arg(rent.recno).arg(fee.recno));
}

TEST_F(Prints, ThePostingCheckListsTheAccountsInCzechOrder)
{
    // Lines without items, so that every account shows up as a mismatch. The codes are given out
    // of order on purpose: in Czech, Č follows C and CH is a letter of its own after H.
    for (const char* account : {"KB", "ČS", "CH", "D1", "CS"})
        books.hlaknif.append({.obdobi = Period(201203),
                              .ucet = 22100,
                              .md = 10,
                              .dtyp = "BP",
                              .ddruh = account,
                              .dobdobi = Period(201203),
                              .dintcis = 1001});
    QStringList accounts;
    for (const PostingMismatch& row : postingMismatches(books, Book::Bank))
        accounts << row.druh;
    EXPECT_EQ(accounts.join(u','), "CS,ČS,D1,CH,KB");
}

TEST_F(Prints, TheBookInCurrenciesShowsCrownItemsInCrowns)
{
    addBankItem(books, 100, {.adrpl = "Ručně"});
    // A statement file leaves the currency fields of a crown item empty.
    books.platby.edit(addBankItem(books, 200, {.adrpl = "Ze souboru"}), [](Platby& item) {
        item.menapl.clear();
        item.kurspl = item.casplm = item.zbyplm = 0;
    });
    addBankItem(books, -50, {.adrpl = "Ručně"});

    const QString printed = run("t0bank").click("V cizích měnách").click("tisk").printed();
    user.press(Qt::Key_Escape).finish();
    // A blank currency counts as crowns, so the account is not split in two and its heading is
    // printed once.
    EXPECT_EQ(printed.count("Běžný účet"), 1) << printed.toStdString();
    EXPECT_THAT(printed, HasText("Ze souboru | 200,00 | 200,00 | 1,000 | 1 Kč | 200,00\n"));
    EXPECT_THAT(printed, HasText("Celkem za účet B1 (Kč) | 300,00 | 50,00 | 250,00 | 250,00\n"));
}

TEST_F(Prints, TheBookInCurrenciesTotalsEachCurrencyOfAnAccountOnce)
{
    addEuroAccount();
    addBankItem(books, 2500, {.banpl = "E2", .adrpl = "První", .casplm = 100, .kurspl = 25});
    // A fee that a statement file gave in crowns only, between two items in euros.
    books.platby.edit(addBankItem(books, -50, {.banpl = "E2", .adrpl = "Poplatek"}), [](Platby& item) {
        item.cizmpl = false;
        item.menapl.clear();
        item.kurspl = item.casplm = item.zbyplm = 0;
    });
    addBankItem(books, 5000, {.banpl = "E2", .adrpl = "Druhý", .casplm = 200, .kurspl = 25});

    const QString printed = run("t0bank").click("V cizích měnách").click("tisk").printed();
    user.press(Qt::Key_Escape).finish();
    // One total for euros and one for crowns: the fee in the middle must not close the euro group
    // early. The euros add up to 100 + 200 = 300, worth 2 500 + 5 000 = 7 500 crowns.
    EXPECT_EQ(printed.count("Celkem za účet E2"), 2) << printed.toStdString();
    EXPECT_THAT(printed, HasText("Celkem za účet E2 (EUR) | 300,00 | 300,00 | 7 500,00\n"));
    EXPECT_THAT(printed, HasText("Celkem za účet E2 (Kč) | 50,00 | -50,00 | -50,00\n"));
}

TEST_F(Prints, TheCheckListsMissingAndStrayLines)
{
    const Platby sound = addPosted(100, 64800), broken = addPosted(500, 64800);
    // Without its id the posting of the sound item is still matched by the key, so it must not be
    // reported.
    books.hlaknif.where(Hlaknif::Did == sound.id).edit([](Hlaknif& line) { line.did.clear(); });
    // Removing the bank side leaves an item of 500 with nothing on 22100; the line appended next
    // is the reverse case, a posting of 30 with no document.
    books.hlaknif.where(Hlaknif::Did == broken.id && Hlaknif::Ucet == 22100).remove();
    books.hlaknif.append(
        {.ucet = 22100, .dal = 30, .dtyp = "UC", .styp = "FO", .sdruh = "OF", .sobdobi = Period(201201), .sintcis = 4});

    run("kontrb").no("Provést kontrolu zaúčtování banky ?").finish();
    const QString printed = run("kontrb").yes("Provést").printed();
    user.finish();
    EXPECT_THAT(printed,
                HasText("2012/01 | OF | FO | 4 | 22100 | 0,00 | 0,00 | -30,00 | 0,00 | 30,00 | zápis bez dokladu\n"
                        "2012/03 | B1 | BP | 1002 | 22100 | 500,00 | 0,00 | 0,00 | 0,00 | 500,00\nCelkem"));
}

} // namespace

} // namespace obrix::bank
