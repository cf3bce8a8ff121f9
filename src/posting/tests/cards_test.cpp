/*
 * Drives the cash, bank and invoice information cards through a simulated user and checks both
 * what they show and what they leave in the books. Each test starts from two pairings made by the
 * fixture, one in cash and one through the bank. From there the tests page between records, open
 * one card from another, undo pairings, set marks on invoices, and repeat some of this with a
 * deleted invoice or with few rights.
 */
#include "posting/forms/cards.h"

#include "posting/rules/closing.h"
#include "posting/tests/form_fixture.h"

namespace obrix::posting {
namespace {

using testing::ElementsAre;

const char* const unpair = "Zrušit operaci zaúčtování (rozpárovat)";

/// An issued invoice paid in cash, and a received one paid from the bank.
struct Cards : PostingForms {
    // The documents are member initialisers, so they exist before this body pairs them.
    Cards()
    {
        pair(Payment::of(receipt), issued);
        pair(Payment::of(payment), received);
    }

    void openInvoices()
    {
        user.start([this] { infofa(books, invoices); });
    }

    Faktury issued = test::addInvoice(books, {.casfa = 1210.50_d, .ad1fa = "STAVBY"});
    Faktury received = test::addInvoice(books, {.smefa = "D", .casfa = 500, .cplfa = 200, .plcfa = true});
    Pokladna receipt = test::addCashDocument(books, 1500, {.nazpo = "Stavby"});
    Platby payment = test::addBankItem(books, -500, {.cvupl = 12005, .adrpl = "Nájem"});
    // Declared after the invoices, as members are initialised in that order and the list is meant
    // to hold both. It starts on the issued one.
    ui::Position<Faktury> invoices{books.faktury.all()};
};

TEST_F(Cards, TheCashCardPagesOpensTheInvoiceAndUndoesThePairing)
{
    const Pokladna second = test::addCashDocument(books, -100);
    std::vector copies = books.pokladna.rows();
    // The card pages over copies of the rows, so a document removed from the table later keeps its
    // place in the list.
    const ui::Position list(copies);
    user.start([&] { infopo(books, list); }).shot("cash").click("Skok o jeden dolů");
    // 1500 received less the 100 paid out by the second document.
    EXPECT_EQ(user.value("Na konci"), "1 400,00");
    EXPECT_THAT(user.entries("FAKTURY (0)"), ElementsAre("žádné faktury"));
    // The second document has no invoice, so the click raises no question and paging goes on at
    // once.
    user.click(unpair).press(Qt::Key_PageUp);
    EXPECT_THAT(user.entries("FAKTURY (1)"), ElementsAre("FO-OF-1 Kč: 1 210,50 STAVBY"));

    user.click("Zobrazit informace o faktuře").press(Qt::Key_PageDown).shot("issued");
    EXPECT_EQ(user.value("ÚHRADY (1)"), "PO-P1-1 Kč: 1 210,50 Stavby");
    // The pairing cannot be undone from an invoice card that was itself opened from the cash card.
    EXPECT_FALSE(user.isEnabled(unpair));
    user.press(Qt::Key_Escape);

    user.click(unpair).no("dokladu P1-1\nproti faktuře OF-1 ?").ok("Zaúčtování bylo ponecháno beze změn.");
    user.click(unpair).yes("Zrušit zaúčtování");
    // The pairing had used 1210.50 of the 1500, leaving 289.50; the undo adds the 1210.50 back.
    EXPECT_EQ(user.value("K zaúčtování v Kč"), "1 500,00");
    EXPECT_TRUE(user.has("FAKTURY (0)"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);

    // Paging onto a document that has since been deleted must not upset the open card.
    books.pokladna.remove(second);
    user.press(Qt::Key_PageDown).finish();
}

TEST_F(Cards, TheInvoiceCardOpensThePaymentAndReversesAClosedPairing)
{
    // Opening a later bank period after the fixture has paired puts the pairing's lines into a
    // closed one, so the undo reverses them instead of deleting them.
    setOpenPeriod(books, Book::Bank, Period(201204));
    invoices.last();
    openInvoices();
    EXPECT_EQ(user.value("ÚHRADY (1)"), "BA-B1-12/005 Kč: 500,00 Nájem");
    EXPECT_TRUE(user.has("Dodavatel"));
    EXPECT_FALSE(user.has("Blok"));
    user.shot("received").click("Zobrazí informace o platbě").shot("bank");
    EXPECT_EQ(user.value("Výpis číslo"), "12/005");
    user.press(Qt::Key_Escape).click(unpair).ok("v uzavřeném období banky").yes("bankovní operace B1-12/005");
    EXPECT_EQ(user.value("ZŮSTATEK V SALDOKONTU"), "500,00");
    // The reversal keeps account and side, negates the amount and is dated into the open period.
    EXPECT_EQ(test::journalOf(books).back(), "2012/04 32100 MD -500,00");
}

TEST_F(Cards, TheInvoiceCardStoresItsMarksAfterAQuestion)
{
    openInvoices();
    EXPECT_FALSE(user.isEnabled("Vytvořen příkaz"));
    user.click("Faktura je soudně vymáhána").no("Nastavit příznak");
    EXPECT_FALSE(stored(issued).u_soudu);
    user.click("Faktura je soudně vymáhána").yes("Nastavit příznak").fill("Blok", "x");
    EXPECT_TRUE(stored(issued).u_soudu);
    // The card stores the block mark in capitals.
    EXPECT_EQ(stored(issued).blok, "X");

    // The received invoice comes next; its account is filled in after the box that allows the
    // change is ticked.
    user.press(Qt::Key_PageDown).tick("změnit").fill("Bankovní účet", "123/0100");
    user.click("Vytvořen příkaz").yes("jako neuhrazenou").click("konec").finish();
    EXPECT_EQ(stored(received).uctfa, "123/0100");
    EXPECT_FALSE(stored(received).plcfa);
    // Taking back the payment order clears the ordered amount of 200 along with the mark.
    EXPECT_EQ(stored(received).cplfa, 0);
    // The caller's list is left on the invoice that the card showed last.
    EXPECT_EQ(invoices.recno(), received.recno);
}

TEST_F(Cards, TheInvoiceCardWritesNothingIntoAnInvoiceDeletedMeanwhile)
{
    const char* const deleted = "mezitím smazal jiný uživatel";
    openInvoices();
    // Deleted behind the open card, which still shows the invoice as it was read.
    books.faktury.remove(issued);
    user.click("Faktura je soudně vymáhána").yes("Nastavit příznak").ok(deleted);
    EXPECT_EQ(user.value("Faktura je soudně vymáhána"), "NE");
    user.fill("Pozn", "volat").ok(deleted).press(Qt::Key_Escape).finish();
    // A deleted record can still be read by its number, which lets the test see that neither the
    // mark nor the note got in.
    const Faktury kept = books.faktury.read(issued.recno);
    EXPECT_EQ(std::tuple(kept.pozn, kept.u_soudu), std::tuple(QString(), false));
}

TEST_F(Cards, AViewerMayOnlyWriteNotes)
{
    station.rights = {};
    station.rights.pr_dp = station.rights.pr_op = true;
    openInvoices();
    // Paging on stores the note and brings up the received invoice. The controls are checked there
    // because the payment order is disabled on an issued invoice whatever the rights.
    user.fill("Pozn", "volat").press(Qt::Key_PageDown);
    EXPECT_EQ(stored(issued).pozn, "volat");
    for (const char* control : {unpair, "změnit", "Vytvořen příkaz"})
        EXPECT_FALSE(user.isEnabled(control)) << control;
}

} // namespace
} // namespace obrix::posting
