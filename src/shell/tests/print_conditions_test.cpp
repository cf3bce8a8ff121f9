#include "shell/forms/print_conditions.h"
#include "support/ui/user.h"

namespace obrix::shell {
namespace {

using testing::ElementsAre;

class PrintConditionsTest : public test::FormTest {};

TEST_F(PrintConditionsTest, OutputRunsOnlyAfterItsDataAndTheCloseAlways)
{
    QStringList ran;
    bool prepared = false;
    PrintConditions conditions(clock.today());
    conditions.enabled_export = false;
    conditions.qf_vyber = [&] { return ran << "vyber", prepared; };
    conditions.qf_tisk = [&] { ran << "tisk"; };
    conditions.qf_close = [&] { ran << "close"; };
    user.start([&] {
        ui::Form form(books, "Sestava");
        form.row("Od:", ui::date(conditions.qdat1), "Do:", ui::date(conditions.qdat2));
        conditions.tlacitka(form);
        form.run();
    });
    EXPECT_FALSE(user.isEnabled("Export sestavy do souboru XLS."));
    user.click("Náhled a tisk sestavy.");
    prepared = true;
    user.click("Náhled a tisk sestavy.").press(Qt::Key_Escape).finish();
    EXPECT_THAT(ran, ElementsAre("vyber", "close", "vyber", "tisk", "close"));
    EXPECT_EQ(conditions.qsku2, 99);
}

} // namespace
} // namespace obrix::shell
