/*
 * Prints small list layouts written as YAML and compares the result with what stands on the page.
 * Each test hands a layout and rows to reportOf(), then looks at the report's plain text, where "
 * | " parts the cells, or at the bands and boxes of a sheet when places and font sizes matter. The
 * tests share just the ledger layout and the firm values, both constant, so their order does not
 * matter. Crowded layouts also go through expectTidy(), which checks that texts fit and do not
 * overlap.
 */
#include "framework/report/box.h"
#include "framework/report/tests/samples.h"
#include "support/core/printers.h"

#include <gtest/gtest.h>

namespace obrix::test {
namespace {

using namespace report;

// Two nested groups, a class and the accounts in it. The running column and the closing balance
// reach one amount in two ways: from an opening 1 000, lines of 100,50, -40 and 100,50 take the
// column to 1 161,00, and pocatek + sum(md - dal) gives 1000 + 201 - 40. The text ends with a line
// break, so a test can append another key to it.
const QByteArray ledger = R"yaml(
title: Hlavní kniha
subtitle: "Položky v období, {count()} řádků"
format: blank
groups:
  - {by: trida, head: "Třída {trida}", total: "Třída {trida} celkem"}
  - by: ucet
    head: ["{ucet:account} {nazev}", {text: Počáteční stav, cells: {zustatek: pocatek}}]
    total: [Obrat účtu, {text: Konečný stav, cells: {zustatek: pocatek + sum(md - dal)}}]
columns:
  - {field: datum, head: Datum, repeat: false}
  - {field: pozn, head: Text}
  - {field: md, head: Má dáti, over: Obrat, sum: true}
  - {field: dal, head: Dal, over: Obrat, sum: true}
  - {name: zustatek, running: md - dal, start: pocatek, per: ucet, head: Zůstatek}
)yaml";

// The layout names none of these: company and period make the first line of a page, footer and
// printed the last one, before the page number.
const Values firm{{"company", "Žluťoučký kůň s.r.o."},
                  {"period", "2012/01 - 2012/12"},
                  {"footer", "Obrix"},
                  {"printed", "15.03.2012 10:04"}};

TEST(List, PrintsGroupsBalancesAndTotals)
{
    // Blank cells leave no trace in the text. The second line lacks its date, which repeats the
    // one above, and its debit of 0, which `format: blank` hides. Each account turns over 201,00
    // and 40,00, hence 402,00 and 80,00 at the end.
    EXPECT_EQ(reportOf(ledger, ledgerLines(2, 3), firm).text(), R"(Žluťoučký kůň s.r.o. | 2012/01 - 2012/12
Hlavní kniha
Položky v období, 6 řádků
Obrat | Datum | Text | Zůstatek
Má dáti | Dal
Třída 0
022001 Účet číslo 1
Počáteční stav | 1 000,00
01.03.2012 | Příliš žluťoučký kůň 1 | 100,50 | 1 100,50
Příliš žluťoučký kůň 2 | 40,00 | 1 060,50
02.03.2012 | Příliš žluťoučký kůň 3 | 100,50 | 1 161,00
Obrat účtu | 201,00 | 40,00
Konečný stav | 1 161,00
Třída 0 celkem | 201,00 | 40,00
Třída 3
322002 Účet číslo 2
Počáteční stav | 1 000,00
01.03.2012 | Příliš žluťoučký kůň 1 | 100,50 | 1 100,50
Příliš žluťoučký kůň 2 | 40,00 | 1 060,50
02.03.2012 | Příliš žluťoučký kůň 3 | 100,50 | 1 161,00
Obrat účtu | 201,00 | 40,00
Konečný stav | 1 161,00
Třída 3 celkem | 201,00 | 40,00
Celkem | 402,00 | 80,00
Obrix | 15.03.2012 10:04 | Strana 1 / 1
)");
}

TEST(List, BreaksPagesWithoutStrandingHeadingsOrTotals)
{
    // Longer accounts shift the page ends, so over the loop these fall at different places in a
    // group.
    for (int lines = 4; lines <= 24; ++lines) {
        const Report report = reportOf(ledger, ledgerLines(12, lines), firm);
        ASSERT_GT(report.pageCount(), 1);
        // A row lost or printed twice at a page break would change this count.
        EXPECT_EQ(report.text().count("Příliš"), 12 * lines);
        for (int page = 1; page <= report.pageCount(); ++page) {
            // Without trimmed() the final line break would leave an empty last entry, and
            // takeLast() would take that instead of the page number.
            QStringList text = report.text(page).trimmed().split(u'\n');
            EXPECT_TRUE(text.takeLast().endsWith(QString("Strana %1 / %2").arg(page).arg(report.pageCount())));
            EXPECT_EQ(text[4], "Má dáti | Dal");
            // Entries 0 to 4 are the firm, title, subtitle and two lines of heads. The class and
            // the account come next on every page, also on one that continues an account.
            EXPECT_TRUE(text[5].startsWith("Třída") && text[6].contains("Účet číslo"));
            // The first row shows its date even when the row before it had the same.
            EXPECT_TRUE(text[7].startsWith("Počáteční") || text[7].contains(".2012 | Příliš"));
            // "elkem" matches both "Celkem" and "Třída 0 celkem". A page that ends with "Obrat
            // účtu" fails, as the closing balance must stay with it, and so does one that ends
            // with a group heading or an opening balance.
            EXPECT_TRUE(text.last().contains("Příliš") || text.last().contains("elkem") ||
                        text.last().startsWith("Konečný"));
        }
        if (lines == 24)
            expectTidy(report);
    }
}

TEST(List, CountsPagesForEachGroup)
{
    // Of the 70 lines on an account 35 are debits, so its total is 35 * 100,50 = 3 517,50. The
    // title is worked out for each account: count() gives 70, not 140. `total: false` drops the
    // grand total but keeps the one of each account.
    const Report report = reportOf(R"yaml(
title: "Výpis účtu {ucet}, {count()} řádků"
total: false
groups: [{by: ucet, page: restart, before: ["Vážení, {nazev}"], after: [S pozdravem]}]
columns: [{field: pozn, head: Text}, {field: md, head: Částka, sum: true}]
)yaml",
                                   ledgerLines(2, 70));
    ASSERT_EQ(report.pageCount(), 4);
    EXPECT_TRUE(report.text(2).endsWith("Celkem 22001 | 3 517,50\nS pozdravem\nStrana 2 / 2\n"));
    EXPECT_TRUE(report.text(3).startsWith("Výpis účtu 322002, 70 řádků\nVážení, Účet číslo 2\nText | Částka\n"));
    EXPECT_TRUE(report.text(3).endsWith("Strana 1 / 2\n"));
}

TEST(List, NestsFourGroupLevels)
{
    std::vector<std::vector<Value>> rows;
    // The bits of the key are the four group values: 7 gives 0, 1, 1, 1. So each row is a group of
    // d, two rows make one of c, four one of b and eight one of a.
    for (int key = 0; key < 16; ++key)
        rows.push_back({key / 8, key / 4 % 2, key / 2 % 2, key % 2, QString("r%1").arg(key), Decimal(1)});
    const Dataset data({Field::of<int>("a"), Field::of<int>("b"), Field::of<int>("c"), Field::of<int>("d"),
                        Field::of<QString>("k"), Field::of<Decimal>("x")},
                       std::move(rows));
    const QString text = reportOf(R"yaml(
groups: [{by: a, total: "A {a}"}, {by: b, total: "B {b}"}, {by: c, total: "C {c}"}, {by: d, total: "D {d}"}]
columns: [{field: k, head: K}, {field: x, head: X, sum: true}]
)yaml",
                                  data)
                             .text();
    EXPECT_EQ(text.count("\nD "), 16);
    // After r7 all four levels close at once, the innermost first, with sums of 1, 2, 4 and 8.
    EXPECT_TRUE(text.contains("r7 | 1,00\nD 1 | 1,00\nC 1 | 2,00\nB 1 | 4,00\nA 0 | 8,00\nr8 | 1,00\n")) << text;
    EXPECT_TRUE(text.endsWith("B 1 | 4,00\nA 1 | 8,00\nCelkem | 16,00\n")) << text;
}

TEST(List, LeavesNoAirWhereAGroupShowsNoLine)
{
    // Accounts of one line each, whose totals would only repeat that line: they stand as in a list without groups.
    const auto tops = [](const QByteArray& groups) {
        const Sheet sheet = reportOf(groups + "columns: [pozn, {field: md, sum: true}]", ledgerLines(3, 1)).sheet(1);
        std::vector<double> found;
        for (const Band& band : sheet.bands)
            if (band.role == Band::Role::ListRow)
                found.push_back(band.boxes.front().rect.top());
        return found;
    };
    // With one line on each account count() > 1 is false and no total prints. The lists are equal
    // only if they have as many rows at exactly the same heights, so room kept for a hidden total
    // would show.
    EXPECT_EQ(tops("groups: [{by: ucet, total: {text: \"{ucet}\", if: count() > 1}}]\n"), tops(""));
}

TEST(List, LosesNothingWhenCrowded)
{
    // The 70 letters W are one word without a space to break at, and the second row brings a CR LF
    // of its own. Both must fit their boxes, yet the text of the report must still hold the essay
    // without added breaks.
    const QString essay = QString("dlouhý popis účetního případu ").repeated(5) + QString(70, u'W');
    const Dataset rows({Field::of<QString>("popis"), Field::of<Decimal>("x")},
                       {{essay, -9999999999999.99_d}, {"dva\r\nřádky", -9999999999999.99_d}});
    const Report report =
        reportOf("columns:\n  - {field: popis, head: Popis}\n" +
                     QByteArray("  - {field: x, head: Částka v Kč, width: 8, sum: true}\n").repeated(6),
                 rows);
    expectTidy(report);
    EXPECT_TRUE(report.text().contains(essay));
    // Twice -9 999 999 999 999,99, once in each of the six summed columns.
    EXPECT_EQ(report.text().count("-19 999 999 999 999,98"), 6);
}

TEST(List, GivesAWrappedRowItsHeight)
{
    // Many amounts make the font smaller; the short texts then just miss their columns, and the rows below them must
    // move down.
    std::vector<std::vector<Value>> lines{{QString("Poč. stav"), QString("Poč.stav (nespárováno)"), 400000_d}};
    lines.push_back({QString("do 2012/02"), QString("Pohyby před 2012/02(nespár.)"), 60480_d});
    for (int i = 0; i < 5; ++i)
        lines.push_back({QString("do 2012/02"), QString("Ing. Pavel Šťastný"), 27240_d});
    const Dataset rows({Field::of<QString>("klic"), Field::of<QString>("pozn"), Field::of<Decimal>("md")}, lines);
    // Nine copies of the amount column squeeze the two text columns. If a wrapped text got the
    // height of a single line, it would not fit its box or would run into the next row, and either
    // fails here.
    expectTidy(reportOf("columns:\n  - {field: klic, head: Skupina, repeat: false}\n  - {field: pozn, head: Text}\n" +
                            QByteArray("  - {field: md, head: Má dáti, sum: true}\n").repeated(9),
                        rows));
}

TEST(List, MakesRoomForAnOpeningBalance)
{
    // The opening amount is far wider than the 100,50 in the only row, and the first column takes
    // most of the room.
    const Report report =
        reportOf("columns: [{field: pozn, width: 170}, md]\nhead: {cells: {md: 123456789012.00}}", ledgerLines(1, 1));
    const Sheet sheet = report.sheet(1);
    // The head line has a box just for its one amount, at 0; in the row pozn comes first and md is
    // at 1. The references point into `sheet`, which must therefore stay a variable.
    const Box &opening = sheet.bands[1].boxes[0], &amount = sheet.bands[2].boxes[1];
    EXPECT_EQ(opening.plainText(), "123 456 789 012,00");
    // The whole column has to shrink for the opening amount; making that amount alone smaller
    // would fail.
    EXPECT_EQ(opening.style.size, amount.style.size);
}

TEST(List, ChoosesColumnsCellsAndRows)
{
    // `where` leaves the three lines of account 22001. Sorting by md puts the credit first, since
    // its md is 0, then the debits by date. The rows have no field chybi, which does no harm as
    // the condition of its column is false: strucne finds the value STRUCNE in spite of its case.
    const Report report = reportOf(R"yaml(
where: ucet == 22001
sort: [md, datum]
columns:
  - {field: datum, head: Datum, below: {field: pozn, head: Text, span: 2}}
  - {field: chybi, head: Není, if: not strucne}
  - {field: pocatek, head: Jen MD, if: md, sum: true, below: {field: dal, head: Dal, sum: true, if: false}}
after:
  - {table: rows, heads: false, details: false, total: false, groups: {by: trida, total: "{trida}"},
     columns: [trida, {field: md, sum: true}, {sum: count(dal)}]}
)yaml",
                                   ledgerLines(2, 3), {{"STRUCNE", true}});
    expectTidy(report);
    // `if: md` empties the cell of the credit line and also keeps it out of the sum, which is 2
    // 000,00 and not 3 000,00. The table after the list shows class 3 too, so `where` does not
    // narrow it. count(dal) is 1 because one line of three has a credit other than 0.
    EXPECT_EQ(report.text(), "Datum\nText | Jen MD\n"
                             "01.03.2012\nPříliš žluťoučký kůň 2\n"
                             "01.03.2012 | 1 000,00\nPříliš žluťoučký kůň 1\n"
                             "02.03.2012 | 1 000,00\nPříliš žluťoučký kůň 3\n"
                             "Celkem | 2 000,00\n"
                             "0 | 201,00 | 1\n3 | 201,00 | 1\n");
}

TEST(List, PrintsHeadsWithoutRows)
{
    // A dataset without rows still has its fields, so the names in the layout can be found.
    const Report report = reportOf(ledger + "empty: Nic", ledgerLines(0, 0));
    // and no total of nothing under the note
    EXPECT_TRUE(report.text().endsWith("Má dáti | Dal\nNic\nStrana 1 / 1\n"));
}

TEST(List, SetsAStatement)
{
    const Dataset rows({Field::of<QString>("ozn"), Field::of<QString>("nazev"), Field::of<int>("uroven"),
                        Field::of<Decimal>("brutto"), Field::of<Decimal>("korekce")},
                       {{"", "AKTIVA CELKEM", 0, 125400, 20300},
                        {"B.", "Dlouhodobý majetek", 1, 80400, 20000},
                        {"B.II.3.", "Samostatné movité věci a soubory movitých věcí", 2, 80400, 20000},
                        {"C.", "Oběžná aktiva", 1, 45000, 300}});
    // `running: 1` adds one for each row and so numbers them; with the format "000" the fourth is
    // 004. Its net amount is an expression, 45000 - 300 = 44 700.
    const Report report = reportOf(R"yaml(
title: Rozvaha v plném rozsahu
subtitle: ke dni 31.12.2012 (v celých tisících Kč)
grid: true
format: 0
when: [{if: uroven < 2, bold: true}, {if: uroven == 0, shade: true}]
columns:
  - {field: ozn, head: Označení}
  - {field: nazev, head: AKTIVA, indent: uroven * 3}
  - {running: 1, head: Řádek, format: "000", align: center}
  - {field: brutto, head: Brutto, over: Běžné účetní období, sum: true}
  - {field: korekce, head: Korekce, over: Běžné účetní období}
  - {field: brutto - korekce, head: Netto, over: Běžné účetní období}
after:
  - space: fill
  - {grid: true, row: [{label: Sestaveno dne, text: 15.03.2013}, {label: Podpis}], height: 20}
)yaml",
                                   rows, firm);
    expectTidy(report);
    EXPECT_TRUE(report.text().contains("C. | Oběžná aktiva | 004 | 45 000 | 300 | 44 700\n"));
}

TEST(List, FormatsOnlyThePageAskedFor)
{
    int reads = 0;
    const Dataset rows({Field::of<int>("n")}, 5000, [&](int row, int) {
        ++reads;
        return Value(row);
    });
    const Report report = reportOf("columns: [n]", rows);
    // Reads made while the report was built do not count, only those for page 40.
    reads = 0;
    report.text(40);
    // Zero reads would mean that the rows had been kept since the report was built; 100 is far
    // below the 5000 rows there are.
    EXPECT_GT(reads, 0);
    EXPECT_LT(reads, 100);
}

} // namespace
} // namespace obrix::test
