/*
 * Puts the button bands into real forms beside a grid of three items and works them by keys,
 * typing and clicks. The bands do not know the list: the handlers given to them change `items`,
 * then reload the grid, and the tests read the outcome from the grid's rows. The vector outlives
 * the form, while the grid lives inside the started function.
 */
#include "framework/ui/form_window.h"
#include "framework/ui/grid.h"
#include "shell/forms/button_bands.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QKeySequence>

namespace obrix::shell {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Item {
    int number = 0;
    QString name;
};

// The starting order 3, 1, 2 is sorted neither by number nor by name, so each of the two sorts
// visibly changes the rows.
class ButtonBands : public test::FormTest {
protected:
    /// The key that a control's tool tip names, as in "Setřídit podle čísel. (Alt+S)".
    QKeyCombination keyOf(const QString& control)
    {
        const QString tip = user.control(control).widget()->toolTip();
        const auto open = tip.lastIndexOf('(');
        EXPECT_GE(open, 0) << "no key in the tip " << tip.toStdString();
        // For "(Alt+S)", `mid` leaves "Alt+S)" and `chopped` takes off the bracket. The text is
        // read as native because a tip shows keys in the platform's own notation.
        const QKeySequence key = QKeySequence::fromString(tip.mid(open + 1).chopped(1), QKeySequence::NativeText);
        return key.isEmpty() ? QKeyCombination() : key[0];
    }

    std::vector<Item> items{{3, "Cement"}, {1, "Beton"}, {2, "Asfalt"}};
    test::GridUser grid{user};
};

TEST_F(ButtonBands, TheCodeListBandSortsFindsBringsInAndCancelsByKeys)
{
    Ciselnik band;
    QStringList printed;
    user.start([&] {
        // The handlers hold this grid by reference, so they may run only until `form.run()`
        // returns.
        const ui::Grid<Item> list(items, {{"Číslo", &Item::number}, {"Název", &Item::name}});
        band.sortByName = [&](ui::Key) {
            std::ranges::sort(items, {}, &Item::name);
            list.reload();
        };
        band.sortByNumber = [&](ui::Key) {
            std::ranges::sort(items, {}, &Item::number);
            list.reload();
        };
        band.numberTyped = [&](ui::Key) {
            // Zero stands for no number typed, and must not add an item.
            if (band.number == 0)
                return;
            // A known number moves the grid to its row. An unknown one is appended without a name,
            // and `last()` goes there so that `current()` below is the new item.
            if (!list.find([&](const Item& item) { return item.number == band.number; })) {
                items.push_back({band.number, {}});
                list.reload();
                list.last();
            }
            band.name = list.current()->name;
        };
        band.nameTyped = [&](ui::Key) {
            // A negative place means that no row is current, and then there is nothing to rename.
            if (const auto at = list.place(); at >= 0)
                items[std::size_t(at)].name = band.name;
            list.reload();
        };
        band.cancel = [&](ui::Key) {
            if (const auto at = list.place(); at >= 0)
                items.erase(items.begin() + at);
            list.reload();
        };
        band.print = [&](ui::Key) { printed << "tisk"; };
        ui::Form form(books, "Materiály");
        form.row(band.place());
        form.row(list);
        form.run();
    });
    EXPECT_THAT(user.form().unreachable(), IsEmpty());
    user.press(keyOf("Setřídit podle abecedy."));
    EXPECT_THAT(grid.rows(), ElementsAre("2|Asfalt", "1|Beton", "3|Cement"));
    user.press(keyOf("Setřídit podle čísel."));
    EXPECT_THAT(grid.rows(), ElementsAre("1|Beton", "2|Asfalt", "3|Cement"));

    user.fill("Číslo položky", "3");
    EXPECT_EQ(user.value("Název položky"), "Cement");
    // No item has the number 7, so a row is added, and the name typed next goes into it.
    user.fill("Číslo položky", "7").enter("Dlažba");
    EXPECT_THAT(grid.rows(), ElementsAre("1|Beton", "2|Asfalt", "3|Cement", "7|Dlažba"));
    // The grid still stands on the new row, so it is 7 that is removed.
    user.press(keyOf("Zrušit položku."));
    EXPECT_THAT(grid.rows(), ElementsAre("1|Beton", "2|Asfalt", "3|Cement"));
    user.click("Tisk").press(Qt::Key_Escape).finish();
    EXPECT_THAT(printed, ElementsAre("tisk"));
}

TEST_F(ButtonBands, AddAndRemoveWorkTheListTheyStandBy)
{
    user.start([&] {
        const ui::Grid<Item> list(items, {{"Číslo", &Item::number}, {"Název", &Item::name}});
        ui::Form form(books, "Seznam");
        form.row(list);
        form.row(add_dele(
            [&](ui::Key) {
                // Three items give the new one the number 4.
                items.push_back({int(items.size()) + 1, "Nová"});
                list.reload();
                list.last();
            },
            [&](ui::Key) {
                if (const auto at = list.place(); at >= 0)
                    items.erase(items.begin() + at);
                list.reload();
            }));
        form.run();
    });
    EXPECT_THAT(user.form().unreachable(), IsEmpty());
    user.click("Přidá položku do seznamu.");
    EXPECT_THAT(grid.rows(), ElementsAre("3|Cement", "1|Beton", "2|Asfalt", "4|Nová"));
    // The first click removes the new item, on which `last()` left the grid. The grid then stands
    // on the new last row, so the second click removes "2|Asfalt".
    user.click("Vyřadí položku ze seznamu.").click("Vyřadí položku ze seznamu.");
    EXPECT_THAT(grid.rows(), ElementsAre("3|Cement", "1|Beton"));
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::shell
