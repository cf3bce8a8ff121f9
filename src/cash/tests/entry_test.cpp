/*
 * Runs the entry form of a single cash document from typing to storing, and checks that a refused
 * or failed save leaves rows and desk unchanged and the input in the form to be mended. Second
 * workstations on the same books hold locks or change records between typing and saving, so the
 * save has to compare what the form read with what the books hold by then. Further tests cover
 * foreign currency, the desk's balance and counters, and the default date.
 */
#include "cash/rules/cash_entry.h"
#include "cash/tests/entry_fixture.h"
#include "framework/store/store.h"

namespace obrix::cash {
namespace {

using test::HasText;
using testing::ElementsAre;
using testing::IsEmpty;

class Entry : public EntryTest {
public:
    // Gives P1 40 EUR beside its 1000 crowns, at a listed rate of 25. The list of currencies must
    // already hold EUR, as the found row is used directly.
    void useEuroDesk()
    {
        books.meny.edit(*books.meny.find(Meny::Mena == "EUR"), [](Meny& euro) { euro.kurs = 25; });
        editDesk([](Pokl& row) {
            row.cizmpo = true;
            row.menapo = "EUR";
            row.zustmpo = 40;
        });
    }
};

TEST_F(Entry, DropsAnInvoiceThatNoLongerFitsTheDocument)
{
    addInvoice(501, 500);
    // The invoice was picked for 500,00. Lowering the amount to 400,00 takes it off the document,
    // and the save stops with a notice.
    startEntry().fill("Příjem v Kč", "500").click("faktury").click("vyber").fill("Příjem v Kč", "400").click("uložit");
    EXPECT_THAT(user.takeNotices(), ElementsAre("Zaúčtování na chybnou částku !"));
    // This time the amount stays and the kind changes. A Univerz. document pays no invoice, so the
    // grid empties and the row is stored open.
    user.click("faktury").click("vyber").choose("Doklad", "Univerz.");
    EXPECT_THAT(grid.rows(), IsEmpty());
    user.click("uložit");
    EXPECT_THAT(rows(), ElementsAre("1 U 1000,00 400,00 400,00"));
    leave();
}

// A partner may be typed by the company number, but the document names it by the partner's own number.
TEST_F(Entry, TakesAPartnerTypedByItsCompanyNumber)
{
    books.afm.append({.fcis = 15, .fna1 = "Papírnictví", .fico = 12345678});
    startEntry("Univerz.").fill("Příjem v Kč", "500").fill("Partner", "12345678");
    EXPECT_EQ(user.value("Partner"), "15");
    EXPECT_EQ(user.value("Název partnera"), "Papírnictví");
    user.click("uložit");
    leave();
    EXPECT_EQ(books.pokladna.row().cfmpo, 15);
}

// As in the other entry forms, Ctrl+Enter stores, but in the partner box it opens the partner picker.
TEST_F(Entry, CtrlEnterStoresTheDocumentAndInThePartnerBoxPicksAPartner)
{
    books.afm.append({.fcis = 15, .fna1 = "Papírnictví"});
    startEntry("Univerz.").fill("Příjem v Kč", "500").click("Partner").press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(user.title(), "Adresář partnerů");
    user.click("vyber").click("Příjem v Kč").press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(books.pokladna.all().count(), 1);
    EXPECT_EQ(books.pokladna.row().cfmpo, 15);
    leave();
}

TEST_F(Entry, KeepsARefusedDocumentInTheForm)
{
    // The entry period is March 2012, so 1 April is refused. The date typed instead has to outlast
    // the refusals that follow.
    startEntry().fill("Dne", "01042012").ok("Datum neleží v aktuálním období !").enter("20032012");
    user.choose("Doklad", "Daňový").click("uložit").fill("Příjem v Kč", "120").type("\n\n\n");
    user.press(Qt::Key_Escape).no("Zrušit tento pokladní doklad ?");
    // The tax was worked out for 120,00 and no longer agrees with 130,00. Osv. settles that below,
    // so the next save gets as far as the lock.
    user.click("Příjem v Kč").type("130").click("uložit");
    EXPECT_THAT(user.takeNotices(), ElementsAre("Chybně zadané daně"));

    user.click("Osv.");
    test::Workstation second(*this);
    {
        // The second station holds a lock that the save needs. It ends with this block, after
        // which the same click succeeds.
        const auto locks = posting::zamkni_hkf(second.books, "P");
        user.click("uložit").ok("Účetní");
    }
    EXPECT_THAT(rows(), IsEmpty());
    user.click("uložit");
    EXPECT_THAT(rows(), ElementsAre("1 D 1000,00 130,00 130,00"));
    EXPECT_EQ(user.value("Dne"), "20.03.2012");
    // The open form keeps the desk's record locked after a save too, so another station cannot
    // lock it before leave.
    EXPECT_THROW((void)second.books.pokl.lockRecord(desk().recno), Refusal);
    leave();
}

// The books' folder fails under the open form: the disk gives no room for the journal, the network drive drops, or
// another station keeps reading for longer than a write waits.
TEST_F(Entry, KeepsTheDocumentInTheFormWhileTheFolderFailsAndStoresItOnceItIsBack)
{
    const QString folder = station.companyFolder();
    const QString database = QDir(folder).filePath(Store::databaseFileName);
    const QString journal = database + "-journal";
    test::Workstation reader(*this);
    // With the wait cut to 50 ms, the case with a busy reader fails quickly instead of holding up
    // the test.
    station.store.setPatience(std::chrono::milliseconds(50));
    // Each function sets up a fault, runs the save within it and removes the fault again, so that
    // the second save of the round can succeed.
    const std::vector<std::function<void(const std::function<void()>&)>> faults{
        [&](const auto& save) {
            // A directory that has the journal's name keeps the journal file from being created,
            // and the write fails.
            ASSERT_TRUE(QDir().mkdir(journal));
            save();
            ASSERT_TRUE(QDir().rmdir(journal));
        },
        [&](const auto& save) {
            ASSERT_TRUE(QDir().rename(folder, folder + "-away"));
            save();
            ASSERT_TRUE(QDir().rename(folder + "-away", folder));
        },
        [&](const auto& save) { reader.station.store.reading(folder, save); },
    };
    user.expectsErrors = true;
    for (std::size_t fault = 0; fault < faults.size(); ++fault) {
        startEntry("Univerz.").fill("Příjem v Kč", "500");
        faults[fault]([&] {
            user.click("uložit");
            EXPECT_TRUE(user.sees("Popis chyby: Soubor " + database + ": ")) << fault;
            user.press(Qt::Key_Escape);
        });
        EXPECT_EQ(user.value("Příjem v Kč"), "500,00") << fault;
        // Each earlier round stored one document, so the count equals the index as long as the
        // failed save left nothing behind.
        EXPECT_EQ(books.pokladna.count(), fault) << fault;
        user.click("uložit");
        user.press(Qt::Key_Escape).finish();
    }
    EXPECT_THAT(rows(),
                ElementsAre("1 U 1000,00 500,00 500,00", "2 U 1500,00 500,00 500,00", "3 U 2000,00 500,00 500,00"));
    // Failed saves use up no number: rows 1 to 3 are stored and 4 comes next.
    EXPECT_EQ(desk().cispop, 4);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(Entry, StoresNothingOfAPaymentWhoseInvoiceHasChanged)
{
    const struct {
        std::function<void(Faktury&)> change;
        QString refusal;
    } cases[] = {
        {[](Faktury& row) { row.casfa = row.zbyfa = 100; }, "Fakturu OF-1 mezitím uhradil nebo opravil jiný uživatel."},
        {[](Faktury& row) { row.cfmfa = 77; }, "Fakturu OF-1 mezitím změnil jiný uživatel."},
    };
    for (const auto& each : cases) {
        const Faktury invoice = addInvoice(501, 500);
        startEntry().fill("Příjem v Kč", "500").click("faktury").click("vyber");
        books.faktury.edit(invoice, each.change);
        user.click("uložit").ok(each.refusal + " Nic nebylo zaúčtováno.");
        EXPECT_THAT(rows(), IsEmpty());
        EXPECT_EQ(std::tuple(desk().zustpo, desk().cispop), std::tuple(1000, 0));
        user.press(Qt::Key_Escape).yes("Zrušit tento pokladní doklad ?").finish();
        // Both cases use symbol 501, so an invoice left over from the first could be picked in the
        // second.
        books.faktury.remove(invoice);
    }
}

// The greyed kind of an invoice payment follows its direction, as a tax document's would.
TEST_F(Entry, ShowsTheKindOfTheDirectionWhileTheVatIsGreyed)
{
    configure([](Dod& company) {
        company.def_ddn = "A4";
        company.def_ddp = "B1";
    });
    startEntry().fill("Příjem v Kč", "500");
    EXPECT_FALSE(user.isEnabled("Druh"));
    EXPECT_TRUE(user.value("Druh").startsWith("B1")) << user.value("Druh");
    user.fill("Výdej v Kč", "300");
    EXPECT_TRUE(user.value("Druh").startsWith("A4")) << user.value("Druh");
    user.click("uložit");
    EXPECT_EQ(books.pokladna.row().dddpo, "");
    leave();
}

TEST_F(Entry, ConvertsTheAmountsOfAForeignDesk)
{
    useEuroDesk();
    station.cftpd = 3;
    startEntry();
    EXPECT_THAT(user.entries("Doklad"), ElementsAre("Faktura-úhrada", "Daňový doklad", "Univerz. doklad"));
    // The expense of 7 is typed first to show that entering a receipt clears it.
    user.fill("Výdej v EUR", "7").fill("Příjem v EUR", "100").enter("25,5").shot("foreign");
    EXPECT_EQ(user.value("Výdej v EUR"), "0,00");
    user.click("doklad");
    EXPECT_THAT(user.paper.take(), HasText("100,00 EUR, kurs 25,500"));
    // The desk holds 40 + 100 = 140 EUR, so 141 is one too many. The rate of 25,5 stays in the
    // form for this document.
    user.click("uložit").fill("Výdej v EUR", "141").click("uložit").ok("Zůstatek je menší než nula !");
    user.fill("Výdej v EUR", "10").click("uložit");
    // Receipts and expenses are numbered in separate series here, hence two rows with number 1.
    // The second takes 10 * 25,5 = 255,00 crowns.
    EXPECT_THAT(rows(), ElementsAre("1 U 1000,00 2550,00 2550,00", "1 U 3550,00 -255,00 -255,00"));
    EXPECT_EQ(std::tuple(desk().zustpo, desk().zustmpo), std::tuple(3295, 130));
    leave();
}

// At a negative rate a receipt in the currency would be stored as an expense in crowns.
TEST_F(Entry, RefusesANegativeRateOfAForeignDesk)
{
    useEuroDesk();
    startEntry();
    user.fill("Příjem v EUR", "100").enter("-25").click("uložit").ok("Kurs nesmí být záporný !");
    EXPECT_EQ(books.pokladna.count(), 0);
    user.type("25\n").click("uložit");
    EXPECT_THAT(rows(), ElementsAre("1 U 1000,00 2500,00 2500,00"));
    leave();

    // The storing rule refuses the rate as well, so a caller that does not go through the form is
    // held to the same limit.
    CashEntry typed = CashEntry::first(books, desk());
    typed.document.datpo = QDate(2012, 3, 20);
    typed.document.kurspo = -25;
    typed.setMovement(books, 100);
    EXPECT_EQ(test::refusalOf([&] { storeEntry(books, typed); }), "Kurs nesmí být záporný !");
    EXPECT_EQ(books.pokladna.count(), 1);
}

TEST_F(Entry, RefusesADeskThatCannotBeUsed)
{
    station.rights.pr_vse = false;
    station.rights.pr_pvs = "P2";
    startEntry().ok("Nemáte právo přístupu k této pokladně").finish();
    // Both desks are now named, one straight after the other, so the refusals below come from the
    // lock and the currency and not from the right.
    station.rights.pr_pvs = "P2P1";
    {
        test::Workstation second(*this);
        const Lock held = second.books.pokl.lockRecord(desk().recno);
        startEntry().ok("").finish();
    }
    editDesk([](Pokl& row) {
        row.cizmpo = true;
        row.menapo = "XYZ";
    });
    startEntry().ok("Měna s označením XYZ není v číselníku cizích měn !").finish();
}

// The rate is quoted for the units that the list gave when the crowns were worked out: once another station has
// changed them, the document is refused as shown and stored again under the new ones.
TEST_F(Entry, RefusesADocumentConvertedUnderUnitsChangedMeanwhile)
{
    useEuroDesk();
    startEntry();
    user.fill("Příjem v EUR", "100").enter("25");
    {
        test::Workstation second(*this);
        second.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    }
    user.click("uložit").ok("Množství měny v číselníku měn mezitím změnil jiný uživatel.");
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_EQ(desk().zustpo, 1000);
    // This save works with the changed units: 100 * 25 / 100 = 25,00 crowns, where one unit gave
    // 2500,00.
    user.click("uložit");
    EXPECT_THAT(rows(), ElementsAre("1 U 1000,00 25,00 25,00"));
    leave();
}

// A currency taken off the list meanwhile quotes no other units: the crowns shown are stored, not refused and then
// worked out again as if the rate were for one unit.
TEST_F(Entry, StoresAsShownADocumentWhoseCurrencyLeftTheListMeanwhile)
{
    useEuroDesk();
    books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    startEntry();
    // At 2500 for 100 units, 100 EUR are worth 2500,00 crowns. Read as a rate for one unit, it
    // would make 250 000,00.
    user.fill("Příjem v EUR", "100").enter("2500");
    {
        test::Workstation second(*this);
        second.books.meny.where(Meny::Mena == "EUR").remove();
    }
    user.click("uložit");
    EXPECT_THAT(rows(), ElementsAre("1 U 1000,00 2500,00 2500,00"));
    leave();
}

// The counter holds six digits: the row that would leave it no next number ends the series instead of restarting it.
TEST_F(Entry, RefusesTheRowThatWouldExhaustTheDesksSeries)
{
    editDesk([](Pokl& row) { row.cispop = 999998; });
    startEntry("Univerz.").fill("Příjem v Kč", "500").click("uložit");
    EXPECT_THAT(rows(), ElementsAre("999998 U 1000,00 500,00 500,00"));
    // Row 999998 left 999999 as the next number. Using that one too would need 1000000 after it,
    // so the row is refused, and balance and counter stay as they were.
    user.fill("Příjem v Kč", "300").click("uložit").ok("Číselná řada řádků pokladny P1 je vyčerpána !");
    EXPECT_THAT(rows(), ElementsAre("999998 U 1000,00 500,00 500,00"));
    EXPECT_EQ(std::tuple(desk().zustpo, desk().cispop), std::tuple(1500, 999999));
    user.press(Qt::Key_Escape).yes("Zrušit tento pokladní doklad ?").finish();
}

TEST_F(Entry, OffersToMendWhatDoesNotFollowFromTheLastDocument)
{
    test::addCashDocument(books, 100);
    test::addCashDocument(books, -30);
    editDesk([](Pokl& row) {
        row.zustpo = 900;
        row.cispov = 9;
    });
    // The documents give 1000,00 + 100,00 - 30,00 = 1070,00 against the 900,00 written into the
    // desk. Each question stands alone: yes corrects the balance, no leaves the expense counter at
    // 9.
    startEntry().yes("Zůstatek v pokladně nenavazuje!").no("Číslo řádku výdeje v pokladně nenavazuje! Opravit ?");
    EXPECT_EQ(user.value("Na počátku"), "1 070,00");
    EXPECT_EQ(desk().cispov, 9);
    user.press(Qt::Key_Escape).finish();

    editDesk([](Pokl& row) {
        // With cispo on, both directions share one series and the question names neither. The
        // stored rows end at 1, so 2 comes next.
        row.cispo = true;
        row.cispop = 7;
    });
    startEntry().yes("Číslo řádku v pokladně nenavazuje!");
    EXPECT_EQ(user.value("Řádek číslo"), "2");
    user.press(Qt::Key_Escape).finish();

    editDesk([](Pokl& row) { row.cispop = 0; });
    // Once the rows lie in December 2011 they set no number to follow, and the form opens without
    // a question although the counter is 0.
    books.pokladna.all().edit([](Pokladna& row) { row.obdpo = Period(201112); });
    startEntry().press(Qt::Key_Escape).finish();
}

// A counter left behind the rows of its desk shows and stores the number after them, though the user keeps it.
TEST_F(Entry, ShowsAndStoresTheNumberAfterTheRowsItsCounterFellBehind)
{
    for (const int amount : {100, 200, 300})
        test::addCashDocument(books, amount);
    // Rows 1 to 3 exist while the counter offers 2, so following it would give out a number twice.
    editDesk([](Pokl& row) { row.cispop = 2; });
    startEntry().no("Číslo řádku příjmu v pokladně nenavazuje! Opravit ?").choose("Doklad", "Univerz.");
    EXPECT_EQ(user.value("Řádek číslo"), "4");
    user.fill("Příjem v Kč", "50").click("uložit");
    EXPECT_TRUE(rows().last().startsWith("4 U 1600,00")) << rows().last().toStdString();
    EXPECT_EQ(desk().cispop, 5);
    leave();
}

// A day within the period is kept. Of later days, one in the same year gives the first day of the
// period, and one in the next year gives the last.
TEST(DefaultDate, LiesInTheEntryPeriod)
{
    EXPECT_EQ(defaultDate(Period(201203), {2012, 3, 10}), QDate(2012, 3, 10));
    EXPECT_EQ(defaultDate(Period(201203), {2012, 6, 20}), QDate(2012, 3, 1));
    EXPECT_EQ(defaultDate(Period(201212), {2013, 1, 15}), QDate(2012, 12, 31));
}

} // namespace
} // namespace obrix::cash
