/*
 * Runs two input fields on throwaway forms through simulated keys and clicks, checking both the
 * variable each field is bound to and the name shown beside it. The fixture swaps the invoice
 * types for three known rows, while the desk test reads whatever row the books hold.
 */
#include "masterdata/forms/dormant_pickers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::masterdata {
namespace {

using testing::ElementsAre;

class DormantPickers : public test::FormTest {
protected:
    DormantPickers()
    {
        books.drufakt.zap();
        books.drufakt.append({.drufa = "DA", .nazfa = "Dodavatelské", .smefa = "D"});
        books.drufakt.append({.drufa = "OA", .nazfa = "Odběratelské", .smefa = "O"});
        books.drufakt.append({.drufa = "OB", .nazfa = "Zálohové", .smefa = "O"});
    }
    test::GridUser list{user};
};

TEST_F(DormantPickers, AnInvoiceTypeOfTheOtherSideOpensTheListOfThisSide)
{
    QString type;
    user.start([&] {
        ui::Form form(books, "Zkouška");
        zq_drufa(form, books, type, "O");
        form.run();
    });
    // DA exists but belongs to side D, and the field was built for side O, so the list opens with
    // the two O rows.
    user.enter("da");
    EXPECT_THAT(list.rows(), ElementsAre("OA|Odběratelské", "OB|Zálohové"));
    // Rows count from 0, so 1 is OB.
    list.doubleClick(1);
    EXPECT_EQ(type, "OB");
    EXPECT_EQ(user.value({"Druh faktur", 1}), "Zálohové");
    user.press(Qt::Key_Escape).finish();
}

TEST_F(DormantPickers, AKnownDeskShowsItsName)
{
    QString desk;
    user.start([&] {
        ui::Form form(books, "Zkouška");
        zq_pokl(form, books, desk);
        form.run();
    });
    const Pokl first = books.pokl.row();
    user.enter(first.drupo).press(Qt::Key_Return);
    EXPECT_EQ(desk, first.drupo);
    EXPECT_EQ(user.value({"Pokladna", 1}), first.nazpo);
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::masterdata
