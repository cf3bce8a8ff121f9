/*
 * Works through the buttons that insert, edit and delete records, and through the code look-up, on
 * a table emptied first by zap(). The user's steps are mixed with checks of the table and, from a
 * second workstation, of its locks.
 */
#include "framework/ui/code_lookup.h"
#include "framework/ui/record_buttons.h"
#include "support/ui/user.h"

namespace obrix::ui {
namespace {

using RecordButtons = test::FormTest;

TEST_F(RecordButtons, InsertEditAndDeleteAndLeaveNoLockBehind)
{
    books.str.zap();
    test::Workstation second(*this);
    // Takes the table's lock from the second workstation and gives it back at once, so it succeeds
    // only while the first holds nothing there.
    const auto isFree = [&] { return second.zq.attempt([&] { second.books.str.lockTable().release(); }); };
    const auto askName = [&](Str& centre) {
        Form form(books, "Středisko");
        form.row("Název:", text(centre.snaz));
        form.buttons(zq_uloz(), zq_zrus());
        return form.run();
    };
    user.start([&] {
        const Grid grid(books.str, {{"Stř.", Str::Scis}, {"Název", Str::Snaz}});
        Form form(books, "Střediska");
        form.row(grid);
        form.buttons(zq_vloz(books.str, grid, Str::Scis, "Vložit ?", askName), zq_oprav(books.str, grid, askName),
                     zq_vymaz(books, books.str, grid), zq_konec());
        form.run();
    });
    user.click("Vymaž").ok("Tabulka neobsahuje žádné záznamy.");

    user.click("Vlož / Hledej").enter("15").yes("Vložit ?").enter("Sklad").click("Uložit");
    EXPECT_TRUE(isFree());
    user.click("Oprav").enter("Dílna");
    // The record is locked as long as its form is open; leaving the form by Zrušit has to let it
    // go.
    EXPECT_FALSE(isFree());
    user.click("Zrušit").click("Vymaž").no("Opravdu");
    EXPECT_TRUE(isFree());
    EXPECT_EQ(books.str.row().snaz, "Sklad");

    user.click("Oprav").enter("Dílna").click("Uložit").click("Vymaž").yes("Opravdu");
    EXPECT_EQ(books.str.count(), 0);
    // The code of the record just deleted: instead of a new empty record the old one comes back,
    // still named Dílna, with a notice.
    user.click("Vlož / Hledej").enter("15");
    EXPECT_THAT(user.takeNotices(), testing::ElementsAre("Tento klíč již byl vložen."));
    EXPECT_EQ(books.str.row().snaz, "Dílna");
    user.press(Qt::Key_Escape).finish();
}

TEST_F(RecordButtons, ALookUpOffersTheNearestCode)
{
    books.str.zap();
    books.str.append({.scis = 10, .snaz = "Správa"});
    books.str.append({.scis = 20, .snaz = "Výroba"});
    int code = 0;
    user.start([&] {
        Form form(books, "Zkouška");
        form.row("Středisko:", zq_vyberc(code, books.str, Str::Scis, Str::Snaz));
        form.run();
    });
    // There is no 15. It lies as far from 10 as from 20, and the next higher code is the one
    // offered.
    user.enter("15").press(Qt::Key_Return);
    EXPECT_EQ(code, 20);
    EXPECT_EQ(user.value({"Středisko", 1}), "Výroba");
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::ui
