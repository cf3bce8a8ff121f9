/*
 * Checks the account, centre, job and partner boxes, their pickers and the matching grid columns
 * by driving a form as a user would. The fixture fills a small set of books, `open` shows a form
 * whose boxes write to the fixture's fields, and the tests read those fields and the books while
 * the form is open or after it closes. Calls on the user follow the order in which dialogs appear,
 * so moving one breaks the chain. Where a second workstation takes part, it changes a record
 * between the moment a picker or rename form opens and the moment the user confirms.
 */
#include "framework/ui/form_window.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "masterdata/forms/columns.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/jobs.h"
#include "masterdata/rules/partners.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QScrollBar>

namespace obrix::masterdata {
namespace {

/// An entry form with the four boxes. Only account 501 takes centres and jobs, and both are required.
class CodeBoxes : public test::FormTest {
public:
    void SetUp() override
    {
        configure([](Dod& dod) { dod.dstr = dod.dvstr = dod.dzak = dod.dvzak = true; });
        books.anucty.zap();
        // Account 51800 is stored as already deleted, for the test that restores it.
        for (const int number : {31100, 32100, 50100, 51800})
            books.anucty.append({.aucet = number, .deleted = number == 51800});
        books.syucty.all().edit([](Syucty& row) { row.sstred = row.szakaz = row.sucet == 501; });
        books.str.append({.scis = 100, .snaz = "Správa"});
        books.str.append({.scis = 210, .snaz = "Sklad"});
        // DUM is closed and MOST open; the job tests rely on the difference.
        books.uzakaz.append({.zcis = "DUM", .zuzav = true});
        books.uzakaz.append({.zcis = "MOST"});
    }

    // The centre and job boxes get the account through a lambda, so they judge by what the account
    // box holds at that moment. `told` collects what the partner box reports: the name found, or
    // "-" for none.
    test::User& open()
    {
        return user.start([this] {
            ui::Form form(books, "Doklad");
            form.row("Text:", ui::text(note));
            form.row("Účet:", aucet(books, account));
            form.row("Středisko:", str(books, centre, [this] { return account; }));
            form.row("Název:", ui::shown([this] { return centreName(books, centre); }));
            form.row("Zakázka:", zak(books, job, [this] { return account; }));
            form.row("Partner:",
                     cfm(books, partner, [this](const auto& found) { told << (found ? found->fna1 : "-"); }));
            form.buttons(ui::cancelButton());
            form.run();
        });
    }

    QString note, job;
    int account = 0, centre = 0;
    qint64 partner = 0;
    QStringList told;
};

// 312 stands for 31200, which the chart lacks, so the picker opens on the next one, 32100. Leaving
// it with "konec" keeps the number as typed.
TEST_F(CodeBoxes, SyntheticAccountOpensThePickerOnTheNextAccount)
{
    open().fill("Účet:", "312");
    EXPECT_EQ(account, 31200);
    user.click("vyber");
    EXPECT_EQ(account, 32100);
    user.fill("Účet:", "312").click("konec");
    EXPECT_EQ(account, 31200);
}

TEST_F(CodeBoxes, PickerRestoresADeletedAccount)
{
    open().fill("Účet:", "312").fill("Najít / vložit:", "51800").yes("Účet je zrušený. Obnovit ?").click("vyber");
    EXPECT_EQ(account, 51800);
    // Still four records with the deleted ones counted: the old one was revived and no second one
    // added.
    EXPECT_EQ(books.anucty.all().withDeleted().count(), 4);
}

// Declining leaves 999 out of the chart, while 1301 is inserted and named. No account starts with
// 4, so that jump lands on the next one, 50100; after 7 nothing follows, and choosing leaves the
// box as it was.
TEST_F(CodeBoxes, PickerInsertsRenamesAndJumps)
{
    open().doubleClick("Účet:").fill("Najít / vložit:", "999").no("Vložit účet číslo 00999");
    user.fill("Najít / vložit:", "1301").yes("01301").click("název").enter("Programy");
    user.tick("Účtovat na zakázky (podle synt.účtu)").click("ok").click("4").press(Qt::Key_Return);
    EXPECT_EQ(account, 50100);
    EXPECT_FALSE(findAccount(books, 999));
    EXPECT_EQ(accountName(books, 1301), "Programy");
    EXPECT_TRUE(takesJob(books, 1301));

    user.doubleClick("Účet:").click("7").click("vyber");
    EXPECT_EQ(account, 50100) << "past the last account nothing is chosen";
}

// The digits lead to the first code of their class, 50100 and 210. `unreachable` is asked while
// each picker is open, as it looks at the form then shown.
TEST_F(CodeBoxes, AltAndADigitPressTheJumpButtonsOfBothPickers)
{
    open().doubleClick("Účet:");
    EXPECT_THAT(user.form().unreachable(), testing::IsEmpty());
    user.press(Qt::ALT | Qt::Key_5).click("vyber");
    EXPECT_EQ(account, 50100);

    user.doubleClick("Středisko:");
    EXPECT_THAT(user.form().unreachable(), testing::IsEmpty());
    user.press(Qt::ALT | Qt::Key_2).click("vyber");
    EXPECT_EQ(centre, 210);
}

TEST_F(CodeBoxes, JumpShowsTheClassFromItsFirstAccountDown)
{
    // Forty accounts before and forty after 50100 make the list long enough to scroll, so that the
    // row can stand at the top: 42 accounts precede it, and it is row 42 counted from 0.
    books.transaction([&] {
        for (const int first : {31101, 60101})
            for (int number = first; number < first + 40; ++number)
                books.anucty.append({.aucet = number});
    });
    open().doubleClick("Účet:").press(Qt::ALT | Qt::Key_5);
    const test::GridUser grid{user};
    const int top = grid.control().view().verticalScrollBar()->value();
    // The comparison holds because the scroll bar counts in rows.
    EXPECT_EQ(grid.currentRow(), top);
    EXPECT_EQ(grid.cell(top, "Účet"), "50100");
    user.shot("class 5").click("konec");
}

TEST_F(CodeBoxes, CentreIsRequiredOrClearedByTheAccount)
{
    // Account 50100 requires a centre, so Return on the empty box opens the picker instead of
    // moving on.
    open().fill("Účet:", "50100").press(Qt::Key_Return);
    EXPECT_EQ(user.title(), "Číselník středisek");
    user.click("2").click("vyber");
    EXPECT_EQ(std::pair(centre, user.value("Název:")), std::pair(210, QString("Sklad")));

    // Account 32100 takes neither centre nor job: both are cleared, although 210 and MOST exist
    // and are typed again.
    user.enter("most").fill("Účet:", "32100").enter("210").enter("most");
    EXPECT_EQ(std::pair(centre, job), std::pair(0, QString()));
}

TEST_F(CodeBoxes, CentrePickerInsertsAndRenames)
{
    open().fill("Středisko:", "12").fill("Najít / vložit:", "12").yes("Vložit středisko  12 ?");
    user.click("název").enter("Dílna").click("ok").click("vyber");
    // The form shows the name through `centreName`, so this reads the new record back from the
    // books.
    EXPECT_EQ(user.value("Název:"), "Dílna");
}

// For each box the rename form is open, with a new name typed, when the other station deletes the
// record. Saving must then be refused. The final checks include deleted records, as a write to one
// would go unnoticed in the live list.
TEST_F(CodeBoxes, RenameFormsStoreNoNameOnACodeThatAnotherStationDeletedMeanwhile)
{
    test::Workstation second(*this);
    const auto renameDeleted = [&](const QString& box, const QString& row, const std::function<void()>& remove) {
        SCOPED_TRACE(box.toStdString());
        open().doubleClick(box);
        if (!row.isEmpty())
            user.click(row);
        user.click("název").enter("Nový název");
        remove();
        user.click("ok").ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
        user.click("konec").click("konec").click("konec").finish();
    };
    renameDeleted("Účet:", "5", [&] {
        // `SetUp` had switched this on for 501, so the click switches it off; the last check of
        // the test makes sure that this was not stored either.
        user.click("Účtovat na střediska (podle synt.účtu)");
        second.books.syucty.remove(*second.books.syucty.find(Syucty::Sucet == 501));
    });
    renameDeleted("Účet:", "5", [&] { second.books.anucty.remove(*second.books.anucty.find(Anucty::Aucet == 50100)); });
    renameDeleted("Středisko:", "2", [&] { second.books.str.remove(*second.books.str.find(Str::Scis == 210)); });
    renameDeleted("Zakázka:", "", [&] { second.books.uzakaz.where(Uzakaz::Zcis == "MOST").remove(); });
    for (const QString& name : {books.anucty.all().withDeleted().where(Anucty::Aucet == 50100).first()->anazev,
                                books.str.all().withDeleted().where(Str::Scis == 210).first()->snaz,
                                books.uzakaz.all().withDeleted().where(Uzakaz::Zcis == "MOST").first()->znaz})
        EXPECT_NE(name, "Nový název");
    EXPECT_TRUE(books.syucty.all().withDeleted().where(Syucty::Sucet == 501).first()->sstred);
}

TEST_F(CodeBoxes, ClosedJobPassesOnlyWithoutAnAccountOrWhenReopened)
{
    // With no account entered yet, the closed job is let through and no picker opens.
    open().fill("Zakázka:", "dum");
    EXPECT_EQ(user.title(), "Doklad");

    // With account 50100 the same job is stopped, and the picker offers to reopen it. Accepting
    // clears `zuzav` and goes on to the name and the company number.
    user.fill("Účet:", "50100").enter("100").enter("dum");
    user.fill("Najít / vložit:", "dum").yes("Zakázka je zrušena nebo uzavřena. Obnovit ?");
    user.click("název").enter("Dům").enter("123").click("ok").click("vyber");
    const Uzakaz reopened = findJob(books, job).value();
    EXPECT_EQ(std::tuple(reopened.zcis, reopened.zuzav, reopened.znaz, reopened.ico),
              std::tuple("DUM", false, "Dům", 123));
}

// The row is already marked when the other station takes it away. Choosing must then leave the box
// at its starting value; a job that was closed counts like a deleted one.
TEST_F(CodeBoxes, PickersChooseNoCodeThatAnotherStationDeletedOrClosedMeanwhile)
{
    test::Workstation second(*this);
    open().doubleClick("Středisko:").click("2");
    second.books.str.remove(second.books.str.find(Str::Scis == 210).value());
    user.click("vyber");
    EXPECT_EQ(centre, 0);

    user.doubleClick("Zakázka:");
    second.books.uzakaz.where(Uzakaz::Zcis == "MOST").edit([](Uzakaz& row) { row.zuzav = true; });
    user.click("vyber");
    EXPECT_EQ(job, "");

    user.doubleClick("Účet:").click("3");
    second.books.anucty.remove(second.books.anucty.find(Anucty::Aucet == 31100).value());
    user.press(Qt::Key_Return);
    EXPECT_EQ(account, 0);
}

TEST_F(CodeBoxes, PartnerIsFoundByEitherNumber)
{
    // The number 5 is both Zeman's partner number and Adam's company number, so typing it opens
    // the picker, and choosing Adam stores his partner number 6. The 444 fits one partner only and
    // stays as typed. The 0 is not reported to `told`.
    books.afm.append({.fcis = 5, .fna1 = "Zeman", .fico = 444});
    books.afm.append({.fcis = 6, .fna1 = "Adam", .fico = 5});
    open().fill("Partner:", "0").fill("Partner:", "444");
    EXPECT_EQ(partner, 444);
    user.fill("Partner:", "5").click("vyber");
    EXPECT_EQ(partner, 6);
    user.click("Partner:").press(Qt::CTRL | Qt::Key_Return).click("vyber");
    EXPECT_EQ(partner, 5);
    EXPECT_EQ(told, QStringList({"Zeman", "Adam", "Zeman"}));
}

TEST_F(CodeBoxes, KnownPartnerBoxTakesTheLowestPartnerNumberOfACompanyNumber)
{
    // The higher partner number is added first, so taking the first record stored would give
    // "Later" and fail.
    books.afm.append({.fcis = 500, .fna1 = "Later", .fico = 12345678});
    books.afm.append({.fcis = 200, .fna1 = "Earlier", .fico = 12345678});
    QString found;
    user.start([&] {
        ui::Form form(books, "Doklad");
        form.row("Partner:", knownPartnerBox(books, partner, [&](const Afm& row) { found = row.fna1; }));
        form.row("Text:", ui::text(note));
        form.buttons(ui::cancelButton());
        form.run();
    });
    user.fill("Partner:", "12345678");
    EXPECT_EQ(std::pair(partner, found), std::pair(qint64(200), QString("Earlier")));
    user.fill("Partner:", "500");
    EXPECT_EQ(std::pair(partner, found), std::pair(qint64(500), QString("Later")));
}

// Refusing 77 reports "-" and stores nothing. The new partner 99999998 gets the same number as
// company number, whereas 99999999 leaves it 0. His name was left blank, hence the empty last
// entry.
TEST_F(CodeBoxes, NewPartnerTakesAShortNumberForHisCompanyNumber)
{
    open().fill("Partner:", "77").no("Zavést nového partnera pod číslem 77 do adresáře ?");
    user.fill("Partner:", "99999998").yes("Zavést").enter("Beta").click("OK");
    user.fill("Partner:", "99999999").yes("Zavést").click("OK");
    EXPECT_FALSE(findPartner(books, 77));
    EXPECT_EQ(findPartner(books, 99999998).value().fico, 99999998);
    EXPECT_EQ(findPartner(books, 99999999).value().fico, 0);
    EXPECT_EQ(told, QStringList({"-", "Beta", ""}));
}

// The account and centre checks are attached through `onLeave`. The centre check reads
// `line.ucet`, so the account has to be filled in before it.
TEST_F(CodeBoxes, GridColumnsCheckAsTheBoxesDo)
{
    std::vector<Doklad> lines(1);
    user.start([&] {
        ui::Form form(books, "Kontace");
        form.row(ui::Grid(lines).columns(
            {accountColumn(books, &Doklad::ucet).onLeave([&](Doklad& line) { checkAccount(books, line.ucet); }),
             centreColumn(books, &Doklad::str).onLeave([&](Doklad& line) { checkCentre(books, line.str, line.ucet); }),
             jobColumn(books, &Doklad::zak)}));
        form.buttons(ui::closeButton());
        form.run();
    });
    // Leaving the centre empty on 50100 opens its picker, where the first row is 100.
    user.type("501\n").click("vyber").type("\n").click("vyber").type("most").click("konec").finish();
    EXPECT_EQ(std::tuple(lines[0].ucet, lines[0].str, lines[0].zak), std::tuple(50100, 100, "MOST"));
}

} // namespace
} // namespace obrix::masterdata
