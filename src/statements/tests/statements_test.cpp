/*
 * Checks the income statement, balance sheet and cash flow at three depths: through the dialogs
 * and their printouts, by calling the rules directly, and on small hand-made row maps. Most tests
 * share a fixture that posts a sample year, so the expected figures are those postings plus
 * whatever the test adds. Helpers pick one row out of a printed page or a result by its text.
 * Tests of the previous year's column first create a second set of books in its own folder and
 * point the company at it.
 */
#include "statements/rules/statements.h"

#include "statements/commands.h"
#include "statements/rules/layout_reset.h"
#include "support/books/sample_year.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <random>

namespace obrix::statements {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using enum StatementLayout;

class Statements : public test::FormTest {
public:
    Statements() { test::postSampleYear(*this); }

    test::User& run(const QString& command) { return user.run(addCommands, command); }

    // Non-breaking spaces become plain ones, so that amounts can be written below as "42 400,00".
    QStringList printed() { return user.click("tisk").printed().replace(QChar::Nbsp, ' ').split('\n'); }

    /// The amounts of the last printed row with that text.
    static QString amountsOf(const QStringList& page, const QString& text)
    {
        // The text must end its cell. From "Výkony | 4 | 42 400,00" the first cut leaves "4 | 42
        // 400,00" and the second drops the row number. The placeholder for a missing row makes the
        // comparison fail instead of calling last() on an empty list.
        const QStringList rows = page.filter(text + " | ");
        return rows.isEmpty() ? "(no row)" : rows.last().section(text + " | ", 1).section(" | ", 1);
    }

    /// Last year's books, with sales in February and September that the year-closing document takes back.
    void addPreviousYear()
    {
        Books previous(zq, addFolder("2011"));
        previous.dod.edit([](Dod& year) {
            year.dobdu1 = Period(201101);
            year.dobdu2 = Period(201112);
        });
        // The opening puts 500 on an asset and 500 on its adjustment, which net to 0, so last
        // year's total assets come from the sales alone.
        test::postToLedger(previous, Period(201100), 2200, 8200, 500, 0);
        test::postToLedger(previous, Period(201102), 31100, 60200, 8000);
        test::postToLedger(previous, Period(201109), 31100, 60200, 5000);
        // The closing takes back 8000 + 5000. Were it counted, last year's sales would come out as
        // 0 instead of 13 000.
        test::postToLedger(previous, Period(201112), 60200, 31100, 13000, 99999);
        // The period given here equals the one stored in the older books; when the two differ, the
        // column is not found.
        configure([](Dod& company) {
            company.dcknihas = "2011";
            company.dobds1 = Period(201101);
            company.dobds2 = Period(201112);
        });
    }

    void reset(Statement statement, StatementLayout target, StatementLayout model = Full)
    {
        // The layout is opened exclusively, as resetLayout rewrites its rows, and it stays open
        // until that call is done.
        auto layout = openCompanyLayout(books, statement, target, Access::Exclusive);
        resetLayout(books, layout, {statement, target, model});
    }

    StatementConditions conditions(StatementLayout layout)
    {
        StatementConditions chosen(books);
        chosen.predv = layout;
        return chosen;
    }

    // Takes the first row whose name begins with the text, so a shortened name will do. The row is
    // returned as a copy, which lets callers pass a temporary result.
    static StatementRow rowOf(const StatementResult& result, const QString& text)
    {
        const auto found =
            std::ranges::find_if(result.rows, [&](const StatementRow& row) { return row.nazev.startsWith(text); });
        // With no match the index equals the size and at() throws, so a wrong name ends the test
        // with an error.
        return result.rows.at(found - result.rows.begin());
    }

    const QString result = "Výsledek hospodaření za účetní období (+/-)";
};

TEST_F(Statements, IncomeStatementInBothFormsAndThreeUnits)
{
    // The comma makes sure that the dialog is open before the print button is clicked.
    const QStringList full = (run("vysled"), printed());
    EXPECT_EQ(amountsOf(full, "Výkony"), "42 400,00");
    EXPECT_EQ(amountsOf(full, "Služby"), "10 400,00");
    EXPECT_EQ(amountsOf(full, "Odpisy dlouhodobého nehmotného a hmotného majetku"), "2 500,00");
    EXPECT_EQ(amountsOf(full, result), "29 500,00");
    EXPECT_EQ(full.filter("ke dni 31.03.2012").size(), 1);
    EXPECT_EQ(full.filter("Strana 2 / 2").size(), 1);

    user.click("Ve zkrác. rozsahu").click("V tisících");
    const QStringList abridged = printed();
    EXPECT_EQ(amountsOf(abridged, "Výkony"), "42,40");
    EXPECT_EQ(amountsOf(abridged, result), "29,50");

    // In rounded thousands the print button first opens a grid in which the figures can be
    // changed.
    user.click("Tis. - zaokr.").click("tisk");
    const test::GridUser grid(user);
    // The three cells read 42, 10 and 3, from 42 400, 10 400 and 2 500. The result is summed from
    // the rounded rows, 42 - 10 - 3 = 29, whereas rounding 29 500 itself would give 30.
    EXPECT_EQ(grid.cell(3, "Sledované") + grid.cell(4, "Sledované") + grid.cell(8, "Sledované"), "42103");
    EXPECT_EQ(grid.cell(39, "Sledované"), "29");
    // A figure typed over is printed as typed, and the result is not summed again: it stays 29.
    grid.fill(3, "Sledované", "1043");
    const QStringList adjusted = printed();
    EXPECT_EQ(amountsOf(adjusted, "Výkony"), "1 043");
    EXPECT_EQ(amountsOf(adjusted, result), "29");
    user.click("konec").click("V korunách").fill("Středisko:", "199").fill("Zakázka:", "AB*").tick("Anglicky");
    const QStringList english = printed();
    EXPECT_EQ(amountsOf(english, "Profit or loss for the period (+/-)"), "19 600,00");
    EXPECT_EQ(english.filter("In Short Form").size(), 1);
    user.click("konec").finish();
}

TEST_F(Statements, PreviousYearIsReadWithoutItsClosing)
{
    addPreviousYear();
    const QString database = startFolder / "2011/obrix.db";
    // The file is compared byte for byte at the end, because reading last year's books must not
    // write to them.
    const QByteArray before = test::readFile(database);
    // This year's statement ends in March, so the same months of last year hold the February sales
    // of 8000 but not the 5000 of September.
    run("vysled").click("Ve zkrác. rozsahu").click("Za stejné období");
    EXPECT_EQ(amountsOf(printed(), "Výkony"), "42 400,00 | 8 000,00");
    // The whole year gives 8000 + 5000 = 13 000, without the closing document.
    user.click("Ke konci roku").click("export").pick(startFolder / "v.xls").ok("Uloženo do souboru");
    EXPECT_THAT(test::rowsOfWorkbook(startFolder / "v.xls"),
                IsSupersetOf({"OZN|NAZEV|PORADI|SLEDOVANE|STARY", "II.|Výkony|4|42400|13000"}));
    user.click("konec").finish();

    run("rozvah").click("Ke konci měsíce");
    EXPECT_EQ(amountsOf(printed(), "AKTIVA CELKEM"), "220 880,00 | 22 500,00 | 198 380,00 | 8 000,00");
    user.click("Ke konci roku").click("Tis. - zaokr.").click("tisk");
    EXPECT_EQ(amountsOf(printed(), "PASIVA CELKEM").section(" | ", 1), "13");
    user.click("konec").click("konec").finish();
    EXPECT_EQ(test::readFile(database), before);
}

// The heads above the rows are in the rows' language: English rows stand under no Czech head.
TEST_F(Statements, TheBalanceSheetsHeadsFollowItsLanguage)
{
    // English heads come either from the tick or from language 2. With language 1 the expected
    // heads are partly Czech and partly German.
    for (const auto& [language, english, assets, amounts, liabilities] :
         {std::tuple{0, false, "Označení | AKTIVA | Řád.", "Brutto | Korekce | Netto", "PASIVA"},
          {0, true, "Designation | ASSETS | Row", "Gross | Adjustment | Net", "EQUITY AND LIABILITIES"},
          {2, false, "Designation | ASSETS | Row", "Gross | Adjustment | Net", "EQUITY AND LIABILITIES"},
          {1, false, "Označení | AKTIVA | Zeile", "Brutto | Korrektur | Netto", "PASSIVA"}}) {
        station.txjazyk = language;
        run("rozvah");
        if (english)
            user.tick("Anglicky");
        const QStringList page = printed();
        EXPECT_FALSE(page.filter(assets).isEmpty()) << language << english;
        // The heads of the amounts must be a whole printed line, while the other heads are looked
        // for inside longer lines.
        EXPECT_THAT(page, Contains(amounts)) << language << english;
        EXPECT_FALSE(page.filter(" | " + QString(liabilities) + " | ").isEmpty()) << page.join('\n').toStdString();
        user.click("konec").finish();
    }
}

TEST_F(Statements, PreviousYearThatCannotBeReadIsReported)
{
    addPreviousYear();
    // Rebuilds last year's ledger with the same records but without one field. It starts from the
    // fields the table has at that moment, so a second call adds to the first.
    const auto dropField = [&](const QString& name) {
        Fields fields = station.store.table({startFolder / "2011"}, "KNIHA").fields();
        fields.erase(fields.begin() + indexOf(fields, name));
        const auto rows = station.store.table({startFolder / "2011"}, "KNIHA").recordNumbers();
        station.store.rebuild(startFolder / "2011", "KNIHA", fields, rows);
    };
    // Without ZAK last year cannot be limited to a job: this year shows the 12 400 of "CD*", last
    // year its full 13 000.
    dropField("ZAK");
    run("vysled").click("Ve zkrác. rozsahu").click("Ke konci roku").fill("Zakázka:", "CD*");
    EXPECT_EQ(amountsOf(printed(), "Výkony"), "12 400,00 | 13 000,00");

    // Without DAL there is nothing to sum the credits from, so the column is given up with a
    // message and the rest is still printed.
    dropField("DAL");
    user.click("tisk").ok("Nenašel jsem data minulého roku");
    EXPECT_EQ(amountsOf(user.printed().replace(QChar::Nbsp, ' ').split('\n'), "Výkony"), "12 400,00");
    // The statement went without the column, and so does the next one, without asking for it again.
    EXPECT_EQ(user.value("Údaje z min.roku:"), "Žádné");
    EXPECT_EQ(amountsOf(printed(), "Výkony"), "12 400,00");

    // A missing folder stops the statement with a message, and looking for the books must not
    // create that folder.
    configure([](Dod& company) { company.dcknihas = "nikde"; });
    user.click("Ke konci roku").click("tisk").ok("KNIHA").click("konec").finish();
    EXPECT_FALSE(QFile::exists(startFolder / "nikde"));
}

TEST_F(Statements, PreviousYearOfAnOlderYearOrOfAnotherFirmIsNotFound)
{
    // A path left at an older year, or at another firm's books, would give an empty or a foreign column.
    addPreviousYear();
    Books previous(zq, startFolder / "2011");
    previous.dod.edit([](Dod& year) {
        year.dobdu1 = Period(201001);
        year.dobdu2 = Period(201012);
    });
    run("vysled").click("Ve zkrác. rozsahu").click("Ke konci roku");
    // The column is chosen anew at each call, because a failed attempt sets the choice back to
    // none.
    const auto withoutPreviousYear = [&] {
        user.click("Ke konci roku").click("tisk").ok("Nenašel jsem data minulého roku");
        return amountsOf(user.printed().replace(QChar::Nbsp, ' ').split('\n'), "Výkony");
    };
    EXPECT_EQ(withoutPreviousYear(), "42 400,00");
    configure([](Dod& company) { company.dico = 12345678; });
    // The right period is restored at the same time, so the differing dico is the one reason left
    // for not finding the column.
    previous.dod.edit([](Dod& year) {
        year.dobdu1 = Period(201101);
        year.dobdu2 = Period(201112);
        year.dico = 87654321;
        year.dna1 = "Jiná firma a.s.";
    });
    EXPECT_EQ(withoutPreviousYear(), "42 400,00");
    previous.dod.edit([](Dod& year) { year.dico = 12345678; });
    EXPECT_EQ(amountsOf((user.click("Ke konci roku"), printed()), "Výkony"), "42 400,00 | 13 000,00");
    user.click("konec").finish();
}

/// A company whose years run from July to June: last year's folder holds sales of 700 in August, 200 in February and
/// 100 in June, and its year-closing document; this year's sales of 30, 20 and 10 come in August, February and April.
class FiscalYear : public test::FormTest {
public:
    FiscalYear()
    {
        Books previous(zq, addFolder("2011-12"));
        previous.dod.edit([](Dod& year) {
            year.dobdu1 = Period(201107);
            year.dobdu2 = Period(201206);
        });
        test::postToLedger(previous, Period(201100), 21100, 41100, 5000, 0);
        for (const auto& [month, amount] : {std::pair(201108, 700), {201202, 200}, {201206, 100}})
            test::postToLedger(previous, Period(month), 31100, 60200, amount);
        // The closing stands in period 13, after June, and takes back 700 + 200 + 100.
        test::postToLedger(previous, Period(201213), 60200, 71000, 1000, 99999);
        configure([](Dod& company) { test::setYearFromJuly(company, "2011-12"); });
        test::postToLedger(books, Period(201200), 21100, 41100, 5000, 0);
        test::postToLedger(books, Period(201208), 31100, 60200, 30);
        // The August sale is paid in September. This moves 30 between two asset accounts: total
        // assets stay the same, but the cash flow sees the money.
        test::postToLedger(books, Period(201209), 21100, 31100, 30);
        test::postToLedger(books, Period(201302), 31100, 60200, 20);
        test::postToLedger(books, Period(201304), 31100, 60200, 10);
    }
};

TEST_F(FiscalYear, FromJulyToJuneComparesWithTheWholeLastYearOrItsSameMonths)
{
    StatementConditions chosen(books);
    // The default range ends in February, so the April sale of 10 must not appear in the figures
    // below.
    EXPECT_EQ(std::pair(chosen.qqood, chosen.qqodo), std::pair(Period(201207), Period(201302)));
    chosen.predv = StatementLayout::Abridged;
    const struct {
        PreviousYear column;
        Decimal sales, lastSales;
        QString incomeCaption;
        Decimal assets, lastAssets;
        QString sheetCaption;
    } cases[] = {{PreviousYear::WholeYear, 50, 1000, "V min.období", 5050, 6000, "V min.období"},
                 {PreviousYear::SameMonths, 50, 900, "2011/07 - 2012/02", 5050, 5900, "Ke konci obd. 2012/02"}};
    // This year's sales are 30 + 20 = 50. Last year's are 1000 for the whole year, or 700 + 200 =
    // 900 for July to February. The opening 5000 is added to each for the assets: 5050, 6000 and
    // 5900.
    for (const auto& expected : cases) {
        chosen._pmrv = expected.column;
        const StatementResult income = incomeStatement(books, chosen), sheet = balanceSheet(books, chosen);
        const StatementRow sales = Statements::rowOf(income, "Výkony"), assets = Statements::rowOf(sheet, "AKTIVA");
        EXPECT_EQ(std::tuple(sales.sledovane, sales.stary, income.textobd),
                  std::tuple(expected.sales, expected.lastSales, expected.incomeCaption));
        EXPECT_EQ(std::tuple(assets.netto, assets.stary, sheet.textobd),
                  std::tuple(expected.assets, expected.lastAssets, expected.sheetCaption));
        EXPECT_EQ(Statements::rowOf(sheet, "PASIVA").stary, expected.lastAssets);
    }

    // The cash of February starts from the opening and what came in since July.
    chosen.qqood = Period(201302);
    // Cash at the start is 5000 + 30 = 5030. The February sale of 20 is profit but still unpaid,
    // so cash at the end is 5030 as well. The indexes are one below the row numbers.
    const std::vector<StatementRow> flow = cashFlow(books, chosen).rows;
    EXPECT_EQ(std::tuple(flow.at(0).sledovane, flow.at(1).sledovane, flow.at(34).sledovane),
              std::tuple(Decimal(5030), Decimal(20), Decimal(5030)));
}

TEST_F(Statements, BalanceSheetTurnsAnOverpaidTaxIntoAReceivable)
{
    // Both forms must give the same totals. Equity is 150 000 + 29 500 = 179 500, and with
    // liabilities of 12 480 + 6 400 = 18 880 it matches the net assets of 198 380.
    for (const char* form : {"V plném rozsahu", "Ve zkrác. rozsahu"}) {
        run("rozvah").click(form);
        const QStringList page = printed();
        EXPECT_EQ(amountsOf(page, "AKTIVA CELKEM"), "220 880,00 | 22 500,00 | 198 380,00");
        EXPECT_EQ(amountsOf(page, "PASIVA CELKEM"), "198 380,00");
        EXPECT_EQ(amountsOf(page, "Vlastní kapitál"), "179 500,00");
        EXPECT_EQ(amountsOf(page, "Krátkodobé závazky"), "18 880,00");
        EXPECT_EQ(amountsOf(page, "Výsledek hospodaření běžného účetního období (+/-)"), "29 500,00");
        if (QString(form) == "V plném rozsahu") {
            EXPECT_EQ(amountsOf(page, "Základní kapitál"), "150 000,00");
            EXPECT_EQ(amountsOf(page, "Závazky z obchodních vztahů"), "12 480,00");
            EXPECT_EQ(amountsOf(page, "Stát - daňové závazky a dotace"), "6 400,00");
        }
        user.click("konec").finish();
    }

    // Paying 10 000 against a tax debt of 6 400 leaves 3 600 to get back, which moves from the
    // liabilities to the receivables. The total becomes 198 380 - 10 000 + 3 600 = 191 980.
    test::postToLedger(books, Period(201203), 34300, 22100, 10000);
    const StatementResult sheet = balanceSheet(books, conditions(Full));
    EXPECT_EQ(rowOf(sheet, "AKTIVA CELKEM").netto, 191980);
    EXPECT_EQ(rowOf(sheet, "PASIVA CELKEM").netto, 191980);
    EXPECT_EQ(rowOf(sheet, "Stát - daňové závazky").netto, 0);
    EXPECT_EQ(rowOf(sheet, "Stát - daňové pohledávky").netto, 3600);
}

TEST_F(Statements, PairingMarksSplitAnAccountBetweenTwoRows)
{
    // The account names a row for each side twice: rozv1 and rozv1a serve the company's layout,
    // r2r and r2ra the abridged form.
    books.anucty.append({.aucet = 39599, .rozv1 = 1, .rozv1a = 2, .zrozv1 = "M"});
    books.anucty.where(Anucty::Aucet == 39599).edit([](Anucty& account) {
        account.r2 = account.r2alt = true;
        std::tie(account.r2r, account.r2z, account.r2ra) = std::tuple(90, "M", 390);
    });
    // Balances are taken per pairing mark and across both tables. "A" gives 1200 - 200 = 1000 on
    // the debit side, "B" gives 300 on the credit side; without the marks one balance of 900 would
    // land in a single row.
    books.kniha.append({.obdobi = Period(201201), .ucet = 39599, .md = 1200, .sparzn = "A"});
    books.hlaknif.append({.obdobi = Period(201202), .ucet = 39599, .dal = 200, .sparzn = "A"});
    books.hlaknif.append({.obdobi = Period(201202), .ucet = 39599, .dal = 300, .sparzn = "B"});

    const StatementResult statutory = balanceSheet(books, conditions(Abridged));
    EXPECT_EQ(rowOf(statutory, "Dlouhodobé pohledávky").netto, 1000);
    EXPECT_EQ(rowOf(statutory, "Dlouhodobé závazky").netto, 300);
    const auto own = balanceSheet(books, conditions(CompanyA)).rows;
    // Asserted, not just expected, because the next line reads both rows by index.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(std::pair(own[0].netto, own[1].netto), std::pair(Decimal(1000), Decimal(300)));
}

TEST_F(Statements, RandomBalancedBooksGiveBalancedStatements)
{
    std::vector<int> accounts;
    for (const Anucty& account : books.anucty.where(Anucty::Aucet < 70000).rows())
        accounts.push_back(account.aucet);
    // The fixed seed makes a failure repeatable with the same build.
    std::mt19937 random(14);
    for (int round = 0; round < 6; ++round) {
        books.transaction([&] {
            std::ranges::shuffle(accounts, random);
            // Each account is debited once a round against a random one, with up to 999 999,99.
            // The same amount goes to both sides, so the books stay balanced whatever is drawn;
            // the rounds pile up on one another.
            for (const int account : accounts)
                test::postToLedger(books, Period(2012, static_cast<int>(random() % 3) + 1), account,
                                   accounts[random() % accounts.size()],
                                   Decimal::fromScaled(static_cast<qint64>(random() % 100'000'000), 2));
        });
        for (const StatementLayout form : {Full, Abridged}) {
            const StatementResult sheet = balanceSheet(books, conditions(form));
            EXPECT_EQ(rowOf(sheet, "AKTIVA CELKEM").netto, rowOf(sheet, "PASIVA CELKEM").netto);
            // The profit in the balance sheet and the result of the income statement are computed
            // by separate calls and must agree.
            EXPECT_EQ(rowOf(sheet, "Výsledek hospodaření běžného").netto,
                      rowOf(incomeStatement(books, conditions(form)), result).sledovane);
        }
        StatementConditions months = conditions(Full);
        // The first month runs through January, February and March in turn, so the cash flow also
        // starts from months with movements before them.
        months.qqood = Period(2012, round % 3 + 1);
        const auto flow = cashFlow(books, months).rows;
        // A figure other than 0 here shows that the zero difference below is not just that of an
        // empty statement.
        EXPECT_NE(flow.at(33).sledovane, 0);
        EXPECT_EQ(flow.at(35).sledovane, 0);
    }
}

TEST_F(Statements, ResetLayoutsGiveTheStatutoryFigures)
{
    // The models are crossed between the statements: A is full for income and abridged for the
    // balance sheet, B the reverse. Mixing up the two layouts or the two models would therefore
    // show.
    reset(Statement::Income, CompanyA);
    reset(Statement::Income, CompanyB, Abridged);
    reset(Statement::BalanceSheet, CompanyA, Abridged);
    reset(Statement::BalanceSheet, CompanyB);
    const auto figures = [&](auto compute, StatementLayout layout) {
        QStringList rows;
        for (const StatementRow& row : compute(books, conditions(layout)).rows)
            rows << row.nazev + row.brutto.toString(2) + ' ' + row.korekce.toString(2);
        return rows;
    };
    EXPECT_EQ(figures(incomeStatement, CompanyA), figures(incomeStatement, Full));
    EXPECT_EQ(figures(incomeStatement, CompanyB), figures(incomeStatement, Abridged));
    EXPECT_EQ(figures(balanceSheet, CompanyA), figures(balanceSheet, Abridged));
    EXPECT_EQ(figures(balanceSheet, CompanyB), figures(balanceSheet, Full));

    // The chart has no account 1377. The company's layout leaves it out and names it, padded to
    // five digits, but still prints.
    test::postToLedger(books, Period(201203), 1377, 22100, 5);
    books.dodn.edit([](Dodn& texts) { texts.dnapra = "Pro banku"; });
    run("rozvah").click("A-nastavená");
    EXPECT_FALSE(user.isEnabled("Vytisknou nastavení účtů"));
    EXPECT_TRUE(user.click("tisk").ok("V osnově není zařazen účet 01377").printed().contains("* Pro banku *"));
    user.click("konec").finish();
}

TEST_F(Statements, CashFlowOfTheStandardAndOfAResetLayout)
{
    reset(Statement::CashFlow, CompanyB);
    // An extra posting for both layouts to place: they must reach the same operating cash flow and
    // a zero check row.
    test::postToLedger(books, Period(201203), 55900, 9100, 100);
    run("cflow");
    for (const char* layout : {"Standardní", "B-nastavená"}) {
        user.click(layout);
        const QStringList page = printed();
        EXPECT_EQ(amountsOf(page, "Čistý peněžní tok z provozní činnosti"), "36 000,00") << layout;
        EXPECT_EQ(amountsOf(page, "Rozdíl (kontrola)"), "0,00") << layout;
    }
    user.click("Tis. - zaokr.").click("export").pick(startFolder / "c.xls").ok("Uloženo do souboru");
    EXPECT_THAT(test::rowsOfWorkbook(startFolder / "c.xls"),
                IsSupersetOf({"OZN|NAZEV|RADEK|SLEDOVANE", "R|Stav peněžních prostředků na konci období|35|86"}));

    // Row 36 now feeds row 34, from which the links lead back to 36. Such a circle has no sum, so
    // the statement is refused with a message.
    books.cflow2.where(Vykazy::Radek == 36).edit([](Vykazy& row) { row.s6 = 34; });
    user.click("tisk").ok("do kruhu").click("konec").finish();
}

TEST_F(Statements, AssignmentPrints)
{
    const auto assignment = [&](const QString& command) {
        const QStringList page = run(command).click("Vytisknou nastavení účtů").printed().split('\n');
        // The dialog is closed before returning, so that the next command starts from its own.
        user.click("konec").finish();
        return page;
    };
    EXPECT_TRUE(assignment("vysled").filter("60200 | ").at(0).endsWith(" | D"));
    EXPECT_TRUE(assignment("rozvah").filter("08200 | ").at(0).endsWith(" | D | KOR"));
    const QStringList flow = assignment("cflow");
    EXPECT_THAT(flow, Contains("Účty 500-579 a 600-679 | D | R +"));
    EXPECT_EQ(flow.filter("22100 | ").size(), 2);
    EXPECT_EQ(flow.filter("Rozdíl (kontrola)").size(), 1);
}

TEST_F(Statements, BudgetOrganisationGetsNone)
{
    // The refusal must come before anything is written: the export has its file name by then, yet
    // no file may appear.
    configure([](Dod& company) { company.drozpoc = true; });
    run("vysled").click("tisk").ok("Výsledovka není bohužel nastavena.").click("konec").finish();
    run("rozvah")
        .click("export")
        .pick(startFolder / "r.xls")
        .ok("Rozvaha není bohužel nastavena.")
        .click("konec")
        .finish();
    EXPECT_FALSE(QFile::exists(startFolder / "r.xls"));
}

TEST(RowSums, TheThreeWaysDifferWithinOneLevel)
{
    // 1 feeds 2, which feeds 3; 6 feeds 5, which is subtracted from 4.
    const Layout layout{{1, {.s1 = 2}}, {2, {.s1 = 3}}, {3, {}}, {4, {}}, {5, {.s1 = 4, .z1 = "-"}}, {6, {.s1 = 5}}};
    // The rows are built anew for each way of summing, as the sum changes them in place.
    const auto sums = [&](auto sum) {
        RowAmounts rows{{1, {.value = 7}}, {6, {.value = 9}}};
        sum(rows, layout);
        return std::vector{rows[3].value, rows[4].value};
    };
    // Within one level a link passes on what its row held beforehand: 2 gets the 7, but 3 gets the
    // empty amount of 2.
    EXPECT_THAT(sums(sumLevelByLevel), ElementsAre(0, 0));
    // In row order 1, 2, 3 carries the 7 to the end. Row 5 is passed on before 6 has filled it, so
    // 4 stays 0.
    EXPECT_THAT(sums(sumInRowOrder), ElementsAre(7, 0));
    // Along the chains 6 fills 5 first, and 5 is then subtracted from 4, which gives -9.
    EXPECT_THAT(sums(sumAlongChains), ElementsAre(7, -9));
}

TEST(RowSums, NegativeColumnsMoveApartAndOnlyOnce)
{
    RowAmounts rows{{1, {.value = 100, .correction = 300, .previous = 5}}, {2, {.value = 1, .previous = -8}}};
    // Row 1 nets to 100 - 300 = -200, so both amounts go over with the sign turned: 1 - 100 = -99
    // and 0 - 300 = -300. Row 2 then nets to 201 and nothing returns, although the two rows name
    // each other. The previous year is judged apart: the -8 of row 2 makes 5 + 8 = 13 in row 1.
    moveNegatives(rows, {{1, {.r0 = 2}}, {2, {.r0 = 1}}});
    EXPECT_THAT((std::vector{rows[1].value, rows[1].correction, rows[1].previous}), ElementsAre(0, 0, 13));
    EXPECT_THAT((std::vector{rows[2].value, rows[2].correction, rows[2].previous}), ElementsAre(-99, -300, 0));
}

} // namespace
} // namespace obrix::statements
