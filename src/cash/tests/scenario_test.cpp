/*
 * Takes cash documents through several commands in a row: entry, later posting, pairing with
 * invoices, undoing on the card and the closing of a period. Each step starts from what the one
 * before left in the books, so the order of the calls within a test matters. The tests compare the
 * stored rows, the journal and the desk's balance after the steps, mostly by slicing off the
 * journal lines already checked. Three of them end with expectSoundBooks, which confirms that the
 * books still agree as a whole.
 */
#include "cash/tests/entry_fixture.h"

#include <QElapsedTimer>

namespace obrix::cash {
namespace {

using test::HasText;
using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;

/// Documents on their whole way, from the entry form to the posting check.
class CashScenario : public EntryTest {
public:
    test::User& run(const QString& command) { return user.run(addCommands, command); }

    // Judges the books twice, by the program's own check command and by the test library's search
    // for faults, so a gap in one can still show in the other.
    void expectSoundBooks()
    {
        EXPECT_THAT(run("kontrp").yes("Provést kontrolu").printed(), HasText("Nebyly nalezeny žádné rozdíly."));
        user.finish();
        EXPECT_EQ(test::faultsOf(books), test::noFaults);
    }
};

TEST_F(CashScenario, DocumentsAreEnteredFromTheKeyboardAndPostedLaterInParts)
{
    startEntry().type("\n").press(Qt::Key_Down).type("\n2400\n\n\n\n");
    // The 2 400 includes VAT at 20 %: 2 400 × 20 / 120 = 400. With the 1 000 already in the desk
    // the balance comes to 3 400.
    EXPECT_EQ(user.value("Daň 2"), "400,00");
    EXPECT_EQ(user.value("Na konci"), "3 400,00");
    user.type("\nNovák\nProdej za hotové\n77\n\n").press(Qt::CTRL | Qt::Key_Return).shot("filled").type("\n");
    const QString receipt = user.paper.take();
    EXPECT_THAT(receipt, HasText("| Slovy: dvatisícečtyřista***"));
    // The lines with a frame must be equally long, or the right edge of the printed table would be
    // ragged.
    for (const QString& line : receipt.split("\r\n", Qt::SkipEmptyParts).filter("|"))
        EXPECT_EQ(line.size(), 72) << line.toStdString();
    user.type("\n");
    EXPECT_THAT(journal(),
                ElementsAre("2012/03 21100 MD 2400,00", "2012/03 34320 DAL 400,00", "2012/03 60200 DAL 2000,00"));

    ASSERT_TRUE(user.isAt("Příjem v Kč"));
    // 3 500 is more than the 3 400 in the desk. The refusal keeps the form filled in and returns
    // the cursor to the amount, so only that is typed again.
    user.press(Qt::Key_Up).press(Qt::Key_Down).type("\n\n3500\n\n\n\n\n\t\t\n").ok("Zůstatek je menší než nula !");
    EXPECT_EQ(user.value("Výdej v Kč"), "3 500,00");
    ASSERT_TRUE(user.isAt("Výdej v Kč"));
    user.enter("350").type("\n\n\n\n\t\t\n");

    // A row reads as number, type, balance before, amount and what is left to post. Both documents
    // have number 1, as receipts and expenses are numbered in separate series.
    EXPECT_THAT(rows(), ElementsAre("1 D 1000,00 2400,00 0,00", "1 U 3400,00 -350,00 -350,00"));
    const Pokladna first = books.pokladna.row(), second = *books.pokladna.all().last();
    EXPECT_EQ(std::tie(first.dddpo, first.nazpo, first.cispo, first.drfpo), std::tuple("B6", "Novák", 77, "UC"));
    EXPECT_EQ(std::tie(second.dddpo, second.nazpo, second.zbypom, second.uzivatel), std::tuple("", "", -350, 1));
    EXPECT_EQ(std::tuple(desk().zustpo, desk().zustmpo, desk().cispop, desk().cispov), std::tuple(3050, 3050, 2, 2));

    user.click("Zobrazit poslední pohyby v pokladně");
    EXPECT_EQ(grid.current("Částka"), "-350,00");
    user.press(Qt::Key_Escape);
    leave();

    run("uctpo").click("částečně").enter("-100").click("uložit").click("uložit");
    // The receipt's three lines are skipped here, and the two of this part as well further down.
    // Of the 350 spent, 100 is posted now and 250 stays in the list.
    EXPECT_THAT(journal().mid(3), ElementsAre("2012/03 21100 DAL 100,00", "2012/03 50100 MD 100,00"));
    EXPECT_THAT(grid.column("K zaúčtování"), ElementsAre("-250,00"));
    user.click("zaúčtovat").click("uložit");
    EXPECT_THAT(journal().mid(5), ElementsAre("2012/03 21100 DAL 250,00", "2012/03 50100 MD 250,00"));
    EXPECT_EQ(grid.count(), 0);
    leave();
    expectSoundBooks();
}

TEST_F(CashScenario, AnInvoiceOfALaterPeriodIsPaidInTwoPartsAndTheSecondUndone)
{
    const Faktury invoice = addInvoice(501, 5003, Period(201204));
    startEntry().fill("Příjem v Kč", "2000").fill("Číslo (Var.s.)", "501").type("\n").click("vyber");
    EXPECT_EQ(user.value("Název partnera"), "Firma 501");
    // Escape at the question of what to do with the unpaid rest takes the whole save back, so no
    // row may exist yet.
    user.click("uložit").press(Qt::Key_Escape);
    EXPECT_THAT(rows(), IsEmpty());
    user.click("uložit").click("Ponechat ve fakturách").click("OK");
    // The cash moves in March but the invoice belongs to April, so 39510 bridges the periods:
    // credited in one, debited in the other, it ends at zero. The invoice keeps 5 003 − 2 000 = 3
    // 003 to be paid.
    EXPECT_THAT(journal(), ElementsAre("2012/03 21100 MD 2000,00", "2012/03 39510 DAL 2000,00",
                                       "2012/04 39510 MD 2000,00", "2012/04 31100 DAL 2000,00"));
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 3003);
    test::Workstation second(*this);
    EXPECT_TRUE(second.books.faktury.lockRecord(invoice.recno));

    user.fill("Příjem v Kč", "3000").click("uložit");
    // The second payment is stored with all its 3 000 left to post; the posting list pairs it
    // later.
    EXPECT_THAT(rows(), ElementsAre("1 F 1000,00 2000,00 0,00", "2 F 3000,00 3000,00 3000,00"));
    leave();

    const auto log = [&] {
        QStringList texts;
        // Each line gives the period, the amount paid and the amount of the invoice settled by it.
        // The two differ once a small rest is written off.
        for (const Plafa& row : books.plafa.rows())
            texts << row.zobd.toString() + u' ' + row.zcaspl.toString(2) + u' ' + row.zcasfa.toString(2);
        return texts;
    };
    // Kept whole, so that undoing the second pairing can be compared with exactly this state.
    const QStringList firstPairing = journal();
    run("uctpo").click("faktury").click("vyber");
    leave();
    // 3 000 in cash settles the remaining 3 003, and the missing 3 goes to 54800.
    EXPECT_THAT(journal().mid(4),
                ElementsAre("2012/03 21100 MD 3000,00", "2012/03 39510 DAL 3000,00", "2012/04 39510 MD 3000,00",
                            "2012/04 31100 DAL 3003,00", "2012/04 54800 MD 3,00"));
    const Faktury settled = books.faktury.read(invoice.recno);
    EXPECT_EQ(std::tie(settled.zrufa, settled.pcafa), std::tuple(true, 3003));
    EXPECT_THAT(log(), ElementsAre("2012/04 2000,00 2000,00", "2012/04 3000,00 3003,00"));

    run("hledpo");
    grid.doubleClick(1).click("Zrušit operaci zaúčtování (rozpárovat)").yes("dokladu P1-2").press(Qt::Key_Escape);
    leave();
    EXPECT_EQ(journal(), firstPairing);
    EXPECT_THAT(log(), ElementsAre("2012/04 2000,00 2000,00"));
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 3003);
    EXPECT_EQ(rows().back(), "2 F 3000,00 3000,00 3000,00");
    expectSoundBooks();
}

TEST_F(CashScenario, APairingUndoneOnTheCardShowsInTheBookAfterTheCardHasPagedOn)
{
    addInvoice(501, 2000);
    addInvoice(502, 3000);
    startEntry().fill("Příjem v Kč", "2000").fill("Číslo (Var.s.)", "501").type("\n").click("vyber");
    user.click("uložit");
    user.fill("Příjem v Kč", "3000").fill("Číslo (Var.s.)", "502").type("\n").click("vyber");
    user.click("uložit");
    leave();
    EXPECT_THAT(rows(), ElementsAre("1 F 1000,00 2000,00 0,00", "2 F 3000,00 3000,00 0,00"));
    run("hledpo");
    grid.doubleClick(0).click("Zrušit operaci zaúčtování (rozpárovat)").yes("dokladu P1-1");
    // The card has moved to the second document when it closes, so refreshing only the row it ends
    // on would leave the first one stale in the grid.
    user.click("Skok o jeden dolů").press(Qt::Key_Escape);
    EXPECT_THAT(rows(), ElementsAre("1 F 1000,00 2000,00 2000,00", "2 F 3000,00 3000,00 0,00"));
    EXPECT_THAT(grid.column("K zaúčtování"), ElementsAre("2 000,00", "0,00"));
    leave();
}

TEST_F(CashScenario, ACardOnABookWithManyDocumentsLeftToPostClosesAtOnce)
{
    std::vector<Pokladna> documents(100'000);
    for (int i = 0; i < std::ssize(documents); ++i) {
        Pokladna& row = documents[i];
        std::tie(row.oznpo, row.cvupo, row.typpo, row.nazpo) = std::tuple("P1", i + 1, "U", "Tržba");
        row.id = "P" + QString::number(i + 1).rightJustified(10, u'0');
        // Every document is left to post in full, so work that goes through the open documents on
        // closing a card would meet all 100 000 of them.
        row.caspop = row.zbypo = 10;
    }
    books.pokladna.appendAll(documents);
    run("hledpo");
    // The clock starts with the book already open, so only opening and closing the card counts.
    QElapsedTimer timer;
    timer.start();
    grid.doubleClick(0).press(Qt::Key_Escape);
    EXPECT_LT(timer.elapsed(), 300);
    user.press(Qt::Key_Escape).finish();
}

TEST_F(CashScenario, ASplitDocumentIsPostedPairedAndClosed)
{
    configure([](Dod& company) { company.pd_roz = true; });
    editDesk([](Pokl& row) {
        row.zustpo = row.zustmpo = 5000;
        row.cispop = 41;
    });
    addInvoice(501, 1499.70_d, Period(201204));
    startEntry("Rozepsaný").fill("Příjem v Kč", "3000").type("\nTržby\n\n\n");
    user.press(Qt::Key_Down).type("\n\n1200\n\n\nSlužby\n\n\n\n\n60400\n");
    user.type("\n501\n1500\n\n\n\n\n\n").choose("Typ", "Univ.");
    // The last line is offered what the others leave of the total: 3 000 − 1 200 − 1 500 = 300.
    EXPECT_EQ(user.value("Příjem"), "300,00");
    user.click("OK").shot("lines");
    EXPECT_THAT(grid.column("Částka"), ElementsAre("1 200,00", "1 500,00", "300,00", ""));
    user.press(Qt::CTRL | Qt::Key_Return);

    for (const int form : {1, 2}) {
        station.cftpd = form;
        user.click("doklad");
        EXPECT_THAT(user.paper.take(), AllOf(HasText("Služby | 1 200,00 | 20 | 200,00 | 60400"), HasText("| FA |")));
    }
    user.click("uložit");
    // The R row carries the balance before and the total; its lines share its number and show no
    // balance of their own. The desk's next number therefore rises by one, from 41 to 42, for four
    // rows.
    EXPECT_THAT(rows(), ElementsAre("41 R 5000,00 3000,00 0,00", "41 D 0,00 1200,00 0,00", "41 F 0,00 1500,00 0,00",
                                    "41 U 0,00 300,00 300,00"));
    EXPECT_EQ(std::tuple(desk().zustpo, desk().cispop), std::tuple(8000, 42));
    // 1 500 was paid for an invoice of 1 499.70, and the 0.30 too much is posted as a negative
    // amount on 54800. The line of 300 has no journal lines yet.
    EXPECT_THAT(journal(),
                ElementsAre("2012/03 21100 MD 1200,00", "2012/03 34320 DAL 200,00", "2012/03 60400 DAL 1000,00",
                            "2012/03 21100 MD 1500,00", "2012/03 39510 DAL 1500,00", "2012/04 39510 MD 1500,00",
                            "2012/04 31100 DAL 1499,70", "2012/04 54800 MD -0,30"));
    leave();

    run("uzaverp").yes("za období 2012/03 ?").ok("Uzávěrka proběhla.").finish();
    // Closing the period posts the 300 still open to 39510.
    EXPECT_THAT(journal().mid(8), ElementsAre("2012/03 21100 MD 300,00", "2012/03 39510 DAL 300,00"));
    // Five March lines from the entry and the two added by the closing make seven locked ones. The
    // three April lines stay unlocked, as their period is still open.
    EXPECT_THAT(test::journalOf(books, Hlaknif::Zamk), AllOf(testing::SizeIs(7), testing::Each(HasText("2012/03"))));
    EXPECT_EQ(books.dod.row().dobdp, Period(201204));
    expectSoundBooks();
}

} // namespace
} // namespace obrix::cash
