/*
 * Drives the credit note and invoice note dialogs of the register, mostly through its screen, and
 * then reads the stored invoice back. The dialog tests open one side of the register, click a
 * button for the current invoice, fill boxes and save; one table-driven test calls storeCreditNote
 * directly to check the period rule without the screen. Several tests add a second Workstation on
 * the same books to lock, edit or delete the invoice between opening and saving. Because stored()
 * rereads by record number, it shows what was written and not what the screen holds.
 */
#include "invoices/rules/invoice_notes.h"
#include "invoices/tests/register_fixture.h"

namespace obrix::invoices {
namespace {

using namespace test;

using Notes = RegisterTest;

// The dialog previews the claim period as the date changes, and the last check compares the stored
// row with that preview. The note belongs to 2012/03, so 15 February still shows 2012/03 while 10
// April shows 2012/04.
TEST_F(Notes, VerifyingACreditNoteClaimsItInThePeriodOfItsDate)
{
    const Faktury note = addInvoice(books, {.cisfa = 5, .casfa = -300, .dobropis = 1});
    open("O").click("dobropis");
    EXPECT_EQ(user.title(), "Odsouhlasení dobropisu");
    EXPECT_EQ(user.value("Ke dni"), "15.03.2012");
    EXPECT_TRUE(user.isEnabled("Ke dni"));
    user.choose("Nastavit na", " - ");
    EXPECT_FALSE(user.isEnabled("Ke dni"));
    // A date before the note's own period is claimed in that period, as the store will do.
    user.choose("Nastavit na", "Ověřený").fill("Ke dni", "15.02.2012");
    EXPECT_EQ(user.value("Bude uplatněn v přiznání k DPH v období"), "2012/03");
    user.fill("Ke dni", "10.04.2012");
    EXPECT_EQ(user.value("Bude uplatněn v přiznání k DPH v období"), "2012/04");
    // Without a date the note is claimed in its own period.
    user.fill("Ke dni", "");
    EXPECT_EQ(user.value("Bude uplatněn v přiznání k DPH v období"), "2012/03");
    // The date is not typed again below: going to unverified and back must bring 2012/04 back from
    // what the box still holds.
    user.fill("Ke dni", "10.04.2012");
    // Any other state is stored without a claim of its own, and the box says so until the note is verified again.
    user.choose("Nastavit na", "Neověřený");
    EXPECT_EQ(user.value("Bude uplatněn v přiznání k DPH v období"), "2012/03");
    user.choose("Nastavit na", "Ověřený");
    EXPECT_EQ(user.value("Bude uplatněn v přiznání k DPH v období"), "2012/04");

    // A refused lock keeps what was chosen in the open dialog.
    {
        Workstation second(*this);
        // The inner block limits the lock's life. It is released at the closing brace, before the
        // station that took it goes, so the second save can succeed.
        const Lock held = second.books.faktury.lockRecord(note.recno);
        user.click(" uložit").ok("Nemohl jsem uzamknout záznam");
        EXPECT_EQ(user.title(), "Odsouhlasení dobropisu");
    }
    user.shot("ods_dobropis").click(" uložit");
    EXPECT_EQ(grid.background(grid.currentRow(), "Dob."), QColor(192, 255, 192));
    leave();

    const Faktury verified = stored(note);
    // April lies after the note's own 2012/03, so the claim is written out as ddpriz 1 with period
    // 201204.
    EXPECT_EQ(std::tie(verified.dobropis, verified.dobrop_d, verified.ddpriz, verified.ddobdfa),
              std::tuple(2, QDate(2012, 4, 10), 1, Period(201204)));
}

TEST_F(Notes, TheStateOfACreditNoteDecidesItsVatPeriod)
{
    struct Case {
        const char* name;
        CreditNote state;
        QDate date;
        int ddpriz;
        Period ddobdfa;
    };
    // The last two columns are the expected claim. A date up to the end of the note's own period
    // gives 0 and an empty period; 2 May gives 1 and 201205.
    const Case cases[] = {
        {"a date of its own period", CreditNote::Verified, {2012, 3, 31}, 0, {}},
        {"an earlier date", CreditNote::Verified, {2012, 2, 1}, 0, {}},
        {"no date", CreditNote::Verified, {}, 0, {}},
        {"a later date", CreditNote::Verified, {2012, 5, 2}, 1, Period(201205)},
        {"back to unverified", CreditNote::Unverified, {2012, 5, 2}, 0, {}},
        {"no credit note", CreditNote::None, {2012, 5, 2}, 0, {}},
    };
    // Each case gets a fresh invoice that already carries a claim in 201206, so an expected 0 and
    // empty period proves that the old claim was cleared, not that it was never there.
    for (const Case& each : cases) {
        // A supplementary claim gives way too.
        const Faktury note = addInvoice(books, {.casfa = -100, .ddpriz = 2, .ddobdfa = Period(201206), .dobropis = 1});
        storeCreditNote(books, note, {each.state, each.date, {}});
        const Faktury row = stored(note);
        // The date is kept for a verified note alone. The cases that pass 2 May with another state
        // must read back a null date.
        const QDate date = each.state == CreditNote::Verified ? each.date : QDate();
        EXPECT_EQ(std::tie(row.dobropis, row.dobrop_d, row.ddpriz, row.ddobdfa),
                  std::tuple(static_cast<int>(each.state), date, each.ddpriz, each.ddobdfa))
            << each.name;
    }
}

TEST_F(Notes, ASupplierInvoiceHasOnlyItsNote)
{
    books.blokypoh.append({.drubl = "K1", .nazbl = "Konkurz"});
    // The block and pozn are filled beforehand to show that saving this dialog, which writes tip,
    // leaves both as they were.
    const Faktury invoice = addInvoice(books, {.smefa = "D", .casfa = 100, .blok = "K1", .pozn = "Staré"});
    open("D").click("pozn.");
    EXPECT_FALSE(user.has("Blok pohledávek"));
    user.fill("Poznámka k faktuře", "Reklamace").shot("pozn_fa").click(" uložit");
    leave();
    EXPECT_EQ(stored(invoice).tip, "Reklamace");
    EXPECT_EQ(stored(invoice).blok, "K1");
    EXPECT_EQ(stored(invoice).pozn, "Staré");
}

TEST_F(Notes, AReceivableGetsItsBlockFromTheDialogOrFromTheList)
{
    books.blokypoh.append({.drubl = "S2", .nazbl = "Soud"});
    books.blokypoh.append({.drubl = "K1", .nazbl = "Konkurz"});
    const Faktury invoice = addInvoice(books, {.casfa = 100});
    open("O").click("pozn.");
    // The codes come sorted although S2 was added first, and the blank entry ahead of them is the
    // way to clear a block.
    EXPECT_EQ(user.entries("Blok pohledávek"), QStringList({" ", "K1", "S2"}));
    user.choose("Blok pohledávek", "S2").fill("Poznámka k pohled.", "Žaloba podána").click(" uložit");
    EXPECT_EQ(stored(invoice).blok, "S2");
    EXPECT_EQ(stored(invoice).pozn, "Žaloba podána");

    user.choose("Nastavit blok", "K1");
    // A double click in this column applies the block chosen above the list at once. The title
    // check below proves that no dialog opened.
    grid.doubleClick(grid.currentRow(), "Bl.");
    EXPECT_EQ(stored(invoice).blok, "K1");
    EXPECT_EQ(user.title(), "ODBĚRATELÉ - hledání faktur");
    // The blank entry is a space on screen but is stored as an empty block.
    user.choose("Nastavit blok", " ");
    grid.doubleClick(grid.currentRow(), "Bl.");
    leave();
    EXPECT_EQ(stored(invoice).blok, "");
}

TEST_F(Notes, TheBlockFromTheListGoesOnlyIntoTheInvoiceAsItIsStoredNow)
{
    books.blokypoh.append({.drubl = "K1", .nazbl = "Konkurz"});
    const Faktury invoice = addInvoice(books, {.casfa = 100});
    open("O").choose("Nastavit blok", "K1");
    Workstation second(*this);
    // The list was read before this edit, so writing back the whole listed row would lose the new
    // pozn. The block alone has to change.
    second.books.faktury.edit(invoice, [](Faktury& row) { row.pozn = "Žaloba podána"; });
    grid.doubleClick(grid.currentRow(), "Bl.");
    EXPECT_EQ(std::tuple(stored(invoice).blok, stored(invoice).pozn), std::tuple("K1", "Žaloba podána"));

    // The first double click left K1 in the row. Emptying it before the removal makes a wrongly
    // accepted second write visible in the last check.
    second.books.faktury.edit(invoice, [](Faktury& row) { row.blok = ""; });
    second.books.faktury.remove(invoice);
    grid.doubleClick(grid.currentRow(), "Bl.");
    user.ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    leave();
    EXPECT_EQ(stored(invoice).blok, "");
}

// Refusal leaves each dialog open with its input. The final check reads the deleted row itself,
// which can still be read by its number, to show that neither save reached it.
TEST_F(Notes, BothDialogsRefuseAnInvoiceDeletedMeanwhileAndKeepWhatWasTyped)
{
    const Faktury invoice = addInvoice(books, {.cisfa = 5, .casfa = -300, .dobropis = 1});
    open("O").click("pozn.").fill("Poznámka k faktuře", "Reklamace");
    Workstation second(*this);
    second.books.faktury.remove(invoice);
    user.click(" uložit").ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    EXPECT_EQ(user.title(), "Oprava poznámky na faktuře");
    EXPECT_EQ(user.value("Poznámka k faktuře"), "Reklamace");
    user.click(" konec");
    // The register no longer opens a deleted invoice, so this one is deleted while its dialog is open.
    second.books.faktury.recall(invoice.recno);
    user.click("dobropis").choose("Nastavit na", "Ověřený");
    second.books.faktury.remove(invoice);
    user.click(" uložit").ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    EXPECT_EQ(user.title(), "Odsouhlasení dobropisu");
    EXPECT_EQ(user.value("Nastavit na"), "Ověřený");
    user.click(" konec");
    leave();

    EXPECT_EQ(std::tuple(stored(invoice).tip, stored(invoice).dobropis), std::tuple("", 1));
}

} // namespace
} // namespace obrix::invoices
