/*
 * Covers the closing of a month, the later posting of invoices stored without one, and the cards
 * of invoice types. Closing refuses while unposted invoices remain, and when it succeeds it locks
 * the journal lines and moves the period of the book, so the tests post first and close after.
 * Where types are closed one by one, the book's period depends on those of its types. Several
 * tests open a second workstation on the same data and change a record between what the user sees
 * and what the user confirms, to show that the store checks again.
 */
#include "framework/store/sql.h"
#include "invoices/forms/checked_account.h"
#include "invoices/forms/type_list.h"
#include "invoices/rules/deferred_posting.h"
#include "invoices/tests/entry_fixture.h"

namespace obrix::invoices {

namespace {

using namespace test;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Closing = EntryTest;
using DeferredPosting = EntryTest;
using Types = EntryTest;

TEST_F(Closing, WaitsForThePostingAndLocksIt)
{
    // Adds only the accounts that the chart lacks, since the sample may hold some of them already.
    for (const int account : {34301, 34302, 13200, 13290, 50400})
        if (!books.anucty.find(Anucty::Aucet == account))
            books.anucty.append({.aucet = account});
    run("pdruf");
    grid.select("OZN", "DF").click("oprava").fill("UD1FA", "34301").fill("UD2FA", "34302").fill("Proti", "50400");
    // The second base is marked up by 1,25: 1000 gives 1250 on 13200, and the difference of -250
    // goes to 13290.
    user.page("Proúčtování prodejních cen").fill("ZAK2FA", "1,25").enter("13200").enter("13290");
    user.click("konec").click("konec").finish();
    // The parts make up the whole: 500 + 1000 + 70 + 200 = 1770.
    addInvoice(books, {.smefa = "D", .casfa = 1770, .casfa1 = 500, .casfa2 = 1000, .danfa1 = 70, .danfa2 = 200});

    // The unposted invoice stops the closing before it asks anything.
    run("uzaverf('D')").ok("nebyly zaúčtovány všechny faktury.").finish();
    run("uctfa('D')").type("\n").click("uložit").click("konec").finish();
    // Declining the question leaves the month open, so that the next attempt can still close it.
    run("uzaverf('D')").no("DODAV.FA za období 2012/03 ?").ok("nebyla proveena.").finish();
    run("uzaverf('D')").yes("DODAV.FA").ok("bylo nastaveno období 2012/04 !").finish();

    // Selects locked lines only, so a line that the closing failed to lock would be missing here.
    // The debits 70 + 200 + 1250 - 250 + 500 equal the credit of 1770.
    EXPECT_THAT(journalOf(books, Hlaknif::Dtyp == "FD" && Hlaknif::Zamk),
                ElementsAre("2012/03 32100 DAL 1770,00", "2012/03 34301 MD 70,00", "2012/03 34302 MD 200,00",
                            "2012/03 13200 MD 1250,00", "2012/03 13290 MD -250,00", "2012/03 50400 MD 500,00"));
    // The suppliers' book and its type move on to April and the locked period becomes March, while
    // the company's own period stays at March.
    const Dod company = books.dod.row();
    EXPECT_THAT((std::array{company.dobdd, company.dobdzd, company.dobd, type("DF").obdjf}),
                ElementsAre(Period(201204), Period(201203), Period(201203), Period(201204)));
    // Both a second closing of the same month and a second posting find nothing left to do.
    run("uzaverf('D')").ok("Dodav.faktury již byly za období 2012/03 uzavřeny").finish();
    run("uctfa('D')").ok("Nejsou žádné faktury k zaúčtování !").finish();
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Closing, ALockedCompanyRecordChangesNothing)
{
    enter(100, prePosted, "O");
    store("O");
    Workstation second(*this);
    // The other station holds the company record until the end of the test, so the closing cannot
    // write the new period.
    const Lock lock = second.books.dod.lockRecord(books.dod.row().recno);
    run("uzaverf('O')").yes("ODBĚR.FA").ok("").ok("Uzávěrka nebyla provedena.").finish();
    // The closing is all or nothing: with the period unchanged, no journal line may be left locked
    // either.
    EXPECT_EQ(books.dod.row().dobdo, Period(201203));
    EXPECT_EQ(journalOf(books, Hlaknif::Zamk), QStringList());
}

TEST_F(Closing, ByTypesTheBookFollowsItsLastType)
{
    // Makes the suppliers' types close one by one, so the form shows a list of them.
    configure([](Dod& company) { company.dobdjd = true; });
    enter(100, prePosted);
    store();
    // Leaving the list without closing a type is reported and changes nothing.
    run("uzaverf('D')").press(Qt::Key_Escape).ok("Uzávěrka faktur nebyla provedena.").finish();
    // Closes the type in the given row and returns the book's period with the number of locked
    // journal lines.
    const auto closeType = [&](int row) {
        run("uzaverf('D')");
        grid.click(row, "Uzavřít").click("Uzavřít pro účtování").ok("2012/04").finish();
        return std::pair(books.dod.row().dobdd, journalOf(books, Hlaknif::Zamk).size());
    };
    // After the first type the other is still open in March, so the book stays there and nothing
    // is locked. The last type moves the book to April and locks the two lines of the posted
    // invoice.
    EXPECT_EQ(closeType(1), std::pair(Period(201203), qsizetype(0)));
    EXPECT_EQ(closeType(0), std::pair(Period(201204), qsizetype(2)));
}

TEST_F(Closing, ByTypesRefusesAMonthThatAnotherStationClosedMeanwhile)
{
    configure([](Dod& company) { company.dobdjd = true; });
    run("uzaverf('D')");
    // The form has now read March as the open month. Everything after this point happens behind
    // its back.
    grid.click(0, "Uzavřít");
    // Meanwhile another station closed March and April in every book.
    books.drufakt.where(Drufakt::Smefa == "D").edit([](Drufakt& type) { type.obdjf = Period(201205); });
    // Moves every book as well as the types, so that the stored data agree and only the open form
    // is out of date.
    configure([](Dod& company) {
        company.dobdp = company.dobdb = company.dobdd = company.dobdo = company.dobd = Period(201205);
        company.dobdzd = Period(201204);
    });
    // The closing has to compare the month on the screen with the stored one once more before it
    // writes.
    user.click("Uzavřít pro účtování").ok("Dodav.faktury již byly za období 2012/03 uzavřeny");
    user.ok("Uzávěrka nebyla provedena.").finish();
    // The periods of the other station survive. Writing from the stale form would have taken the
    // locked period from April back to March.
    EXPECT_EQ(std::pair(books.dod.row().dobdzd, books.dod.row().dobdd), std::pair(Period(201204), Period(201205)));
}

TEST_F(Closing, ByTypesLeavesTheLockedPeriodOfABookAheadAsItIs)
{
    // The suppliers are closed up to April, while the cash book still stands at March.
    configure([](Dod& company) {
        // A book may run ahead of the company. Here the suppliers stand at May and are locked up
        // to April.
        company.dobdjd = true;
        company.dobdd = company.dobdb = company.dobdo = Period(201205);
        company.dobdzd = Period(201204);
    });
    books.drufakt.where(Drufakt::Smefa == "D").edit([](Drufakt& type) { type.obdjf = Period(201205); });
    run("uzaverf('D')").click("Uzavřít pro účtování").ok("2012/04").finish();
    // Closing the company's March must not carry its result over to a book that is further on: the
    // locked period stays at April and the book at May.
    EXPECT_EQ(std::pair(books.dod.row().dobdzd, books.dod.row().dobdd), std::pair(Period(201204), Period(201205)));
}

TEST_F(DeferredPosting, PostsIntoTheOpenPeriodAndOnlyOnce)
{
    const Faktury taken = addInvoice(books, {.casfa = 5});
    // Dated January, yet its lines appear in 2012/03, the period open when it is posted. The
    // credits of 210 and 1000 balance the debit of 1210.
    addInvoice(books, {.obdfa = Period(201201), .casfa = 1210, .ad1fa = "Papírny", .casfa2 = 1000, .danfa2 = 210});
    EXPECT_THAT(run("uctfa('O')").click("tisk").printed(), HasText("Přehled nezaúčtovaných odběratelských faktur"));
    user.click("info").press(Qt::Key_Escape).click("zaúčtovat");
    // Marks the invoice as posted while its lines are open in the editor, as another user would.
    // Saving then has to be refused.
    books.faktury.edit(taken, [](Faktury& invoice) { invoice.zucfa = true; });
    user.click("uložit").ok("mezitím zaúčtoval");
    grid.click(0).click("zaúčtovat").click("uložit");
    // Only the three lines of the second invoice are there, so the refused attempt left nothing in
    // the journal.
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 31100 MD 1210,00", "2012/03 34320 DAL 210,00", "2012/03 60200 DAL 1000,00"));
}

// The invoice shown is posted or deleted at another station: its neighbour must not take its place under the button.
TEST_F(DeferredPosting, RefusesNamingItAnInvoiceTakenAwayWhileItWasShown)
{
    // The numbers in the messages follow from the loop: each round adds two invoices, so the one
    // shown is OF-1 in the first round and OF-3 in the second.
    const struct {
        const char* refusal;
        std::function<void(Books&, const Faktury&)> change;
    } cases[] = {
        {"Fakturu OF-1 mezitím zaúčtoval jiný uživatel.",
         [](Books& other, const Faktury& row) { other.faktury.edit(row, [](Faktury& it) { it.zucfa = true; }); }},
        {"Fakturu OF-3 mezitím smazal jiný uživatel.",
         [](Books& other, const Faktury& row) { other.faktury.remove(row); }},
    };
    Workstation other(*this);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.refusal);
        const Faktury shown = addInvoice(books, {.casfa = 100});
        const Faktury neighbour = addInvoice(books, {.casfa = 200});
        // The list is read before the other station makes its change, so it still shows the
        // invoice that is then taken away.
        run("uctfa('O')");
        each.change(other.books, shown);
        user.click("zaúčtovat").ok(each.refusal);
        // After the refusal the list is read anew and holds the neighbour alone. Posting it takes
        // a fresh click, so the user can see which invoice it is.
        EXPECT_EQ(grid.count(), 1);
        user.click("zaúčtovat").click("uložit").click("konec").finish();
        EXPECT_TRUE(books.faktury.read(neighbour.recno).zucfa);
    }
    // Each round posts just its neighbour of 200,00. A line of 100,00 would mean that an invoice
    // taken away had been posted after all.
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 31100 MD 200,00", "2012/03 60200 DAL 200,00",
                                              "2012/03 31100 MD 200,00", "2012/03 60200 DAL 200,00"));
}

// The type's account changed after the invoice was stored on the old one, where its payments will settle it.
TEST_F(DeferredPosting, PostsTheInvoiceOnTheAccountItIsKeptOn)
{
    // The new account is in the chart, so using it would raise no error and only the journal can
    // show which of the two was taken.
    books.anucty.append({.aucet = 31110, .anazev = "Odběratelé EU"});
    books.drufakt.where(Drufakt::Drufa == "OF").edit([](Drufakt& type) { type.uctfa = 31110; });
    addInvoice(books, {.casfa = 1000});
    run("uctfa('O')").click("zaúčtovat").click("uložit").click("konec").finish();
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 31100 MD 1000,00", "2012/03 60200 DAL 1000,00"));
}

// The editor checks the lines before it waits for the locks; the store checks them again once it holds them.
TEST_F(DeferredPosting, LinesOnAnAccountThatAnotherStationTookFromTheChartMeanwhileAreRefused)
{
    const Faktury invoice = addInvoice(books, {.casfa = 1000});
    // The lines are prepared while 60200 is still in the chart, so they are valid at this moment
    // and go stale with the removal below.
    const posting::PrePosting lines = posting::prePostInvoice(books, invoice);
    Workstation second(*this);
    second.books.anucty.where(Anucty::Aucet == 60200).remove();
    // The locks are taken in the call itself, after the account is gone, so the check that refuses
    // here is the one made by the store.
    EXPECT_THAT(refusalOf([&] { postInvoice(books, invoice, lines, posting::zamkni_hkf(books, "F")); }).toStdString(),
                HasSubstr("60200"));
    EXPECT_EQ(journalOf(books), QStringList());
    // The flag must stay unset together with the empty journal, or the invoice would drop off the
    // list of unposted ones without ever being posted.
    EXPECT_FALSE(books.faktury.read(invoice.recno).zucfa);
}

TEST_F(DeferredPosting, AnOrdinaryKindEndsTheReverseCharge)
{
    // The kind BP and the flag pdp_ano belong together, and the line stored next depends on both.
    const Faktury invoice = addInvoice(books, {.casfa = 100, .dddfa = "BP", .casfa0 = 100, .pdp_ano = true});
    posting::storeReverseChargeLines(books.pdp_zaz, invoice.id, {{1, 100, 1}});
    // Confirming the card without a change must keep the reverse-charge line.
    run("uctfa('O')").click("oprava").click("ano");
    EXPECT_EQ(books.pdp_zaz.all().count(), 1);
    // With the kind B0 the flag and the stored line have to go together. A line left behind would
    // belong to an invoice that no longer has a reverse charge.
    user.click("oprava").choose("Druh", "B0").click("ano");
    EXPECT_FALSE(books.faktury.row().pdp_ano || books.pdp_zaz.all().exists());
}

TEST_F(DeferredPosting, ATaxCorrectionOfAnInvoiceDeletedMeanwhileIsRefused)
{
    const Faktury invoice = addInvoice(books, {.casfa = 100, .dddfa = "BP", .casfa0 = 100});
    Workstation second(*this);
    // The new kind is chosen but not yet confirmed, so the deletion falls between the edit and its
    // storing.
    run("uctfa('O')").click("oprava").choose("Druh", "B0");
    second.books.faktury.remove(invoice);
    user.click("ano").ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    // A removed record can still be read when deleted ones are asked for. Its old kind BP shows
    // that the correction was not written into it.
    EXPECT_EQ(books.faktury.all().withDeleted().first()->dddfa, "BP");
}

// The register of a busy year holds a hundred thousand invoices, all but a few posted: the test whether anything is
// left to post or to close seeks the unposted ones and reads no other.
TEST_F(DeferredPosting, FindsTheUnpostedInvoicesOfEitherSideByAnIndex)
{
    // Posting asks for the unposted invoices of a side, closing only for those up to a period. The
    // second condition must not lead the query away from the index.
    for (const QString side : {"D", "O"})
        for (const auto& unposted :
             {unpostedInvoices(books, side), unpostedInvoices(books, side).where(Faktury::Obdfa <= Period(201203))}) {
            const QString plan = Sql("SELECT 1 FROM unposted").with("unposted", unposted).plan();
            // A search on ZUCFA in the plan means that the index is used, while SCAN would mean
            // that a whole table or index is read.
            EXPECT_THAT(plan.toStdString(), AllOf(HasSubstr("ZUCFA=?"), Not(HasSubstr("SCAN")))) << side.toStdString();
        }
}

TEST_F(EntryTest, ThePostingCheckAsksForItsAccount)
{
    // Starts empty, so the comparison below also fails when the form ends without an account.
    std::optional<int> account;
    user.start([&] { account = fmkontr(books); }).enter("32100").type("\n").finish();
    EXPECT_EQ(account, 32100);
}

TEST_F(Types, ATypeStepsBackWithinAYearFromJulyToJuneButNotBeforeItsJuly)
{
    // The accounting year runs from 2012/07 to 2013/06 and so crosses the turn of the calendar
    // year.
    configure([](Dod& company) {
        company.dobdjd = true;
        company.dobdu1 = Period(201207);
        company.dobdu2 = Period(201306);
    });
    // January 2013 steps back to December 2012, within the same accounting year. July 2012 is its
    // first month and stays where it is.
    for (const auto& [period, after] : {std::pair(201301, 201212), std::pair(201207, 201207)}) {
        books.drufakt.where(Drufakt::Smefa == "D").edit([period](Drufakt& type) { type.obdjf = Period(period); });
        run("pdruf");
        grid.select("OZN", "DF").click("oprava").click("-").click("konec");
        user.click("konec").finish();
        EXPECT_EQ(type("DF").obdjf, Period(after)) << period;
    }
}

TEST_F(Types, PeriodsStayInStepWithTheBooks)
{
    configure([](Dod& company) { company.dobdjd = company.dobdjo = true; });
    // Both supplier types start at May, but only DF is stepped back in the form, so the two come
    // to differ.
    changeType("DF", [](Drufakt& type) { type.obdjf = Period(201205); });
    changeType("ZD", [](Drufakt& type) { type.obdjf = Period(201205); });
    // Without any customer type there is nothing for that book to follow, and its period has to
    // stay at March.
    books.drufakt.where(Drufakt::Smefa == "O").remove();
    run("pdruf");
    grid.select("OZN", "DF").click("oprava").click("-").click("-");
    user.page("Proúčtování prodejních cen")
        .tick("z nákupu s daní")
        .fill("ZAK1FA", "1,1")
        .enter("13200")
        .enter("50400")
        .shot("gross");
    // Ticking the price with tax changes the fields of the page: ZAK2FA disappears and ZBY2FA can
    // be filled in.
    EXPECT_TRUE(user.isEnabled("ZBY2FA") && !user.has("ZAK2FA"));
    // The direction is accepted in lower case. Turning the type to the customers' side clears
    // cendfa, which goes with purchases.
    user.enter("50400").fill("Směr (D/O)", "o");
    EXPECT_FALSE(type("DF").cendfa);
    user.fill("Směr (D/O)", "x").click("konec");
    EXPECT_THAT(user.click("opis").printed(), HasText("DF | Dodavatelské faktury | D | 32100 | 51800"));
    user.click("konec").finish();
    // The suppliers' book follows its types to April, and the customers' book has not moved.
    EXPECT_EQ(std::pair(books.dod.row().dobdd, books.dod.row().dobdo), std::pair(Period(201204), Period(201203)));

    std::optional<Drufakt> picked;
    // The list offers the types of the side asked for. One step down from the first, DF, reaches
    // ZD.
    user.start([&] { picked = hleddf(books, "D"); }).press(Qt::Key_Down).type("\n").finish();
    EXPECT_EQ(picked.value().drufa, "ZD");
}

// Esc on the account picker leaves the account typed in its box. The card does not store one that the chart lacks, but
// an account that it stored before goes on passing.
TEST_F(Types, TheCardRefusesAnAccountTheChartLacksWhenItsPickerIsCancelled)
{
    // Written straight into the record, past the card, to stand for an account that was stored
    // before it left the chart.
    changeType("DF", [](Drufakt& type) { type.prefa = 99998; });
    const int before = type("DF").uctfa;
    run("pdruf");
    grid.select("OZN", "DF").click("oprava");
    // The account 99999 stays in the box after the picker is cancelled, and the card has to catch
    // it on its own.
    user.fill("Účet pohledávek / závazků:", "99999").press(Qt::Key_Escape).ok("Chybné číslo účtu: 99999.");
    EXPECT_EQ(type("DF").uctfa, before);
    // Changes an unrelated field on a card that still holds 99998. Were every account checked
    // again, such a type could no longer be edited at all.
    user.press(Qt::Key_Escape).click("oprava").fill("Konst.s.:", "308").click("konec").click("konec").finish();
    EXPECT_EQ(std::tuple(type("DF").uctfa, type("DF").prefa, type("DF").konfa), std::tuple(before, 99998, 308));
}

TEST_F(Types, TakeAccountsOfEightDigits)
{
    configure([](Dod& company) { company.dpau = 5; });
    // The account has to be in the chart, or the card would refuse it for that reason and the
    // length would not be tested.
    books.anucty.append({.aucet = 31112345});
    run("pdruf");
    grid.select("OZN", "DF").click("oprava").fill("Účet pohledávek / závazků:", "31112345").click("konec");
    // Storage, list and print are checked one after the other, since each could cut the number to
    // fewer digits on its own.
    EXPECT_EQ(type("DF").uctfa, 31112345);
    EXPECT_THAT(grid.column("Účet"), testing::Contains("31112345"));
    EXPECT_THAT(user.click("opis").printed(), HasText("DF | Dodavatelské faktury | D | 31112345"));
    user.click("konec").finish();
}

} // namespace

} // namespace obrix::invoices
