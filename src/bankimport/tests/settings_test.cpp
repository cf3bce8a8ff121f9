/*
 * Drives the form behind the command nastipl through its buttons and keys, then reads the stored
 * rows to see what was kept. Each form test starts the command, edits through user and grid,
 * closes with Escape and finish, and only then checks the stored imports. The last test calls the
 * format and mask functions directly, without a form.
 */
#include "bankimport/commands.h"
#include "bankimport/rules/settings.h"
#include "support/ui/grid_user.h"

#include <gmock/gmock.h>

namespace obrix::bankimport {
namespace {

using testing::ElementsAre;

struct ImportSettings : test::FormTest {
    test::User& start() { return user.run(addCommands, "nastipl"); }
    // Leaves out rows of another typimp, so a test can mix in foreign rows and still index the
    // imports from 0.
    std::vector<Nastimp> imports() { return books.nastimp.where(Nastimp::Typimp == bankImport).rows(); }

    test::GridUser grid{user};
};

TEST_F(ImportSettings, KeepsImportsByKeyboardAlone)
{
    // With typimp 3 this row stays off the list, which therefore starts empty; it must survive the
    // inserts and the deletion below.
    books.nastimp.append({.nazev = "Platby", .typimp = 3, .druhimp = 1});
    start().click("vlož");
    EXPECT_THAT(grid.rows(), ElementsAre("Nový import")) << "vlož on an empty list adds";
    EXPECT_EQ(user.value("Formát"), "KB - kompatibilní médium (GPC)");
    user.choose("Formát", "ČSOB - HomeBanking (GPC)");
    user.fill("Cesta k souborům (dvojklik pro vyhledání):", "C:\\BANKA\\CSOB.DATA");
    user.press(Qt::Key_Return);
    EXPECT_EQ(user.value("Přejmenovat soubor po nahrání na *.BAK"), "ANO") << "Enter ticks the box";
    user.click("přidej");
    grid.fill(1, "Název importu z banky", "KB");
    user.click("vlož");
    EXPECT_THAT(grid.rows(), ElementsAre("Nový import", "Nový import", "KB"));
    user.shot("nastipl").click("vymaž").yes("Vymazat nastavený import ?");
    EXPECT_THAT(grid.rows(), ElementsAre("Nový import", "KB"));
    user.press(Qt::Key_Escape).finish();

    const std::vector<Nastimp> rows = imports();
    ASSERT_EQ(rows.size(), 2u);
    // Format 2 on the first row shows that "vymaž" removed the row just inserted, not its namesake
    // above, which had been given the format and the folder.
    EXPECT_EQ(rows[0].druhimp, 2);
    EXPECT_EQ(rows[0].soubvf, "C:\\BANKA\\CSOB.DATA\\") << "the folder keeps its final separator";
    EXPECT_TRUE(rows[0].mazat);
    EXPECT_EQ(rows[1].nazev, "KB");
    EXPECT_EQ(rows[1].druhimp, 1);
    EXPECT_EQ(books.nastimp.rows().size(), 3u) << "the payment export stays";
}

// The list writes each name through at once: the letters typed past a name's twenty must not go on into the next one.
TEST_F(ImportSettings, ALongNameStaysInItsRow)
{
    books.nastimp.append({.nazev = "KB", .typimp = bankImport, .druhimp = 1});
    books.nastimp.append({.nazev = "ČSOB", .typimp = bankImport, .druhimp = 2});
    // The typed name has 27 characters: the first twenty end at "hlav", and the other seven must
    // vanish.
    start().press(Qt::Key_F2).press(Qt::CTRL | Qt::Key_A).type("Komerční banka, hlavní účet").press(Qt::Key_Return);
    EXPECT_THAT(grid.rows(), ElementsAre("Komerční banka, hlav", "ČSOB"));
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(imports()[1].nazev, "ČSOB");
}

// Enter after a name leads on to the format below the list, not to "vlož", where a second Enter would add a row.
TEST_F(ImportSettings, EnterAfterANameLeadsOnToTheFormat)
{
    start().click("vlož").press(Qt::Key_F2).press(Qt::CTRL | Qt::Key_A).type("KB").press(Qt::Key_Return);
    // Down reaches the formats only if Enter has left the name; it then moves from format 1 to 2.
    user.press(Qt::Key_Down).press(Qt::Key_Return);
    EXPECT_THAT(grid.rows(), ElementsAre("KB"));
    EXPECT_EQ(user.value("Formát"), "ČSOB - HomeBanking (GPC)") << "the arrow moved on among the formats";
    user.press(Qt::Key_Escape).finish();
    ASSERT_EQ(imports().size(), 1u);
    EXPECT_EQ(imports()[0].druhimp, 2);
}

// A mask must cover the whole name, so "vypis.gpc.old" fails "*.GPC", yet "*.*" also takes a name
// with no dot at all.
TEST(ImportFormats, MasksIgnoreLetterCase)
{
    EXPECT_EQ(formatCaptions().size(), formatCount);
    EXPECT_THAT(fileMasks(7), ElementsAre("*.KMO", "*.OKM"));
    EXPECT_TRUE(fileMasks(17).isEmpty());
    EXPECT_TRUE(matchesMask("vypis.gpc", "*.GPC"));
    EXPECT_FALSE(matchesMask("vypis.gpc.old", "*.GPC"));
    EXPECT_TRUE(matchesMask("dobirky", "*.*"));
    EXPECT_FALSE(matchesMask("ppl.txt", "*.GPC"));
}

} // namespace
} // namespace obrix::bankimport
