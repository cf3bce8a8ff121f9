/*
 * Runs the login form and the certificate password prompt against a test set of books. Each test
 * prepares the user table, starts the dialog, plays the user, and after finish() reads the outcome
 * from loggedIn, station and the stored records. Several tests log in more than once, so what
 * station keeps from one login carries over to the next.
 */
#include "framework/data/users.h"
#include "framework/ui/login.h"
#include "support/ui/user.h"

namespace obrix::ui {
namespace {

struct LoginTest : test::FormTest {
    // Set when login() returns, so it tells the result only after finish().
    bool loggedIn = false;

    void startLogin()
    {
        user.start([&] { loggedIn = login(books); });
    }
};

// Opening the form already replaces every plain password in the table by its digest, including
// that of a user who is not logging in. The first attempt differs from the password only in the
// case of one letter and is refused.
TEST_F(LoginTest, ConvertsAPlainPasswordAndLoadsTheRights)
{
    const Uzivatel office = books.uzivatel.append({.jm_cislo = 7,
                                                   .jm_uziv = "Účtárna",
                                                   .jm_heslo = "Jaro2012",
                                                   .p_obrix = rightsMemo({.pr_pu = true, .pr_dp = true})});
    const Uzivatel boss = books.uzivatel.append({.jm_cislo = 8, .jm_uziv = "Šéf", .jm_heslo = "Zima"});
    startLogin();
    EXPECT_EQ(books.uzivatel.read(boss.recno).jm_heslo, "") << "nobody's password waits in the clear for his login";
    EXPECT_EQ(books.uzivatel.read(boss.recno).jm_hash, passwordDigest("Zima"));
    user.fill("Jméno uživatele", "7");
    EXPECT_EQ(user.value("Jméno uživatele"), "Účtárna");
    user.type("jaro2012").shot("login").click("START").ok("Chybné jméno uživatele nebo heslo.");
    EXPECT_EQ(books.uzivatel.read(office.recno).jm_heslo, "");
    // Written out instead of computed by passwordDigest, so that a changed digest, which would no
    // longer match passwords already stored, fails here.
    EXPECT_EQ(books.uzivatel.read(office.recno).jm_hash, "2951a8c17778347af3201ee3f4de9d26");

    // The date is typed as day, month and year: 01022012 is 1 February 2012.
    user.fill("Dnešní datum", "01022012").click("Heslo").type("Jaro2012").click("START").finish();
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(station.uz_datum, QDate(2012, 2, 1));
    EXPECT_EQ(test::readFile(startFolder / "LOGIN.CFG"), "uz_jmeno = \"Účtárna\"\nuz_cislo = 7\n");

    // pristup can open a message that waits for an answer, so it runs as a started dialog that the
    // user calls below can confirm.
    user.start([&] {
        EXPECT_TRUE(pristup(books, 'P', 'U') && pristup(books, 'P', 'K') && pristup(books, 'D', 'P'));
        // || goes on only after a false, so all three rights are asked for when none is granted.
        EXPECT_FALSE(pristup(books, 'P', 'V') || pristup(books, 'D', 'K') || pristup(books, 'P', 'O'));
    });
    user.ok("Nemáte právo přístupu").ok("Nemáte právo přístupu").finish();
}

// A password is typed blind: the Enter that ends it confirms the form.
TEST_F(LoginTest, TheEnterThatEndsAPasswordConfirmsTheForm)
{
    books.uzivatel.append({.jm_cislo = 7, .jm_uziv = "Účtárna", .jm_heslo = "Jaro2012"});
    startLogin();
    user.fill("Jméno uživatele", "7").type("Jaro2012\n").finish();
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(station.uz_cislo, 7);

    user.start([&] { zadej_heslo(books, "Zadejte heslo k certifikátu"); });
    user.type("tajné\n").finish();
    EXPECT_EQ(station.uz_cert_psw, "tajné");
}

TEST_F(LoginTest, GivesUpAfterFiveFailedChecksAndChangesNothing)
{
    startLogin();
    user.fill("Dnešní datum", "01022012").enter("2").type("omyl").click("START").ok("Chybné jméno");
    user.fill("Jméno uživatele", "Nikdo").press(Qt::Key_Return);
    EXPECT_THAT(user.takeNotices(), testing::ElementsAre("Neznámý uživatel", "Neznámý uživatel"));
    user.press(Qt::Key_Return).finish();
    EXPECT_FALSE(loggedIn);
    EXPECT_EQ(station.uz_cislo, 1);
    // The date typed at the start was 1 February 2012; a failed login must not pass it on to
    // station.
    EXPECT_EQ(station.uz_datum, clock.today());
}

TEST_F(LoginTest, KeepsTheUserFoundByNumberUntilTheNameIsEdited)
{
    books.uzivatel.append({.jm_cislo = 3, .jm_uziv = "Správce"});
    startLogin();
    // The user has no password, so a bare Enter in that field is enough.
    user.fill("Jméno uživatele", "3").type("\n").finish();
    EXPECT_EQ(station.uz_cislo, 3);

    startLogin();
    // Nothing is edited, so number 3 from the previous login holds.
    user.type("\n\n\n").finish();
    EXPECT_EQ(station.uz_cislo, 3);

    startLogin();
    // The same name typed by hand leads to user 1, because editing the field drops the number
    // found before.
    user.fill("Jméno uživatele", "Správce").type("\n").finish();
    EXPECT_EQ(station.uz_cislo, 1);
}

TEST_F(LoginTest, RepairsAnOldUsersTableAndLetsANamelessUserIn)
{
    station.store.drop(books.folder, "UZIVATEL");
    startLogin();
    user.ok("ZQ.USE").ok("připojeni na síť (1)\nSoubor: ").finish();
    EXPECT_FALSE(loggedIn);

    // An old table without any password fields; login has to add JM_HASH itself.
    station.store.create(books.folder, "UZIVATEL",
                         {{"JM_CISLO", FieldType::Text, 3}, {"JM_UZIV", FieldType::Text, 10}});
    // The number is text padded to three characters, and " 12" must be read as 12.
    zq.use("UZIVATEL").appendRecord({.values = {" 12", ""}});
    startLogin();
    user.ok("jen potvrďte klávesou ENTER").type("\n\n\n").finish();
    EXPECT_EQ(station.uz_cislo, 12);
    EXPECT_TRUE(books.uzivatel.hasField(u"JM_HASH"));
}

TEST_F(LoginTest, KeepsTheCertificatePasswordOnlyWhenConfirmed)
{
    const auto ask = [&] { zadej_heslo(books, "Zadejte heslo k certifikátu\n/home/eva/podpis.pfx"); };
    user.start(ask).type("ž?1 a").click("Ok").finish();
    // Esc discards what was typed, so the password confirmed before stays, with its accented
    // letter, question mark and blank unchanged.
    user.start(ask).type("jiné").press(Qt::Key_Escape).finish();
    EXPECT_EQ(station.uz_cert_psw, "ž?1 a");
}

} // namespace
} // namespace obrix::ui
