/*
 * Drives the price list, the list of document types and the issuing settings as a user would, by
 * commands, clicks and keys, then reads the tables to see what was written. `run` opens a form by
 * its command key, and `user` and `grid` act on the form that is open. Many checks read the table
 * while the form is still on the screen, since a box is stored or refused as it is left. A second
 * workstation stands for changes made elsewhere meanwhile.
 */
#include "framework/ui/control.h"
#include "issuing/commands.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QTabBar>
#include <gmock/gmock.h>

namespace obrix::issuing {

namespace {

using test::HasText;
using testing::AllOf;
using testing::ElementsAre;

class CodeLists : public test::FormTest {
public:
    CodeLists() { test::useUsualSetting(books); }

    // Returns the user, so that a test can go on clicking in the form just opened within the same
    // statement.
    test::User& run(const QString& key) { return user.run(addCommands, key); }

    test::GridUser grid{user};
};

TEST_F(CodeLists, ThePriceListNumbersItsItemsOnceAndFindsANumberTyped)
{
    books.transaction([&] {
        for (const char* text : {"Prkno", "Trám", "Lať"})
            books.ccenik.append({.cnar = text, .csaz = 20});
        // The removed item leaves a gap: the two that remain show 1 and 3, not 1 and 2.
        books.ccenik.remove(books.ccenik.find(Ccenik::Cnar == "Trám").value());
    });
    run("pcenik").shot("price list");
    EXPECT_EQ(grid.cell(0, "Číslo"), "1");
    EXPECT_EQ(grid.cell(1, "Číslo"), "3");
    // An item without a revenue account of its own shows none, not an account of zeros.
    EXPECT_EQ(grid.cell(1, "Účet"), "");
    user.click("vlož/hledej").enter("3").ok("Našel jsem.");
    grid.fill(1, "Cena", "12,50");
    grid.fill(1, "Účet", "60400");
    // The print, too, leaves the account of an item without one blank.
    EXPECT_THAT(user.click("opis").printed(),
                AllOf(HasText("1 | Prkno | 0,00 | 20 | 0 | NE"), HasText("3 | Lať | 12,50 | 20 | 60400 | 0 | NE")));
    EXPECT_EQ(user.paper.layouts.back(), "r0cenikw");
    user.click("konec").finish();

    EXPECT_EQ(books.ccenik.find(Ccenik::Ccis == 3)->ccen, 12.50_d);
    // An item added after the others got their numbers stays at 0 when the list is opened again.
    books.ccenik.append({.cnar = "Nové"});
    run("pcenik").click("konec").finish();
    EXPECT_EQ(books.ccenik.find(Ccenik::Cnar == "Nové")->ccis, 0);
}

TEST_F(CodeLists, ThePriceListTakesAnAccountOfEightDigits)
{
    // The setting is 5 while the account has eight digits; neither the cell nor the record may cut
    // it to 60400.
    configure([](Dod& company) { company.dpau = 5; });
    books.transaction([&] {
        books.anucty.append({.aucet = 60400123});
        books.ccenik.append({.cnar = "Prkno", .csaz = 20});
    });
    run("pcenik");
    grid.fill(0, "Účet", "60400123");
    EXPECT_EQ(grid.cell(0, "Účet"), "60400123");
    user.click("konec").finish();
    EXPECT_EQ(books.ccenik.row().cucet, 60400123);
}

TEST_F(CodeLists, ATypeIsEditedInItsDetailAndItsForeignFootersOnlyWhenConfirmed)
{
    // Type 5 is not in the list yet, so the search offers to insert it, and the confirmed question
    // opens its detail.
    run("pnastvf").click("vlož/hledej").enter("5").yes("Vložit položku s označením");
    EXPECT_EQ(user.value("Doklad:"), "Faktura");
    EXPECT_FALSE(user.isEnabled("Násl.číslo"));
    user.fill("Označení:", "Služby").choose("Druh faktury:", "OF - Odběratelské faktury");
    user.tick("Číslovat vlastní řadou - následující číslo:").shot("type");
    // The English footer is confirmed by the button and stored; the German one is left with
    // Escape, so its text is dropped and `pata_nj` stays blank.
    user.click("Patička-anglicky").type("Thank you").click(" ano");
    user.click("Patička-německy").type("Danke").press(Qt::Key_Escape);
    user.click("konec").click("opis").printed();
    EXPECT_EQ(user.paper.layouts.back(), "r0nast_vf");
    user.click("konec").finish();

    const NastVf type = books.nast_vf.row();
    EXPECT_EQ(type.cis, 5);
    EXPECT_EQ(type.nazev, "Služby");
    EXPECT_EQ(type.typd, 1);
    EXPECT_EQ(type.drufa, "OF");
    EXPECT_TRUE(type.vl_rada);
    EXPECT_EQ(type.pata_aj, "Thank you");
    EXPECT_EQ(type.pata_nj, "");
}

// A type's centre goes onto the invoices issued under it, whose store refuses one that the list lacks: the type refuses
// it as its box is left, and keeps the centre as stored.
TEST_F(CodeLists, ATypeRefusesACentreThatTheListLacks)
{
    books.str.append({.scis = 100, .snaz = "Správa"});
    run("pnastvf").click("vlož/hledej").enter("5").yes("Vložit položku s označením");
    user.fill("Označení:", "Služby");
    // Tabs to the centre's box. The limit of 20 steps ends the loop if the box is never reached,
    // and the check of the focus below then fails instead of the test hanging.
    for (int step = 0; step < 20 && !user.isAt("Středisko:"); ++step)
        user.press(Qt::Key_Tab);
    user.enter("999").ok("Neexistující středisko 999 .");
    EXPECT_TRUE(user.isAt("Středisko:"));
    EXPECT_EQ(books.nast_vf.row().str, 0);
    user.enter("100");
    EXPECT_EQ(books.nast_vf.row().str, 100);

    // A centre that left the list after it was stored holds up no other change.
    test::Workstation(*this).books.str.all().remove();
    user.fill("Označení:", "Služby a montáž");
    user.click("konec").click("konec").finish();
    EXPECT_EQ(books.nast_vf.row().nazev, "Služby a montáž");
}

TEST_F(CodeLists, TheBankAccountListHasTheWidthOfAnAccountWhenTheMainOneIsBlank)
{
    // The main account and its four alternatives are all blanked, so no stored text can lend the
    // box its width.
    books.dod.edit(books.dod.row(), [](Dod& company) {
        company.duct = company.duct1 = company.duct2 = company.duct3 = company.duct4 = "";
    });
    run("pnastvf").click("vlož/hledej").enter("5").yes("Vložit položku s označením");
    const QWidget& box = *user.control("Bankovní účet:").widget();
    EXPECT_GE(box.width(), 16 * box.fontMetrics().horizontalAdvance(u'0'));
    user.shot("blank account").click("konec").click("konec").finish();
}

TEST_F(CodeLists, TheSettingsAreWrittenFieldByFieldBesideAnotherStationsCounter)
{
    // Without a settings record the form adds one when it opens, which the count of 1 confirms.
    books.dodf.zap();
    run("pdodvf");
    EXPECT_EQ(books.dodf.all().count(), 1);
    // The number is accepted, but rounding to 3 places is refused and the stored value stays 0.
    user.fill("Číslo následující faktury:", "212001").fill("FA zaokrouhlit na des.míst:", "3");
    EXPECT_EQ(books.dodf.row().dzaokrc, 0) << user.message().toStdString();
    user.shot("refused").fill("FA zaokrouhlit na des.míst:", "1");
    test::Workstation second(*this);
    // The other station moves the counter after this form wrote 212001. If leaving a later field
    // wrote the whole record, the old number would come back and 212002 would be lost.
    second.books.dodf.edit([](Dodf& settings) { settings.dfak = 212002; });
    user.fill("Typ faktury:", "of").page("Společné").fill("Počet kopií:", "2").shot("settings");
    user.page("Za zboží").click("Patička-anglicky").type("Thanks").press(Qt::Key_Escape);
    user.click("konec").finish();

    const Dodf settings = books.dodf.row();
    EXPECT_EQ(settings.dfak, 212002);
    EXPECT_EQ(settings.ddrf, "OF");
    EXPECT_EQ(settings.dpock, 2);
    EXPECT_EQ(settings.dfap1_aj, "");
}

// The four centres go onto the postings of the invoices issued, so one that the list lacks is refused as its box is
// left, and the centre as stored stays.
TEST_F(CodeLists, TheSettingsRefuseACentreThatTheListLacks)
{
    books.str.append({.scis = 100, .snaz = "Správa"});
    run("pdodvf");
    const auto* tabs = user.window().findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    // Turns to a page with Ctrl+PageDown and then tabs to the box the test types into, the number
    // of copies on the common page and the centre on the others. Tab texts may hold a `&` for
    // their shortcut, so it is removed before the comparison. Both loops are bounded.
    const auto turnTo = [&](const QString& page) {
        for (int step = 0; step < tabs->count() && QString(tabs->tabText(tabs->currentIndex())).remove('&') != page;
             ++step)
            user.press(Qt::CTRL | Qt::Key_PageDown);
        for (int step = 0; step < 40 && !user.isAt(page == "Společné" ? "Počet kopií:" : "Středisko:"); ++step)
            user.press(Qt::Key_Tab);
    };
    // Pairs each page with the settings field its centre is stored in, so one loop can check the
    // box and the record.
    const std::pair<QString, int Dodf::*> centres[] = {{"Za zboží", &Dodf::dstf},
                                                       {"Penalizační", &Dodf::dstp},
                                                       {"Zálohové", &Dodf::dstz},
                                                       {"DD podle §44", &Dodf::dsti}};
    for (const auto& [page, centre] : centres) {
        SCOPED_TRACE(page.toStdString());
        turnTo(page);
        user.enter("999").ok("Neexistující středisko 999 .").shot("refused");
        EXPECT_TRUE(user.isAt("Středisko:"));
        EXPECT_EQ(books.dodf.row().*centre, 0);
        user.enter("100");
        EXPECT_EQ(books.dodf.row().*centre, 100);
    }

    // A centre that left the list after it was stored holds up no other change.
    test::Workstation other(*this);
    other.books.str.remove(*other.books.str.find(Str::Scis == 100));
    turnTo("Společné");
    user.enter("2").click("konec").finish();
    EXPECT_EQ(books.dodf.row().dpock, 2);
}

} // namespace

} // namespace obrix::issuing
