/*
 * Looks at the posting slips of invoices in their two forms, text with a fixed frame and graphic
 * rows spread over pages, and at the ways to choose what is printed. The first tests hand made-up
 * slips straight to r0faktk and slipRows; the later ones enter invoices in the buffer or store
 * them, then print through the screens.
 */
#include "invoices/rules/text_slips.h"
#include "invoices/tests/entry_fixture.h"

namespace obrix::invoices {

namespace {

using namespace test;
using testing::ElementsAre;
using Slips = EntryTest;

// Makes a slip with an empty invoice and the given number of equal lines, for cases where just the
// length counts.
Slip slipOf(std::size_t lines)
{
    return {{}, posting::PrePosting(lines, {.ucet = 51800, .md = 1})};
}

TEST_F(Slips, TextSlipsKeepTheirFrameAndTheirPages)
{
    const Faktury invoice{.sbofa = 17,
                          .drufa = "DF",
                          .cisfa = 2012001,
                          .casfa = 1770,
                          .ad1fa = "Papírny",
                          .ad2fa = "Papír",
                          .menafa = "EUR",
                          .casmfa = 70.8_d,
                          .kursfa = 25};
    const Slip first{invoice, {{.ucet = 32100, .dal = 1770, .sparzn = "S1"}, {1300, 12, "Z1", 1770}}};
    const QStringList text = r0faktk(books, {first, slipOf(25), slipOf(0), slipOf(1)}).split("\r\n");

    // The text begins with an empty line, which matches the line break right after the opening of
    // the raw string; with it the comparison covers 14 lines.
    EXPECT_EQ(text.mid(0, 14).join(u'\n'), R"(
------------------------------------------------------------------------
| Zkušební s.r.o.      | Vars:    2012001      Faktura: DF/    17      |
|                      | Papírny               Částka:     1 770,00 Kč |
|                      | Papír                      70,80 EUR/   25,000|
|----------------------------------------------------------------------|
|   Účet   Stř.     Má dáti          Dal   Zak./sp.zn. | Zaúčt.| Schv. |
|----------------------------------------------------------------------|
|  32100                         1 770,00  S1          |       |       |
|  01300   12      1 770,00                Z1          |       |       |
|----------------------------------------------------------------------|
| Správce          1 770,00      1 770,00              |  15.03.2012   |
|----------------------------------------------------------------------|
| Poznámky o opravách tohoto dokladu:                                  |)");
    // The search matches whole lines, so a form feed has to stand on a line of its own.
    EXPECT_EQ(text.indexOf("\f"), 1 + 21 + 36 + 12);
    EXPECT_EQ(text.count("\f"), 2);
}

TEST_F(Slips, TextSlipsKeepTheirFrameAtTheLargestAmountsTheEntryTakes)
{
    // The negative amounts have one digit less, because the minus sign takes its place:
    // 999999999.99 and -99999999.99 are both 12 characters long.
    for (const auto& [casfa, casmfa] :
         {std::pair{999999999.99_d, 99999999999.99_d}, {-99999999.99_d, -9999999999.99_d}}) {
        const Faktury invoice{.sbofa = 999999,
                              .drufa = "DF",
                              .cisfa = 9999999999,
                              .casfa = casfa,
                              .ad1fa = QString(20, u'W'),
                              .ad2fa = QString(20, u'W'),
                              .menafa = "EUR",
                              .casmfa = casmfa,
                              .kursfa = 9999.999_d};
        const Slip slip{invoice,
                        {{.ucet = 32100, .str = 999, .dal = casfa, .sparzn = "S1"}, {.ucet = 31100, .md = casfa}}};
        const QString text = r0faktk(books, {slip});
        EXPECT_TRUE(text.contains(casmfa.toString(2) + " EUR/ 9999,999|")) << qPrintable(text);
        for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
            if (line != "\f") {
                // Wider content would push the right border out. A form feed line has no frame and
                // is left out.
                EXPECT_EQ(line.size(), 72) << qPrintable(line);
            }
    }
}

TEST_F(Slips, ALongGraphicSlipHasItsOwnPage)
{
    QStringList places;
    const auto rows = slipRows({slipOf(0), slipOf(12), slipOf(5), slipOf(10), slipOf(1), slipOf(1)});
    for (const SlipRow& row : rows)
        if (row.text2)
            places << QString("%1 %2 %3").arg(&row - rows.data()).arg(row.strana).arg(row.list);
    // One row per slip carries text2. Slips of up to ten lines take 11 rows (44, 55, 66, 77), the
    // one of twelve takes 29 (15 to 44) and shares its page with no other.
    EXPECT_THAT(places, ElementsAre("4 0 0", "15 1 1", "44 2 2", "55 2 2", "66 2 2", "77 2 3"));
}

TEST_F(Slips, EveryChosenRowOfTheBufferGetsOne)
{
    const auto waiting = [](Fakturyr& row) { row.vyber = true, row.obdfa = Period(201204); };
    enter(1, waiting);
    // One of the two chosen rows is also marked zucfa and still gets its slip. Both print number
    // 0, as neither has been stored yet.
    books.fakturyd.edit(enter(2, waiting), [](Fakturyr& row) { row.zucfa = true; });
    openEntry().click("prův.").click("Tisk").ok("Nenašel jsem žádné průvodky pro tisk.");
    user.click("prův.").click("Všechy označené").click("Tisk");
    EXPECT_EQ(user.paper.take().count("Faktura: DF/     0"), 2);

    // Spoils both rows, so the tax check counts 2 and printing is refused.
    books.fakturyd.all().edit([](Fakturyr& row) { row.casfa0 = 9; });
    user.click("prův.").click("Všechy označené").click("Tisk").ok("Nalezené chyby:  Daně: 2 NELZE ULOŽIT !");
}

TEST_F(Slips, StoredInvoicesAreChosenByNumberAndType)
{
    station.cftpf = 4;
    for (const int amount : {100, 200, 300})
        enter(amount, [](Fakturyr& row) { row.muc = true, row.ad1fa = "Papírny", row.cisfa = 2012001; });
    enter(5000, [&](Fakturyr& row) { takeType(row, type("ZD")); });
    store();

    run("pruvhk('D')").click("tisk").ok("Žádná faktura nevyhovuje zadání.");
    user.fill("Druh faktur", "zd").fill("Sborníková čísla", "1");
    // The type can also be picked from the side's types.
    EXPECT_EQ(user.fill("Druh faktur", " ").click("Druh faktur").press(Qt::Key_F4).title(), "Druhy faktur");
    user.press(Qt::Key_End).type("\n");
    EXPECT_EQ(user.value("Druh faktur"), "ZD");
    const QString advance = user.click("tisk").printed();
    EXPECT_THAT(advance, HasText("31400 | 5 000,00"));
    // The ordinary invoices post to 51800. Its absence shows that number 1 of their type was not
    // printed along with number 1 of "ZD".
    EXPECT_FALSE(advance.contains("51800"));

    user.fill("Druh faktur", " ").click("Interval").fill("od", "1").fill("do", "3");
    // Counts one 51800 line for each ordinary invoice. The slip of the advance has none, so it
    // could not change the count.
    EXPECT_EQ(user.click("tisk").printed().count("51800"), 3);
}

} // namespace

} // namespace obrix::invoices
