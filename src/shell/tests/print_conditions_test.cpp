/*
 * Runs a small report form through the form manager and notes the order in which its callbacks are
 * called. The data selection decides by its result whether the output runs.
 */
#include "shell/forms/form_manager.h"
#include "shell/forms/print_conditions.h"
#include "support/ui/user.h"

namespace obrix::shell {
namespace {

using testing::ElementsAre;

/// A report over a date range, whose data is there only when the test says so.
class DateRangeReport : public PrintConditionsForm {
public:
    DateRangeReport(FormManager& manager, Station& station, QStringList& ran, const bool& prepared)
        : PrintConditionsForm(manager, station, "Sestava")
    {
        conditions.enabled_export = false;
        // The comma operator notes the call first and then returns prepared. Both names refer to
        // members of the test, so the callbacks stay valid after the constructor has ended.
        conditions.qf_vyber = [&] { return ran << "vyber", prepared; };
        // Puts the date into the note to show that the box's text has reached qdat1 before the
        // output: 01.03.2012 gives "tisk 1.3.".
        conditions.qf_tisk = [&] { ran << "tisk " + conditions.qdat1.toString("d.M."); };
        conditions.qf_close = [&] { ran << "close"; };
        form.row("Od:", ui::date(conditions.qdat1), "Do:", ui::date(conditions.qdat2));
        conditions.tlacitka(form);
    }
};

class PrintConditionsTest : public test::FormTest {
protected:
    PrintConditionsTest()
    {
        manager.addForm("SESTAVA", [this](const QString&, const QString&) {
            return FrmChild::open(std::make_unique<DateRangeReport>(manager, station, ran, prepared));
        });
    }

    QStringList ran;
    bool prepared = false;
    FormManager manager{nullptr};
};

TEST_F(PrintConditionsTest, OutputRunsOnlyAfterItsDataAndTheCloseAlways)
{
    user.start([&] {
        manager.run_form("SESTAVA", "Sestava");
        manager.untilAllClosed();
    });
    EXPECT_THAT(manager.captions(), ElementsAre("Sestava"));
    EXPECT_FALSE(user.isEnabled("Export sestavy do souboru XLS."));
    EXPECT_EQ(user.value("Od:"), "15.03.2012");
    user.click("Náhled a tisk sestavy.");
    // The form sees the change at once, since it holds a reference to this member.
    prepared = true;
    user.fill("Od:", "01.03.2012").click("Náhled a tisk sestavy.").click("Konec.").finish();
    // The first click finds no data, so "close" follows "vyber" directly; the second has "tisk"
    // between them.
    EXPECT_THAT(ran, ElementsAre("vyber", "close", "vyber", "tisk 1.3.", "close"));
    EXPECT_EQ(manager.posledni(), 0);
}

} // namespace
} // namespace obrix::shell
