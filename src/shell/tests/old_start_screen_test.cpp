/*
 * Checks the start screen that sobrixp() builds from the company's settings, and that the main
 * window paints it. The call does more than describe the screen: it also sets values of the
 * station and writes missing periods back to DOD, so the tests look at all three.
 */
#include "shell/forms/main_window.h"
#include "shell/rules/old_start_screen.h"

#include "support/books/company.h"
#include <QLabel>

namespace obrix::shell {
namespace {

class OldStartScreenTest : public testing::Test, public test::Company {};

TEST_F(OldStartScreenTest, LoadsTheSettingsAndPutsTheFiscalYearRight)
{
    books.dod.edit([](Dod& dod) {
        dod.dpau = 3;
        // Empty periods, a black colour and an empty title are what sobrixp() has to replace. With
        // the clock at 15.03.2012 the backup of 7 March is eight days old.
        dod.dobdu1 = dod.dobdu2 = dod.dobds1 = dod.dobds2 = Period();
        dod.dzaldatd = QDate(2012, 3, 7);
        dod.rgb_r = dod.rgb_g = dod.rgb_b = 0;
        dod.fmtext.clear();
    });
    station.uz_jmeno = "Nováková";
    const OldStartScreen screen = sobrixp(books);
    EXPECT_EQ(station.cfksu, 1000);
    EXPECT_EQ(station.cfktr, 100000);
    EXPECT_EQ(station.cfpic, "999999");
    const Dod dod = books.dod.row();
    // The first pair covers the whole of 2008, the second the whole of the year before.
    EXPECT_EQ(QString("%1 %2 %3 %4")
                  .arg(dod.dobdu1.number())
                  .arg(dod.dobdu2.number())
                  .arg(dod.dobds1.number())
                  .arg(dod.dobds2.number()),
              "200801 200812 200701 200712");
    // Month 0 makes the period stand for the year as a whole.
    EXPECT_EQ(station.urokp, Period(2008, 0));
    EXPECT_EQ(screen.title, "OBRIX-2008w");
    EXPECT_EQ(screen.colour, (std::array{192, 192, 192}));
    ASSERT_EQ(screen.lines.size(), 6);
    EXPECT_EQ(screen.lines[1].text, "Uživatel:  Nováková");
    EXPECT_EQ(screen.lines[5].text, "Poslední záloha: 07.03.2012");
    EXPECT_TRUE(screen.lines[5].red);
    EXPECT_TRUE(screen.notices.isEmpty());
}

TEST_F(OldStartScreenTest, ABackupOfAWeekAgoIsNotOverdue)
{
    // 8 March is exactly seven days back, which still counts as in time; 7 March above does not.
    books.dod.edit([](Dod& dod) { dod.dzaldatd = QDate(2012, 3, 8); });
    EXPECT_FALSE(sobrixp(books).lines.back().red);
    books.dod.edit([](Dod& dod) { dod.dzaldatd = QDate(); });
    EXPECT_EQ(sobrixp(books).lines.back().text, "Na tomto počítači ještě nebylo zálohováno");
    station.txjazyk = 2;
    // In language 2 the screen has three lines instead of the six above.
    EXPECT_EQ(sobrixp(books).lines.size(), 3);
}

TEST_F(OldStartScreenTest, TheMainWindowPaintsItsTexts)
{
    books.dod.edit([](Dod& dod) { dod.dzaldatd = QDate(2012, 3, 1); });
    MainWindow window({}, [](const MenuItem&) { return true; });
    window.showOldStartScreen(sobrixp(books));
    QStringList shown;
    // The style sheet is the mark of a red line, so the comparison depends on its exact text.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->styleSheet() == "color: red")
            shown << label->text();
    EXPECT_THAT(shown, testing::ElementsAre("Poslední záloha: 01.03.2012"));
}

} // namespace
} // namespace obrix::shell
