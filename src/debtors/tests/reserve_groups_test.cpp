/*
 * Tests how customer invoices are sorted into groups of reserves, from the month count up to the
 * command bloky_pohl and the code list of blocks. The command tests act as a user would and read
 * back the exported workbook or the printed text, while the edges of the bands are checked on
 * reserveGroups directly. A test on Reserves starts from its five invoices and may add a block or
 * an invoice before it runs the command, since a group follows from the block, the customer's
 * total, the due date and the sued flag together.
 */
#include "debtors/commands.h"
#include "debtors/rules/reserve_groups.h"
#include "debtors/tests/receivables_fixture.h"

namespace obrix::debtors::test {

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

TEST(MonthsOverdue, CountBackAYearThenAMonthAndKeepTheDaysLostInShortMonths)
{
    const QDate asOf(2012, 12, 31);
    // Counting back from 31.12.2012 gives 30.11., 30.10. and so on, as the day lost in November
    // does not return. So 31.10. is one month overdue and not two, and 30.6. is six while 1.7. is
    // five. An empty or future date gives 0, and the count stops at 240 although 1980 lies 32
    // years back.
    const std::vector<std::pair<QDate, int>> cases{{QDate(2012, 10, 31), 1},
                                                   {QDate(2011, 3, 15), 21},
                                                   {QDate(2012, 12, 31), 0},
                                                   {QDate(2013, 1, 5), 0},
                                                   {QDate(2012, 6, 30), 6},
                                                   {QDate(2012, 7, 1), 5},
                                                   {QDate(), 0},
                                                   {QDate(1980, 1, 1), 240},
                                                   {QDate(2011, 12, 31), 12},
                                                   {QDate(2012, 11, 20), 1}};
    for (const auto& [due, months] : cases)
        EXPECT_EQ(mesice_po(due, asOf), months) << qPrintable(due.toString());
}

/// Five customers who owe one invoice each at the end of 2012, in the blocks "IN" (insolvency) and "SO" (sued).
struct Reserves : Receivables {
    Reserves()
    {
        useUsualSetting(books, Period(201212));
        books.dod.edit([](Dod& company) { company.dobdu2 = Period(201212); });
        books.blokypoh.append({.drubl = "SO", .nazbl = "Žalovaná", .u_soudu = true});
        books.blokypoh.append({.drubl = "IN", .nazbl = "Konkurz", .konkurz = true});

        owes(201, 1, 10000, QDate(2012, 11, 20), {.blok = "IN"});
        owes(202, 2, 25000, QDate(2011, 10, 10));
        owes(203, 3, 150000, QDate(2012, 5, 15));
        owes(204, 4, 250000, QDate(2011, 5, 20), {.blok = "SO"});
        // Sued by its own flag, not through a block like invoice 4. At three months overdue it
        // fits no group.
        owes(205, 5, 80000, QDate(2012, 9, 1), {.u_soudu = true});
    }

    QStringList exported()
    {
        // The running number gives each export of a test its own file.
        const QString file = station.path(QString("bloky%1.xls").arg(++files));
        user.click("export").pick(file).ok("Uloženo do souboru");
        QStringList rows;
        // Keeps columns 0 to 2 and 5, so that a row reads type, name, months and symbol. The
        // headings stay as row 0.
        for (const QString& row : rowsOfWorkbook(file))
            rows << row.section('|', 0, 2) + '|' + row.section('|', 5, 5);
        return rows;
    }

    int files = 0;
};

TEST_F(Reserves, SortsTheInvoicesIntoTheGroupsOfReserves)
{
    user.run(addCommands, "bloky_pohl");
    EXPECT_EQ(user.value("Splatnosti počítat ke dni:"), "31.12.2012");
    EXPECT_THAT(exported(), ElementsAre("TYP_BLOKU|NAZ_BLOKU|MESICE_PO|VAR_SYMB", "10|Insolv. řízení (§ 8)|1|1",
                                        "20|Malé do 30 tis. (§ 8c)|14|2", "30|Do 200 tis. (§ 8a odst. 1) |7|3",
                                        "42|Žalované 18-24 měs.|19|4"));
    // Invoice 5 shows up only with this choice. Its type 0 sorts ahead of the others, hence row 1,
    // right after the headings.
    user.tick("Nesplňující podmínky pro vytváření rezerv");
    EXPECT_EQ(exported().at(1), "0|Nesplňující|3|5");
    user.tick("Malé pohledávky do 30 tis. za dlužníka", false).tick("Žalováno u soudu", false).click("tisk");
    EXPECT_THAT(user.printed(), AllOf(HasText("Insolv. řízení"), Not(HasText("Malé do")), Not(HasText("Žalované"))));
    user.click("konec").finish();
}

TEST_F(Reserves, ABlankBlockMarkedSuedSuesEveryInvoiceWithoutABlock)
{
    // Having no code, the block covers the invoices whose blok is empty. Invoice 3, seven months
    // overdue, thereby moves from group 30 to 40.
    books.blokypoh.append({.u_soudu = true});
    user.run(addCommands, "bloky_pohl");
    EXPECT_THAT(exported(), testing::Contains("40|Žalované 6-12 měs.|7|3"));
    user.click("konec").finish();
}

// Uses the plain fixture, whose list of blocks is empty, so the typed code is new and the form
// asks before it adds the item.
TEST_F(Receivables, KeepsTheBlocksInTheirCodeList)
{
    // The code is upper case and fills its box.
    user.run(addCommands, "pbl_poh").click("vlož/hledej").type("in").yes("Vložit položku s označením IN");
    const GridUser grid(user);
    grid.fill(0, "Název bloku", "Konkurz");
    // The click turns the cell from NE to ANO, which the printout shows as X.
    grid.click(0, "Konkurz");
    EXPECT_EQ(grid.rows(), QStringList({"IN|Konkurz|ANO|NE"}));
    EXPECT_THAT(user.click("opis").printed(), HasText("IN | Konkurz | X"));
    user.click("konec").finish();
    EXPECT_EQ(books.blokypoh.all().count(), 1);
}

TEST_F(Reserves, AFurtherInvoiceOfTheDebtorEndsASmallReceivable)
{
    // The customer now owes 25000 + 6000 = 31000, which is over the limit of 30000, so invoice 2
    // leaves group 20 for 30.
    owes(202, 6, 6000, QDate(2012, 12, 15));
    user.run(addCommands, "bloky_pohl");
    EXPECT_THAT(exported(), testing::Contains("30|Do 200 tis. (§ 8a odst. 1) |14|2"));
    user.click("konec").finish();
}

/// Each band at its edges on 31.12.2012, half a year back being 30.06.2012 and a year back 31.12.2011: the day of the
/// edge itself is not yet past it. Every debtor owes one invoice but 400, whose credit note brings its total down.
TEST_F(Receivables, SortsInvoicesAtTheEdgesOfTheBands)
{
    // With both marks set insolvency wins: invoice 19 gets type 10, whatever its amount and
    // although it is not yet due.
    books.blokypoh.append({.drubl = "IN", .konkurz = true, .u_soudu = true});
    // The blank code never means insolvency.
    books.blokypoh.append({.konkurz = true});
    struct Case {
        qint64 symbol;
        Decimal amount;
        QDate due;
        Faktury invoice;
        int type, months;
    };
    // The small group comes before the sued ones, as invoice 18 shows, and takes a customer's
    // total of up to 30000 once the due date is more than a year back. Invoice 4 misses it despite
    // its zbyfa of 10000. Past half a year, a sued invoice gets its type by months: 6 to 11 give
    // 40, 12 to 17 give 41, and 36 gives 45. One not sued gets 30 up to 200000. Customer 400
    // totals 20000 + 15000 - 6000 = 29000, so invoices 20 and 21 count as small.
    const std::vector<Case> cases{
        {1, 25000, QDate(2011, 12, 30), {}, 20, 12},
        {2, 25000, QDate(2011, 12, 31), {}, 30, 12},
        {3, 30000, QDate(2011, 1, 1), {}, 20, 23},
        {4, 40000, QDate(2011, 1, 1), {.zbyfa = 10000}, 30, 23},
        {5, 200000, QDate(2012, 6, 29), {}, 30, 6},
        {6, 200000.01_d, QDate(2012, 6, 29), {}, 0, 6},
        {7, 150000, QDate(2012, 6, 30), {}, 0, 6},
        {8, 250000, QDate(2012, 6, 30), {.u_soudu = true}, 0, 6},
        {9, 250000, QDate(2012, 6, 29), {.u_soudu = true}, 40, 6},
        {10, 250000, QDate(2012, 1, 1), {.u_soudu = true}, 40, 11},
        {11, 250000, QDate(2011, 12, 31), {.u_soudu = true}, 41, 12},
        {12, 250000, QDate(2011, 7, 1), {.u_soudu = true}, 41, 17},
        {13, 250000, QDate(2011, 6, 30), {.u_soudu = true}, 42, 18},
        {14, 250000, QDate(2010, 12, 31), {.u_soudu = true}, 43, 24},
        {15, 250000, QDate(2010, 6, 30), {.u_soudu = true}, 44, 30},
        {16, 250000, QDate(2010, 1, 1), {.u_soudu = true}, 44, 35},
        {17, 250000, QDate(2009, 12, 31), {.u_soudu = true}, 45, 36},
        {18, 10000, QDate(2011, 1, 1), {.u_soudu = true}, 20, 23},
        {19, 1000000, QDate(2013, 1, 31), {.blok = "IN"}, 10, 0},
        {20, 20000, QDate(2011, 1, 1), {.cfmfa = 400}, 20, 23},
        {21, 15000, QDate(2011, 1, 1), {.cfmfa = 400}, 20, 23},
        {22, -6000, QDate(2012, 12, 1), {.cfmfa = 400}, 0, 0},
    };
    for (const Case& item : cases)
        owes(item.invoice.cfmfa ? item.invoice.cfmfa : 300 + item.symbol, item.symbol, item.amount, item.due,
             item.invoice);
    // None of these three may come back, even with notEligible set; the size check below depends
    // on it.
    owes(399, 99, 1000, QDate(2011, 1, 1), {.zrufa = true});
    owes(399, 98, 1000, QDate(2011, 1, 1), {.zalohova = true});
    owes(399, 97, 1000, QDate(1994, 12, 31));

    ReserveChoice choice{.asOf = QDate(2012, 12, 31), .notEligible = true};
    std::map<qint64, std::pair<int, int>> found;
    for (const ReserveInvoice& row : reserveGroups(books, choice))
        found[row.invoice.cisfa] = {row.typ_bloku, row.mesice_po};
    // Must precede the loop, because found[] yields {0, 0} for an absent symbol, which is just
    // what invoice 22 expects.
    ASSERT_EQ(found.size(), cases.size());
    for (const Case& item : cases)
        EXPECT_EQ(found[item.symbol], std::pair(item.type, item.months)) << item.symbol;
}

} // namespace

} // namespace obrix::debtors::test
