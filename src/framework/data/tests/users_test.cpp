/*
 * Checks what users may do, how they are found, how a password is changed and what a login puts
 * into the station. The tests of rights build a Rights value and ask it directly. The others work
 * on the UZIVATEL table of a scratch company, where a change to a row must show its effect in
 * later calls.
 */
#include "framework/data/users.h"
#include "support/books/company.h"

#include <gmock/gmock.h>

namespace obrix {
namespace {

struct UsersTest : testing::Test, test::Company {};

/// The modes that an area grants, of " VUPKO".
QString modes(const Rights& rights, QChar area)
{
    // The modes are tried in a fixed order, so the result can be compared as one string, such as "
    // VUK".
    QString granted;
    for (const QChar mode : QString(" VUPKO"))
        if (grants(rights, area, mode))
            granted += mode;
    return granted;
}

TEST(Rights, GrantModesByArea)
{
    // Single rights grant several modes at once, and only in their own area: pr_pv gives " VUK" in
    // P but nothing in B. An unknown area X grants nothing, while the blank area grants all five
    // modes even without a right.
    const std::tuple<Rights, char, QString> cases[] = {
        {{.pr_pk = true}, 'P', " K"},
        {{.pr_pv = true}, 'P', " VUK"},
        {{.pr_pv = true}, 'B', ""},
        {{.pr_bu = true}, 'B', " UK"},
        {{.pr_dv = true}, 'D', " VUPK"},
        {{.pr_op = true}, 'O', "P"},
        {{.pr_uo = true}, 'U', "O"},
        {{.pr_fv = true}, 'F', " V"},
        {{.pr_fu = true}, 'F', " U"},
        {{.pr_cv = true}, 'C', " VUK"},
        {{.pr_vse = true}, 'B', " VUPK"},
        {{.pr_pv = true}, 'X', ""},
        {{}, ' ', " VUPKO"},
    };
    for (const auto& [rights, area, expected] : cases)
        EXPECT_EQ(modes(rights, area), expected) << area;
}

TEST(Rights, LimitDesksByAList)
{
    // The list of desks ignores letter case and compares whole codes: P alone does not match P1P2,
    // but A after a blank does match in "P1 A". The right pr_vse overrides the list, and a bank
    // account is not limited by a list that holds only a desk.
    EXPECT_TRUE(grantsDesk({.pr_pvs = "p1p2"}, "P2"));
    EXPECT_FALSE(grantsDesk({.pr_pvs = "P1P2"}, "P3"));
    EXPECT_FALSE(grantsDesk({.pr_pvs = "P1P2"}, "P"));
    EXPECT_TRUE(grantsDesk({.pr_pvs = "P1 A"}, "A"));
    EXPECT_TRUE(grantsDesk({.pr_vse = true, .pr_pvs = "P1"}, "P3"));
    EXPECT_TRUE(grantsBankAccount({.pr_pvs = "P1"}, "KB"));
}

TEST_F(UsersTest, ACommandWithoutItsRightIsRefusedOnce)
{
    station.rights = {.pr_pk = true};
    EXPECT_TRUE(zq.attempt([&] { prginit(books, 'P', 'K'); }));
    EXPECT_FALSE(zq.attempt([&] { prginit(books, 'P', 'V'); }));
    // Only prginit shows the refusal; pristup just answers false, so one message remains after
    // both.
    EXPECT_FALSE(pristup(books, 'P', 'O'));
    EXPECT_THAT(interaction.messages, testing::ElementsAre("Nemáte právo přístupu"));
}

TEST_F(UsersTest, FindsAUserByNumberOrByTheFirstName)
{
    // This user shares a name with user 2, and the search by name must return the first of them.
    // User 3 can still be found by number.
    books.uzivatel.append({.jm_cislo = 3, .jm_uziv = "Účetní"});
    books.uzivatel.append({.jm_zrusen = true, .jm_cislo = 4, .jm_uziv = "Bývalý"});
    // A cancelled user is found neither by number nor by name, and part of a name does not match.
    // The last number is 2^32 + 1, which would become 1 if it were cut to 32 bits, so it must find
    // nobody.
    const std::pair<QString, int> cases[] = {{" účetní ", 2}, {"3", 3}, {"4", 0},         {"Bývalý", 0},
                                             {"Účet", 0},     {"", 0},  {"4294967297", 0}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(findUser(books, text).value_or(Uzivatel{}).jm_cislo, number) << text.toStdString();
    // The name of a cancelled user can still be looked up by number, unlike in the search above.
    EXPECT_EQ(uzivatel(station, 4), "Bývalý");
    EXPECT_EQ(uzivatel(station, 5), "");
}

TEST_F(UsersTest, ChangesAPasswordOnlyWithTheOldOne)
{
    // The password is put into the row in plain form, bypassing ulozeni_hesla.
    const Uzivatel me = books.uzivatel.edit(*loggedUser(books), [](Uzivatel& row) { row.jm_heslo = "stare"; });
    EXPECT_EQ(test::refusalOf([&] { ulozeni_hesla(books, "STARE", "nove", "nove"); }),
              "Nesprávně zadané původní heslo.\n\nHeslo nebylo změněno.");
    // The plain password has left the row although the change was refused, yet stare still counts
    // as the old password further down.
    EXPECT_EQ(loggedUser(books)->jm_heslo, "");
    EXPECT_TRUE(
        test::refusalOf([&] { ulozeni_hesla(books, "stare", "nove", "Nove"); }).startsWith("Nové heslo nebylo"));

    ulozeni_hesla(books, "stare", "nove", "nove");
    // The row in me was read before the change. The old password fails all the same, so the check
    // does not rely on this outdated copy.
    EXPECT_FALSE(kontrola_hesla(books, me, "stare"));
    EXPECT_FALSE(kontrola_hesla(books, me, ""));
    EXPECT_TRUE(kontrola_hesla(books, me, " nove"));

    // An empty new password removes the stored hash, and the previous password stops working.
    ulozeni_hesla(books, "nove", "", "");
    EXPECT_EQ(loggedUser(books)->jm_hash, "");
    EXPECT_FALSE(kontrola_hesla(books, me, "nove"));

    // Renamed at another station since the login.
    books.uzivatel.edit(me, [](Uzivatel& row) { row.jm_uziv = "Jiný"; });
    // The row no longer has the name under which the user logged in, so the change is refused and
    // no hash is stored.
    EXPECT_TRUE(test::refusalOf([&] {
                    ulozeni_hesla(books, "", "tajne", "tajne");
                }).startsWith("Aktuální uživatel nebyl nalezen v souboru 'UZIVATEL'."));
    EXPECT_EQ(loggedUser(books)->jm_hash, "");
}

TEST_F(UsersTest, ALoginLeavesNothingOfThePreviousUser)
{
    const Rights some{.pr_pvs = "P1", .pr_cv = true};
    // An unknown name such as pr_admin is skipped and the rest of the memo still counts. A line
    // that cannot be read voids the whole memo, including the pr_vse before it.
    const std::pair<QString, Rights> memos[] = {{rightsMemo(some), some},
                                                {"", {}},
                                                {"pr_pdf = true\npr_admin = true", {.pr_pdf = true}},
                                                {"pr_vse = true\n?", {}}};
    for (const auto& [memo, expected] : memos) {
        // Both values are set anew in each round, so anything the login failed to reset would be
        // seen.
        station.rights.pr_vse = true;
        station.uz_cert_psw = "tajné";
        logIn(station, {.jm_cislo = 9, .p_obrix = memo}, clock.today());
        EXPECT_EQ(station.rights, expected) << memo.toStdString();
        EXPECT_EQ(station.uz_cert_psw, "");
    }
}

TEST_F(UsersTest, ACertificatePasswordOfOlderDataServesTheRunAndLeavesTheTable)
{
    Uzivatel user = *books.uzivatel.find(Uzivatel::JmCislo == 1);
    books.uzivatel.edit(user, [](Uzivatel& row) { row.cert_psw = "tajne"; });
    // The row is read again so that the login receives the password just stored in the table.
    logIn(station, books.uzivatel.read(user.recno), clock.today());
    EXPECT_EQ(station.uz_cert_psw, "tajne");
    EXPECT_EQ(books.uzivatel.read(user.recno).cert_psw, "") << "the shared table keeps no password in the clear";

    // The table no longer has the password, so this login must also clear the one that the station
    // still holds from the first.
    logIn(station, books.uzivatel.read(user.recno), clock.today());
    EXPECT_EQ(station.uz_cert_psw, "") << "the next login asks for it when signing";
}

} // namespace
} // namespace obrix
