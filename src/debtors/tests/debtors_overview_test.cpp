/*
 * Runs the overview of debtors through its window, opened by the command t0nepl, and through the
 * functions debtorInvoices, debtorSums and overviewExport. The window tests choose a layout or a
 * sorting and compare the printed text or the rows of an exported workbook. All share a fixture
 * with the same debts: three invoices of partner 101, together 16,300.50, and two of partner 104,
 * together 4,200.00. A test changes partners, invoices or company settings before it opens the
 * window or calls a function.
 */
#include "debtors/commands.h"
#include "debtors/rules/debtors_overview.h"
#include "debtors/tests/receivables_fixture.h"

namespace obrix::debtors::test {

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

struct Overview : Receivables {
    Overview() { addDebts(); }

    // The choices are made after the command has opened its window and before the export is
    // clicked. The counter gives each call its own workbook, neplatici1.xls and then
    // neplatici2.xls, so that two exports of one test do not meet in one file.
    QStringList exported(const std::function<void()>& choose)
    {
        const QString file = station.path(QString("neplatici%1.xls").arg(++files));
        user.run(addCommands, "t0nepl");
        choose();
        user.click("export").pick(file).ok("Uloženo do souboru");
        user.click("konec").finish();
        return rowsOfWorkbook(file);
    }

    int files = 0;
};

TEST_F(Overview, ListsTheDebtorsByNumberWithTheirTotals)
{
    const QStringList rows = exported([&] { user.choose("Sestava:", "Seznam").choose("Třídit podle:", "Čísel"); });
    EXPECT_THAT(rows, ElementsAre("K_UHRADE|POCET|PARTNER|ADRESA", "16300.5|3|101|Dřevostav Brno s.r.o",
                                  "4200|2|104|Penzion Na Kopci"));
}

TEST_F(Overview, ExportsTheSameInvoicesForTheOverviewAndTheOverdueColumn)
{
    // The layout is captured by copy, because the parameter is gone by the time exported calls the
    // returned function.
    const auto byIco = [&](const QString& layout) {
        return [&, layout] { user.choose("Sestava:", layout).choose("Třídit podle:", "IČO"); };
    };
    const QStringList overview = exported(byIco("Přehled"));
    ASSERT_EQ(overview.size(), 6);
    EXPECT_EQ(overview[0], "DRUH|SBCISLO|VARS|DAT_VYDANI|DAT_SPLAT|CASTKA|KUHRADE|ADRESA1|ADRESA2|PARTNER|ICO");
    EXPECT_THAT(overview[1].toStdString(), testing::StartsWith("OF|"));
    EXPECT_THAT(overview[1].toStdString(), testing::HasSubstr("|2012007|"));
    EXPECT_THAT(overview[5].toStdString(), testing::EndsWith("|104|61987654"));
    // Whole lists are compared, so the heading, the rows and their order must agree between the
    // two layouts.
    EXPECT_EQ(exported(byIco("Sloupec - po splatnosti")), overview);
}

// A company number goes as text, so that its leading zeros stay; an invoice without a known partner has none.
TEST_F(Overview, WritesCompanyNumbersWithTheirLeadingZeros)
{
    // The number 64581 has five digits and is written with eight, as 00064581.
    books.afm.edit(books.afm.find(Afm::Fcis == 104).value(), [](Afm& partner) { partner.fico = 64581; });
    // Number 300 has no record among the partners, so its name can come only from the invoice. Its
    // company number stays empty, which sorts first.
    owes(300, 2012050, 70, QDate(2012, 3, 1), {.ad1fa = "Bez karty"});
    const QStringList rows = exported([&] { user.choose("Sestava:", "Seznam").choose("Třídit podle:", "IČO"); });
    EXPECT_THAT(rows,
                ElementsAre("K_UHRADE|POCET|ICO|PARTNER|ADRESA", "70|1||300|Bez karty",
                            "4200|2|00064581|104|Penzion Na Kopci", "16300.5|3|25512345|101|Dřevostav Brno s.r.o"));
}

TEST_F(Overview, TakesEachDebtorsCentreFromThePartnerListWhenTheCompanySaysSo)
{
    // With dnep set, the centre comes from flin in the partner's record. Partner 101 gets 5 there,
    // and so its three invoices are listed.
    configure([](Dod& company) { company.dnep = true; });
    books.afm.edit(books.afm.find(Afm::Fcis == 101).value(), [](Afm& partner) { partner.flin = 5; });
    owes(300, 2012050, 70, QDate(2012, 3, 1), {.ad1fa = "Bez karty", .strfa = 5});
    const QStringList rows =
        exported([&] { user.choose("Sestava:", "Po střediscích").tick("Střediska:").fill("Střediska od", "5"); });
    QStringList centres;
    for (const QString& row : rows)
        centres << row.section('|', 0, 0) + '|' + row.section('|', 3, 3);
    // The invoice's own centre 5 gives way to that of its partner, who is not in the list.
    EXPECT_THAT(centres, ElementsAre("STREDISKO|VARS", "5|2012007", "5|2012011", "5|2012021"));
}

TEST_F(Overview, ByCentresEqualNamesGoByPartnerNumber)
{
    // This invoice bears the name of partner 104 but the number 50. It is added last, so only the
    // sorting by number can put it before the two of 104.
    owes(50, 2012060, 10, QDate(2012, 3, 5), {.ad1fa = "Penzion Na Kopci"});
    QStringList partners;
    for (const QString& row : exported([&] { user.choose("Sestava:", "Po střediscích"); }))
        partners << row.section('|', 10, 10);
    EXPECT_THAT(partners, ElementsAre("PARTNER", "101", "101", "101", "50", "104", "104"));
}

TEST_F(Overview, AppliesTheConditionsAndSaysSoWhenNothingIsLeft)
{
    // The sued invoice of 3,000.00 has to go, and so has the settled one added below. All the
    // debts make 20,500.50, and less 3,000.00 that is the 17,500.50 of the total line.
    books.faktury.edit(books.faktury.find(Faktury::Cisfa == 2012021).value(), [](Faktury& row) { row.u_soudu = true; });
    addInvoice(books, {.cisfa = 2012099, .casfa = 50, .zbyfa = 50, .zrufa = true, .ad1fa = "Settled"});
    // Ctrl+Return in a partner field opens the list of partners, and Escape must lead back to the
    // conditions. The tick is then taken off again, so that no range of partners limits what
    // follows.
    user.run(addCommands, "t0nepl").tick("Partneři:").click("Partneři do").press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(user.title(), "Adresář partnerů");
    user.press(Qt::Key_Escape).tick("Partneři:", false);
    user.tick("Bez soudně vymáhaných").tick("Variab. symbol:");
    user.fill("Variab. symbol od", "2012000").click("tisk");
    EXPECT_THAT(user.printed(), AllOf(HasText("VS: 2012000-9999999999 & NE u soudu"), HasText("2012011"),
                                      Not(HasText("2012021")), Not(HasText("Settled")), HasText("Celkem | 17 500,50")));
    EXPECT_FALSE(user.isEnabled("Jen pro IČO odběratele:"));
    // No debtor has the number 12345678, so a message stands in place of a printout and the window
    // stays open for the next try.
    user.choose("Třídit podle:", "IČO").tick("Jen pro IČO odběratele:").fill("IČO", "12345678").click("tisk");
    user.ok("Žádná faktura neodpovídá podmínce");
    EXPECT_TRUE(user.paper.take().isEmpty());
    user.fill("IČO", "61987654").click("tisk");
    EXPECT_THAT(user.printed(), AllOf(HasText("IČO 61987654"), Not(HasText("2012011"))));
    // The company number counts only in the overview; elsewhere its tick is cleared.
    user.choose("Sestava:", "Sloupec - po splatnosti");
    EXPECT_FALSE(user.isEnabled("Jen pro IČO odběratele:"));
    user.click("tisk");
    EXPECT_THAT(user.printed(), HasText("2012011"));
    user.click("konec").finish();
}

TEST_F(Overview, PrintsACompanyNumberWithItsLeadingZeros)
{
    // Seven digits are stored and seven typed, while the condition, the group's heading and its
    // total all show eight.
    books.afm.edit(books.afm.find(Afm::Fcis == 104).value(), [](Afm& partner) { partner.fico = 1987654; });
    user.run(addCommands, "t0nepl").choose("Třídit podle:", "IČO").tick("Jen pro IČO odběratele:");
    user.fill("IČO", "1987654").click("tisk");
    EXPECT_THAT(user.printed(),
                AllOf(HasText("IČO=01987654"), HasText("IČO 01987654"), HasText("Celkem IČO 01987654")));
    user.tick("Jen pro IČO odběratele:", false).choose("Sestava:", "Seznam").click("tisk");
    EXPECT_THAT(user.printed(), AllOf(HasText("01987654"), HasText("25512345")));
    user.click("konec").finish();

    // So does the spreadsheet, both of the invoices and of the sums.
    OverviewConditions chosen = OverviewConditions::initial(books);
    chosen.sort = 3;
    for (const int layout : {1, 3}) {
        chosen.layout = layout;
        const Dataset sheet = overviewExport(books, debtorInvoices(books, chosen), chosen);
        QStringList companies;
        for (int row = 0; row < sheet.size(); ++row)
            companies << sheet.at(row, u"ico").toString();
        EXPECT_TRUE(companies.contains("01987654")) << companies.join(' ').toStdString();
    }
}

TEST_F(Overview, ADebtorWithoutACompanyNumberIsHeadedByItsNumberAmongThePartners)
{
    // A company number of 0 counts as none. The group then goes under the partner's number, and no
    // heading with an empty IČO may appear.
    books.afm.edit(books.afm.find(Afm::Fcis == 104).value(), [](Afm& partner) { partner.fico = 0; });
    user.run(addCommands, "t0nepl").choose("Třídit podle:", "IČO").click("tisk");
    EXPECT_THAT(user.printed(), AllOf(HasText("IČO 25512345, odběratel 101"), HasText("Celkem IČO 25512345"),
                                      HasText("\nOdběratel 104 Penzion Na Kopci\n"), HasText("Celkem odběratel 104 |"),
                                      Not(HasText("IČO ,"))));
    user.click("konec").finish();
}

TEST_F(Overview, CountsTheDaysOverdueUpToTheDayBeforeTheCutOff)
{
    // 2012007 is paid 2,500.00 of 12,500.00; 2012011 was issued on 01.01.2012, 60 days before it fell due.
    books.faktury.edit(books.faktury.find(Faktury::Cisfa == 2012007).value(), [](Faktury& row) { row.zbyfa = 10000; });
    books.faktury.edit(books.faktury.find(Faktury::Cisfa == 2012011).value(),
                       [](Faktury& row) { row.prifa = QDate(2012, 1, 1); });
    OverviewConditions chosen = OverviewConditions::initial(books);
    chosen.overdueBefore = QDate(2012, 3, 20);
    chosen.layout = 4;
    chosen.sort = 2;
    QStringList columns;
    // The columns are the invoice number, the days from issue to due date, the amount paid, the
    // overdue amount and the days overdue.
    for (const DebtorInvoice& row : debtorInvoices(books, chosen))
        columns << QString("%1 %2 %3 %4 %5")
                       .arg(row.invoice.cisfa)
                       .arg(row.dny_spl)
                       .arg(row.zaplaceno.toString(), row.kc_po.toString())
                       .arg(row.dny_po);
    // Due 15.02.2012, 20.03.2012 less 15.02.2012 is 14 days of a leap February and 20 of March; due on the cut-off
    // day itself is not overdue.
    EXPECT_THAT(columns, ElementsAre("2012007 14 2500,00 10000,00 34", "2012011 60 0,00 800,50 19",
                                     "2012021 14 0,00 0 0", "2012030 14 0,00 0 0", "2012031 14 0,00 0 0"));

    chosen.layout = 3;
    QStringList debtors;
    // Partner 101 owes 10,000.00, 800.50 and 3,000.00, thus 13,800.50 on three invoices. The last
    // is not overdue, which leaves 10,800.50 on two.
    for (const DebtorSum& debtor : debtorSums(books, debtorInvoices(books, chosen), chosen))
        debtors << QString("%1 %2 %3 %4 %5")
                       .arg(debtor.cfmfa)
                       .arg(debtor.zbyfa.toString())
                       .arg(debtor.pocet)
                       .arg(debtor.zbyfa_po.toString())
                       .arg(debtor.pocet_po);
    EXPECT_THAT(debtors, ElementsAre("101 13800,50 3 10800,50 2", "104 4200,00 2 0 0"));
}

TEST_F(Overview, ATypeOfOneLetterIsListedWhereverItStandsInTheListOfTypes)
{
    owes(104, 2012040, Decimal(900), QDate(2012, 3, 10), {.drufa = "O"});
    owes(104, 2012041, Decimal(700), QDate(2012, 3, 10), {.drufa = "FO"});
    const auto listed = [&](const QString& types) {
        OverviewConditions chosen = OverviewConditions::initial(books);
        chosen.types = {true, types};
        QStringList found;
        for (const DebtorInvoice& row : debtorInvoices(books, chosen))
            found << row.invoice.drufa.trimmed();
        found.sort();
        return found.join(',');
    };
    // The letter O is also part of OF and FO, so the list has to be matched type by type and not
    // as loose text: O alone finds one invoice. The five OF come from the fixture.
    EXPECT_EQ(listed("OF O"), "O,OF,OF,OF,OF,OF");
    EXPECT_EQ(listed("O ,FO"), "FO,O");
    EXPECT_EQ(listed("O"), "O");
    EXPECT_EQ(listed("OF"), "OF,OF,OF,OF,OF");
}

} // namespace

} // namespace obrix::debtors::test
