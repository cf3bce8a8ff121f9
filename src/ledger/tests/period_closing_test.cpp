/*
 * Closes a month of the ledger through the command uzaver and opens or closes the journals by hand
 * through obdfin. The fixture fills four months with a line of each type, so a test can read from
 * the locked lines which books and months were touched. Beside the lines, the company row holds
 * two sets of periods that must move together: the one each book is open in and the one it is
 * locked up to. The periods before a run decide which books it moves.
 */
#include "ledger/commands.h"
#include "ledger/rules/period_closing.h"
#include "posting/rules/posting_locks.h"
#include "posting/tests/form_fixture.h"

namespace obrix::ledger {
namespace {

using testing::ElementsAre;

/// One line of each book in each of the months 2012/01 to 2012/04, the saldo lines of suppliers among them.
struct PeriodClosing : posting::PostingForms {
    PeriodClosing()
    {
        // The order of the types matters: locked() returns them as they were appended, and the
        // expectations compare them in that order. The UC lines name FD in styp, which ties them
        // to the suppliers' journal when it is opened or closed.
        for (int month = 1; month <= 4; ++month)
            for (const char* type : {"PP", "BV", "FD", "FO", "UC"})
                books.hlaknif.append({.obdobi = {2012, month},
                                      .ucet = 21100,
                                      .md = month,
                                      .dtyp = type,
                                      .styp = QString(type) == "UC" ? "FD" : ""});
    }

    test::User& run(const QString& command) { return user.run(addCommands, command); }

    /// The types of the locked lines of a month.
    QStringList locked(int month)
    {
        QStringList types;
        books.hlaknif.where(Hlaknif::Zamk && Hlaknif::Obdobi == Period(2012, month)).forEach([&](const Hlaknif& line) {
            types << line.dtyp;
        });
        return types;
    }

    std::vector<Period> periods()
    {
        // The order is cash, bank, suppliers, customers and then the company's own period;
        // lockedPeriods() keeps the same order without the last. The expectations are written by
        // position.
        const Dod company = books.dod.row();
        return {company.dobdp, company.dobdb, company.dobdd, company.dobdo, company.dobd};
    }
    std::vector<Period> lockedPeriods()
    {
        const Dod company = books.dod.row();
        return {company.dobdzp, company.dobdzb, company.dobdzd, company.dobdzo};
    }
};

TEST_F(PeriodClosing, TheLowestMonthIsClosedInEveryBookOpenInIt)
{
    // The books stand in different months: bank in 2012/05, customers in 2012/04, the others in
    // 2012/03. The lowest, 2012/03, is offered for closing. Books already past it keep their
    // period, so afterwards the bank is still in 2012/05 and the customers in 2012/04.
    configure([](Dod& company) {
        company.dobdb = Period(201205);
        company.dobdo = Period(201204);
        company.dobdzb = Period(201204);
        company.dobd = Period(201203);
    });
    books.drufakt.all().edit([](Drufakt& type) { type.obdjf = Period(201203); });
    run("uzaver(' ')").shot("closing");
    EXPECT_EQ(user.value("Přejete si provést uzávěrku za období:"), "2012/03");
    user.click("OK").yes("Přejete si uzavřít období 2012/03 ?");
    user.ok("Uzávěrka odběratelů byla již provedena").ok("Uzávěrka proběhla a bylo nastaveno období 2012/04 !");
    user.finish();

    const Period april(201204), may(201205), march(201203);
    EXPECT_THAT(periods(), ElementsAre(april, may, april, april, april));
    // The bank's lock was already at 2012/04 and is not set back to March; the other three come up
    // to the closed month.
    EXPECT_THAT(lockedPeriods(), ElementsAre(march, april, march, march));
    EXPECT_THAT(locked(3), ElementsAre("PP", "BV", "FD", "FO", "UC"));
    EXPECT_TRUE(locked(4).isEmpty());
    for (const Drufakt& type : books.drufakt.rows())
        EXPECT_EQ(type.obdjf, april) << type.drufa.toStdString();
}

TEST_F(PeriodClosing, ARefusalOrAHeldLockChangesNothing)
{
    // The first run is cancelled in the form, the second at the question that follows it. Both
    // must end with the message that nothing was closed.
    run("uzaver(' ')").click("Zrušit").ok("Uzávěrka neproběhla").finish();
    run("uzaver(' ')").click("OK").no("Přejete si uzavřít období").ok("Uzávěrka neproběhla").finish();

    const Faktury invoice = test::addInvoice(books, {.obdfa = Period(201203)});
    run("uzaver(' ')").click("OK").ok("Ještě nemáte zaúčtované všechny faktury !").finish();
    // Marking the invoice as posted removes the first obstacle, so that the next run gets as far
    // as the cash documents. Setting zrupo below does the same for the summary document.
    books.faktury.edit(invoice, [](Faktury& row) { row.zucfa = true; });
    // A summary cash document whose split does not cover it yet.
    const Pokladna summary = test::addCashDocument(books, 100);
    books.pokladna.edit(summary, [](Pokladna& row) { row.hlav = true; });
    run("uzaver(' ')").click("OK").ok("Nejprve rozepište souhrnné doklady.").finish();
    books.pokladna.edit(summary, [](Pokladna& row) { row.zrupo = true; });

    test::Workstation other(*this);
    {
        // The lock lives only as long as this block. It has to be gone before the next block, or
        // that run could be stopped by the desk instead of by the other station's posting locks.
        const Lock desk = other.books.pokl.lockRecord(other.books.pokl.row().recno);
        run("uzaver(' ')").click("OK").yes("uzavřít období").ok("").ok("Uzávěrka nebyla provedena.").finish();
    }
    {
        const posting::PostingLocks theirs = posting::zamkni_hkf(other.books, "B");
        run("uzaver(' ')").click("OK").yes("uzavřít období").ok("").ok("Uzávěrka nebyla provedena.").finish();
    }
    const Period march(201203);
    // Six runs were broken off, at the form, the question, the two checks and the two locks, and
    // none of them may have moved a period.
    EXPECT_THAT(periods(), ElementsAre(march, march, march, march, march));
    EXPECT_TRUE(locked(1).isEmpty());
}

TEST_F(PeriodClosing, AStationEnteringIntoABookPastTheMonthDoesNotStopIt)
{
    const Period march(201203), april(201204);
    // Both the company's periods and those of the desks and accounts are set to April, so cash and
    // bank have nothing to close in March. The same desk lock that stops the closing when cash is
    // open in the month is therefore no obstacle here.
    configure([&](Dod& company) { company.dobdp = company.dobdb = april; });
    books.pokl.all().edit([&](Pokl& desk) { desk.obdjp = april; });
    books.uctyb.all().edit([&](Uctyb& account) { account.obdjb = april; });

    // The cash and the bank entry hold their desk and account for as long as they run.
    test::Workstation other(*this);
    const Lock desk = other.books.pokl.lockRecord(other.books.pokl.row().recno);
    const Lock account = other.books.uctyb.lockRecord(other.books.uctyb.row().recno);
    run("uzaver(' ')").click("OK").yes("Přejete si uzavřít období 2012/03 ?");
    user.ok("Uzávěrka proběhla a bylo nastaveno období 2012/04 !").finish();
    EXPECT_THAT(periods(), ElementsAre(april, april, april, april, april));
    EXPECT_THAT(lockedPeriods(), ElementsAre(march, march, march, march));
}

TEST_F(PeriodClosing, LinesAreUnlockedFromAMonthAndLockedUpToOne)
{
    configure([](Dod& company) {
        company.dobdp = company.dobdb = Period(201204);
        company.dobdo = Period(201202);
        company.dobdzp = company.dobdzb = company.dobdzd = company.dobdzo = Period(201203);
    });
    books.hlaknif.all().edit([](Hlaknif& line) { line.zamk = line.obdobi <= Period(201203); });
    // Exported lines are not unlocked again. Cash is opened from 2012/02 below, yet its March line
    // stays locked while its February line becomes free.
    books.hlaknif.where(Hlaknif::Dtyp == "PP" && Hlaknif::Obdobi == Period(201203)).edit([](Hlaknif& line) {
        line.export_ = true;
    });

    run("obdfin").choose("Účetní deník:", "Pokladny").fill("Přejete si změnit stav v deníku za období:", "201202");
    user.click("otevřít").ok("Položky v účetním deníku byly otevřeny.");
    // The locked period becomes the month before the one opened: 2012/02 gives 2012/01, and
    // 2012/01 for the suppliers gives 2011/12, across the end of the year.
    EXPECT_EQ(user.value("Pokladny:"), "2012/01");
    EXPECT_THAT(locked(2), ElementsAre("BV", "FD", "FO", "UC"));
    EXPECT_THAT(locked(3), ElementsAre("PP", "BV", "FD", "FO", "UC"));

    user.choose("Účetní deník:", "Dodavatelé").fill("Přejete si změnit stav v deníku za období:", "201201");
    user.click("otevřít").ok("otevřeny");
    EXPECT_EQ(user.value("Dodavatelské faktury:"), "2011/12");
    // Two types are missing, FD and UC, because the saldo lines with styp FD are opened along with
    // the suppliers' invoices.
    EXPECT_THAT(locked(1), ElementsAre("PP", "BV", "FO"));

    // Opened from a month after the locked one, the customers' journal is closed up to the month before it.
    user.choose("Účetní deník:", "Odběratelé").fill("Přejete si změnit stav v deníku za období:", "201205");
    user.click("otevřít").ok("otevřeny");
    EXPECT_EQ(user.value("Odběratelské faktury:"), "2012/04");

    user.choose("Účetní deník:", "Vše").fill("Přejete si změnit stav v deníku za období:", "201202");
    user.click("uzavřít").ok("Položky v účetním deníku byly uzamčeny.");
    // Closing reaches back over the earlier months too: January's supplier lines, opened above,
    // are locked again although the month entered is 2012/02.
    EXPECT_THAT(locked(1), ElementsAre("PP", "BV", "FD", "FO", "UC"));
    EXPECT_THAT(locked(2), ElementsAre("PP", "BV", "FD", "FO", "UC"));
    // The bank's March stays locked, for its lines and for the lines a correction would add to it.
    EXPECT_THAT(locked(3), testing::Contains("BV"));
    // Closing raises a locked period but does not lower one. Cash rises from 2012/01 and suppliers
    // from 2011/12 to 2012/02, while the bank keeps 2012/03 and the customers 2012/04.
    EXPECT_THAT(lockedPeriods(), ElementsAre(Period(201202), Period(201203), Period(201202), Period(201204)));

    // The customers' journal already stands locked up to 2012/04 at this point, and closing it
    // alone is answered with the message that nothing was locked.
    user.choose("Účetní deník:", "Odběratelé").click("uzavřít").ok("Položky v účetním deníku nebyly uzamčeny.");
    user.click("konec").finish();
}

} // namespace
} // namespace obrix::ledger
