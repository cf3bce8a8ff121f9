/*
 * Runs the command that picks receivables to be assigned and writes them to a workbook with their
 * debtors. The fixture adds a credit note and a debtor missing from the partners to the shared set
 * of debts. The checks tick rows of the grid, follow the running total and read the exported file
 * back as lines joined with a bar. Invoices may be changed from a second workstation between
 * ticking and exporting; the export then corrects the selection and has to be started again.
 */
#include "debtors/commands.h"
#include "debtors/tests/receivables_fixture.h"

namespace obrix::debtors::test {

namespace {

using testing::ElementsAre;

// The credit note of -500.00 must not be offered. Partner 105 has no record in the partners, so
// its name can come just from the invoice.
struct Assignment : Receivables {
    Assignment()
    {
        addDebts();
        owes(101, 2012090, Decimal(-500), QDate(2012, 3, 1));
        owes(105, 2012091, Decimal(900), QDate(2012, 1, 10), {.ad1fa = "Neznámý odběratel s dlouhým názvem"});
    }
};

TEST_F(Assignment, TicksReceivablesAndExportsThemWithTheirDebtors)
{
    user.run(addCommands, "t0post").yes("Vybrat pohledávky k postoupení ?");
    // The rows run from the largest remainder to the smallest, from 12,500.00 down to 800.50,
    // which is why row 4 is the 900.00 of partner 105.
    const GridUser grid(user);
    EXPECT_EQ(grid.column("Var.symb."),
              QStringList({"2012007", "2012021", "2012031", "2012030", "2012091", "2012011"}));
    grid.click(0, "Vyber");
    grid.click(1, "Vyber");
    grid.click(4, "Vyber");
    // Rows 0, 1 and 4 make 12,500.00 + 3,000.00 + 900.00. Each further click on the same cell
    // turns the tick round and moves the total by 900.00.
    EXPECT_EQ(user.value("Celkem"), "16 400,00");
    grid.click(4, "Vyber");
    EXPECT_EQ(user.value("Celkem"), "15 500,00");
    grid.click(4, "Vyber");
    // A company number begins with zeros as often as not; the workbook keeps them as the number's text.
    books.afm.edit(books.afm.find(Afm::Fcis == 101).value(), [](Afm& partner) { partner.fico = 5512345; });

    // The company number was changed after the form was opened, while the invoices still carry the
    // earlier one, so the 05512345 expected here has to come from the partner's record at the time
    // of the export. Partner 105 has no such record: its number and address stay empty and its
    // name is cut short.
    const QString file = station.path("postoupeni.xls");
    user.click("export").no("Exportovat přes EXCEL ?").pick(file).ok("Uloženo do souboru " + file);
    // Dates are the workbook's day numbers: 40954 is 15.02.2012.
    EXPECT_THAT(rowsOfWorkbook(file),
                ElementsAre("ICO|NAZEV1|NAZEV2|ULICE|PSC|MESTO|BANKA|CASTKA|VS|SPLATNO",
                            "05512345|Dřevostav Brno s.r.o.||Kounicova 12|60200|Brno|19-2000145399/0800|12500|2012007|"
                            "40954",
                            "05512345|Dřevostav Brno s.r.o.||Kounicova 12|60200|Brno|19-2000145399/0800|3000|2012021|"
                            "41009",
                            "|Neznámý odběratel s||||||900|2012091|40918"));
    // The form comes back with the same ticks; the other export orders by company number and due date.
    EXPECT_EQ(user.value("Celkem"), "16 400,00");
    const QString sorted = station.path("podle_ico.xls");
    user.click("export").yes("Exportovat přes EXCEL ?").pick(sorted);
    // Row 0 is the heading. The debtor without a company number sorts ahead of those that have
    // one.
    EXPECT_EQ(rowsOfWorkbook(sorted).at(1).section('|', 7, 8), "900|2012091");
    user.click("konec").finish();
}

TEST_F(Assignment, AReceivablePaidElsewhereMeanwhileIsNotAssignedAndOnePartlyPaidGoesWithWhatIsLeft)
{
    user.run(addCommands, "t0post").yes("Vybrat pohledávky k postoupení ?");
    const GridUser grid(user);
    for (const int row : {0, 1, 4})
        grid.click(row, "Vyber");
    EXPECT_EQ(user.value("Celkem"), "16 400,00");
    Workstation other(*this);
    other.books.faktury.where(Faktury::Cisfa == 2012021).edit([](Faktury& invoice) {
        invoice.zbyfa = 0;
        invoice.zrufa = true;
    });
    // One ticked invoice is settled and another is paid down to 2,500.00 behind the open form, so
    // the export meets both kinds of change at once.
    other.books.faktury.where(Faktury::Cisfa == 2012007).edit([](Faktury& invoice) { invoice.zbyfa = 2500; });

    user.click("export").ok(
        "Fakturu 2012021 mezitím uhradil nebo smazal jiný uživatel, výběr ji už nezahrnuje. Faktuře "
        "2012007 mezitím jiný uživatel změnil zbývající částku, výběr má tu nynější. Nic nebylo "
        "exportováno.");
    // What remains is 2,500.00 + 900.00. The settled row loses its tick and shows zero, but the
    // rows keep their places, so row numbers used later still fit.
    EXPECT_EQ(user.value("Celkem"), "3 400,00");
    EXPECT_EQ(grid.column("Vyber"), QStringList({"ANO", "NE", "NE", "NE", "ANO", "NE"}));
    EXPECT_EQ(grid.column("Částka").mid(0, 2), QStringList({"2 500,00", "0,00"}));
    // Ticked again, the settled one is left out again.
    grid.click(1, "Vyber");
    // The changed amount of 2012007 was taken over by the first attempt and is not reported twice;
    // the settled invoice is refused each time it is ticked.
    user.click("export").ok("Fakturu 2012021 mezitím uhradil nebo smazal jiný uživatel, výběr ji už nezahrnuje. Nic "
                            "nebylo exportováno.");
    const QString file = station.path("postoupeni.xls");
    user.click("export").no("Exportovat přes EXCEL ?").pick(file).ok("Uloženo do souboru " + file);
    const QStringList rows = rowsOfWorkbook(file);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].section('|', 7, 8), "2500|2012007");
    EXPECT_EQ(rows[2].section('|', 7, 8), "900|2012091");
    user.click("konec").finish();
}

// Codes are written as text with their leading zeros, which a number would lose.
TEST_F(Assignment, KeepsTheLeadingZerosOfCompanyNumbersAndPostCodes)
{
    books.afm.append({.fcis = 106, .fna1 = "Mesto Zilina", .fobe = "Žilina", .fpsc = 1001, .fico = 321796});
    // The amount of 50,000.00 is the largest, so this receivable is row 0 of the grid and, as the
    // one ticked, row 1 of the workbook.
    owes(106, 2012095, Decimal(50000), QDate(2012, 3, 15));
    user.run(addCommands, "t0post").yes("Vybrat pohledávky k postoupení ?");
    GridUser(user).click(0, "Vyber");
    const QString file = station.path("postoupeni.xls");
    user.click("export").no("Exportovat přes EXCEL ?").pick(file).ok("Uloženo do souboru " + file);
    // The numbers are stored as 321796 and 1001 and must be filled up to eight and five digits.
    EXPECT_EQ(rowsOfWorkbook(file).value(1).section('|', 0, 5), "00321796|Mesto Zilina|||01001|Žilina");
    user.click("konec").finish();
}

// A click into a cell followed by typing must change nothing outside the column of ticks, as the
// amounts and due dates belong to the invoices.
TEST_F(Assignment, OnlyTheTickIsEdited)
{
    user.run(addCommands, "t0post").yes("Vybrat pohledávky k postoupení ?");
    const GridUser grid(user);
    for (const QString head : {"Částka", "Splatná", "Odběratel", "Var.symb."}) {
        grid.click(0, head);
        EXPECT_FALSE(grid.typed()) << qPrintable(head);
    }
    user.click("konec").finish();
}

TEST_F(Assignment, EndsAtNo)
{
    user.run(addCommands, "t0post").no("Vybrat pohledávky k postoupení ?").finish();
}

} // namespace

} // namespace obrix::debtors::test
