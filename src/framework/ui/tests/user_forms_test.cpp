/*
 * Drives the windows for user administration, password change and signing as a person at the
 * keyboard would, then checks what they left behind. Each test passes the call under test to
 * user.start, answers its windows by keys and clicks, and ends it with finish. Two results are
 * kept apart: the user records in books, read again through the fixture for each check, and
 * station.rights, which are the rights in force for whoever is logged in.
 */
#include "framework/data/users.h"
#include "framework/ui/corrections.h"
#include "framework/ui/forms.h"
#include "framework/ui/signature.h"
#include "framework/ui/user_forms.h"
#include "support/ui/user.h"

namespace obrix::ui {
namespace {

struct UserFormsTest : test::FormTest {
    Uzivatel stored(int number) { return userOfNumber(books.uzivatel, number).value(); }
};

TEST_F(UserFormsTest, AnAdministratorAddsAUserAndGivesHimRights)
{
    const QString certificate = startFolder.write("Podpisy/Eva.pfx", {});
    user.start([&] { pravap(books); });
    user.click("vlož").yes("Vložit nového uživatele ?").enter("2").click("OK");
    EXPECT_EQ(books.uzivatel.count(), 2);
    // The number offered is left as it stands this time, and the checks below find the new user
    // under 3.
    user.click("vlož").yes("Vložit nového uživatele ?").click("OK").shot("users");

    user.click("nastav").tick("zadávání").fill("Povolené kódy", "P1").shot("rights");
    user.page("Odb.FA").tick("jen prohlížení");
    user.page("Ostatní").doubleClick("Certifikát").pick(certificate).fill("Jméno podepsané osoby", "Eva");
    user.shot("certificate").click("OK").ok("Změny byly uloženy.");
    // Compared whole, so a right that gets set without being ticked fails too: the first page
    // gives pr_pv and pr_pvs, the tick on the Odb.FA page gives pr_op.
    EXPECT_EQ(rightsOf(station, stored(3)), (Rights{.pr_pv = true, .pr_pvs = "P1", .pr_op = true}));
    EXPECT_EQ(stored(3).cert, "Podpisy/Eva.pfx");
    EXPECT_EQ(stored(3).cert_name, "Eva");

    // An empty pick clears the stored certificate instead of keeping the one before.
    user.click("nastav").page("Ostatní").click("Vyhledat certifikát").pick("").click("OK").ok("uloženy");
    EXPECT_EQ(stored(3).cert, "");
    user.click("konec").finish();
    // Rights given to user 3 must leave those of the administrator at the station alone.
    EXPECT_TRUE(station.rights.pr_vse);
}

TEST_F(UserFormsTest, AChosenCertificateLeadsTheKeysOnToTheSignersName)
{
    const QString certificate = startFolder.write("Podpisy/Eva.pfx", {});
    user.start([&] { pravap(books); });
    user.click("nastav").page("Ostatní");
    // The count of Tabs is bounded so that the loop ends even if the focus never reaches the
    // button.
    for (int tab = 0; tab < 8 && !user.isAt("Vyhledat certifikát"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Return).pick(certificate);
    EXPECT_TRUE(user.isAt("Jméno podepsané osoby:"));
    user.type("Eva").click("OK").ok("Změny byly uloženy.");
    user.click("konec").finish();
    EXPECT_EQ(std::tuple(stored(1).cert, stored(1).cert_name), std::tuple("Podpisy/Eva.pfx", "Eva"));
}

TEST_F(UserFormsTest, AnAdministratorsOwnChangesTakeEffectAtOnce)
{
    // Delete needs a password to drop, or the empty jm_hash checked at the end would prove
    // nothing.
    setPassword(books, stored(1), "tajne");
    user.start([&] { pravap(books); });
    user.type("Účetní").press(Qt::Key_Right);
    user.press(Qt::Key_Delete).yes("Zrušit heslo u uživatele Účetní ?");
    user.click("nastav").tick("Bez omezení (neplatí pro opravy)", false).click("OK").ok("uloženy");
    user.click("konec").finish();
    EXPECT_EQ(stored(1).jm_hash, "");
    // Here he edited his own record, so the station's rights follow the stored ones without a new
    // login.
    EXPECT_FALSE(station.rights.pr_vse);
}

TEST_F(UserFormsTest, TheLastAdministratorKeepsHisRightAndHisLogin)
{
    const QString refused = "Musí zůstat alespoň jeden správce";
    user.start([&] { pravap(books); });
    // Three columns to the right is admin, the next one jm_zrusen; Space switches the cell, and a
    // refusal leaves it as it was.
    user.press(Qt::Key_Right, 3).press(Qt::Key_Space).ok(refused);
    user.press(Qt::Key_Right).press(Qt::Key_Space).ok(refused);
    EXPECT_TRUE(stored(1).admin);
    EXPECT_FALSE(stored(1).jm_zrusen);

    // With a second administrator either may go.
    user.press(Qt::Key_Down).press(Qt::Key_Left).press(Qt::Key_Space);
    // Back on user 1, the same switch of jm_zrusen that was refused above goes through, as user 2
    // is an administrator by now.
    user.press(Qt::Key_Up).press(Qt::Key_Right).press(Qt::Key_Space);
    user.click("konec").finish();
    EXPECT_TRUE(stored(2).admin);
    EXPECT_TRUE(stored(1).jm_zrusen);
}

TEST_F(UserFormsTest, AnAdministratorsNamesakeOnlySeesHisRights)
{
    // Only the name is an administrator's: admin is not set in this record, so the rights open
    // with OK disabled.
    logIn(station, books.uzivatel.append({.jm_cislo = 3, .jm_uziv = "Správce"}), clock.today());
    user.start([&] { pravap(books); });
    EXPECT_EQ(user.title(), "Nastavení práv přístupu");
    EXPECT_FALSE(user.isEnabled("OK"));
    user.click("zrušit").finish();
    EXPECT_EQ(station.rights, Rights{});
}

TEST_F(UserFormsTest, ChangesThePassword)
{
    // After an empty first entry the new password is typed twice; Leto and leto differ only in
    // case, which is enough to refuse the change.
    user.start([&] { zhesla(books); }).type("\nLeto\nleto\n").ok("Heslo nebylo změněno.").finish();
    user.start([&] { zhesla(books); }).type("\nLeto\nLeto\n").ok("Bylo uloženo nové heslo.").finish();
    EXPECT_TRUE(kontrola_hesla(books, stored(1), "Leto"));
}

TEST_F(UserFormsTest, AnotherSignerCountsOnlyWithHisPassword)
{
    setPassword(books, books.uzivatel.append({.jm_cislo = 3, .jm_uziv = "Účetní"}), "tajne");
    int signer = 1;
    user.start([&] {
        Form form(books, "Uložení dokladu");
        form.row("Osoba odp. za zaúčtování:", osoba(books, signer));
        form.buttons(okButton(), cancelButton());
        form.run();
    });
    // Enter on the signer already filled in keeps him, with no password asked.
    user.type("\n");
    EXPECT_EQ(signer, 1);
    // A name is refused here as a wrong user; 3 is accepted, but the empty password after it is
    // not. The signer is then 0 rather than the earlier 1, until the right password makes it 3.
    user.press(Qt::Key_Up).enter("správce").enter("3").type("\n");
    EXPECT_EQ(signer, 0);
    EXPECT_THAT(user.takeNotices(), testing::ElementsAre("Chybný uživatel !", "Chybné heslo !"));
    user.enter("tajne").shot("signature").click("OK").finish();
    EXPECT_EQ(signer, 3);
}

TEST_F(UserFormsTest, CorrectionsNeedTheRightAndTheWarningAndAreLogged)
{
    std::vector<bool> allowed;
    const auto ask = [&] { allowed.push_back(allowCorrections(books, 'B', "bance", "HLEDPL")); };
    user.start(ask).no("POZOR !!!").finish();
    EXPECT_FALSE(QFile::exists(startFolder / "chyby.!!!"));
    user.start(ask).yes("víte co děláte").finish();
    EXPECT_TRUE(test::readFile(startFolder / "chyby.!!!").contains("Zvoleny OPRAVY v bance."));
    // Without pr_bo the call returns false with no warning to answer, hence neither yes nor no
    // below.
    station.rights.pr_bo = false;
    user.start(ask).finish();
    EXPECT_THAT(allowed, testing::ElementsAre(false, true, false));
}

} // namespace
} // namespace obrix::ui
