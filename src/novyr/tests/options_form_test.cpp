/*
 * Drives the options form of the year transfer by keys and clicks, as a user would, and checks
 * what it returns or refuses. A test starts either novyrf, which hands back the chosen options, or
 * runTransfer, which goes on to the transfer itself. The script then answers each window in the
 * order it appears and ends with finish, after which results set by the started call are read. The
 * last tests call turnOfYear, previousYearSetting and checkedFolders directly, for the rules on
 * years and paths that need no window.
 */
#include "novyr/forms/novyrf.h"
#include "novyr/program.h"
#include "novyr/rules/options.h"
#include "support/ui/user.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QToolButton>

namespace obrix::novyr {
namespace {

using OptionsForm = test::FormTest;

TEST_F(OptionsForm, EndsWithoutWritingOnKonec)
{
    // The settings are read before the form opens, to compare the first period with what is stored
    // after Escape.
    const auto settings = books.dod.row();
    user.start([&] { runTransfer(station); });
    user.shot("novyrf").press(Qt::Key_Escape).ok("Nahrání dat nebylo provedeno.").finish();
    EXPECT_EQ(Books(zq).dod.row().dobdu1, settings.dobdu1);
}

TEST_F(OptionsForm, IsWorkedByKeys)
{
    std::optional<Options> chosen;
    user.start([&] { chosen = novyrf(zq, Options::of(turnOfYear(defaultNewYear))); });
    // Tab goes through the check boxes that can be chosen, then the two folders.
    EXPECT_TRUE(user.isAt("Číselníky"));
    // Space clears the box that has the focus. Číselníky and Faktury are cleared this way, while
    // the bank and the structure repair are only passed over, which is why those two are still set
    // in the result.
    user.press(Qt::Key_Space).press(Qt::Key_Tab);
    EXPECT_TRUE(user.isAt("Pokladna"));
    user.press(Qt::Key_Tab, 2);
    EXPECT_TRUE(user.isAt("Faktury"));
    user.press(Qt::Key_Space).press(Qt::Key_Tab);
    EXPECT_TRUE(user.isAt("Nejdříve opravit struktury"));
    user.press(Qt::Key_Tab);
    EXPECT_TRUE(user.isAt("Složka starého roku (vyber dvojklikem):"));
    // Only the new year's picker offers to create a folder.
    const auto picker = [&](const QString& title, bool mayCreate) {
        const auto* dialog = qobject_cast<const QFileDialog*>(&user.window());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), title);
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "VYBER");
        const auto* create = dialog->findChild<const QToolButton*>("newFolderButton");
        ASSERT_TRUE(create);
        EXPECT_EQ(create->isEnabled(), mayCreate) << title.toStdString();
    };
    user.press(Qt::Key_F4).shot("novyrf-old-year");
    picker("Zvolte složku roku 2011", false);
    user.pick(startFolder / "CIS");
    EXPECT_EQ(user.value("Složka starého roku (vyber dvojklikem):"), startFolder / "CIS");
    // Picking nothing must keep the folder chosen before, not empty the field.
    user.press(Qt::Key_F4).pick("");
    EXPECT_EQ(user.value("Složka starého roku (vyber dvojklikem):"), startFolder / "CIS");
    // Enter accepts the typed path and moves on to the next field, so the keyboard alone leads
    // from the old folder through the new one to the button.
    user.enter("../ob2011w/cis");
    EXPECT_TRUE(user.isAt("Složka nového roku (vyber dojklikem):"));
    user.press(Qt::Key_F4).shot("novyrf-new-year");
    picker("Zvolte složku roku 2012", true);
    user.pick("");
    user.enter("NOVY");
    EXPECT_TRUE(user.isAt({"Převést", 1}));
    user.press(Qt::Key_Return).finish();

    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->codeLists);
    EXPECT_TRUE(chosen->bank);
    EXPECT_FALSE(chosen->invoices);
    EXPECT_TRUE(chosen->structures);
    EXPECT_EQ(chosen->oldFolder, "../ob2011w/cis");
    EXPECT_EQ(chosen->newFolder, "NOVY");
    // The period was never visited, so it comes back as turnOfYear proposed it.
    EXPECT_EQ(chosen->firstPeriod, Period(201201));
}

TEST_F(OptionsForm, ShowsTheKeysOfThePeriodsOutsideTheTabOrder)
{
    user.start([&] { novyrf(zq, Options::of(turnOfYear(defaultNewYear))); });
    user.press(Qt::ALT | Qt::Key_O);
    EXPECT_TRUE(user.isAt("Poslední období uzavíraného roku:"));
    user.press(Qt::ALT | Qt::Key_R);
    EXPECT_TRUE(user.isAt("První období nového roku:"));
    // Collects each label in rich text, so the check fails both when a period loses its underlined
    // letter and when another label gains one. The order in which Qt finds the labels does not
    // matter.
    QStringList marked;
    for (const QLabel* label : user.window().findChildren<QLabel*>())
        if (label->textFormat() == Qt::RichText)
            marked << label->text();
    EXPECT_THAT(marked, testing::UnorderedElementsAre("Poslední <u>o</u>bdobí uzavíraného roku:",
                                                      "První období nového <u>r</u>oku:"));
    user.shot("novyrf-keys").press(Qt::Key_Escape).finish();
}

TEST_F(OptionsForm, RefusesAnEmptyOrTheSameFolderAndAYearItDoesNotKnow)
{
    user.start([&] { runTransfer(station); });
    // The form stays open after each refusal, so every step changes just what the next check needs
    // and keeps the other fields.
    user.fill("Složka nového roku (vyber dojklikem):", "").click({"Převést", 1});
    user.ok("Zvolte složku starého i nového roku.");
    // The two spellings differ in case and in the closing slash, yet they must count as one
    // folder.
    user.fill("Složka nového roku (vyber dojklikem):", "cis").fill("Složka starého roku (vyber dvojklikem):", "CIS/");
    user.click({"Převést", 1}).ok("Složka nového roku musí být jiná než složka starého roku.");
    // A differing new folder gets the input past the folder check, so that the year is what is
    // refused next.
    user.fill("Složka nového roku (vyber dojklikem):", "NOVY");
    user.press(Qt::ALT | Qt::Key_R).enter("201301");
    user.click({"Převést", 1}).ok("Převod do roku 2013 program nezná.");
    user.press(Qt::Key_Escape).ok("Nahrání dat nebylo provedeno.").finish();
    // None of the refused attempts may leave the new folder behind.
    EXPECT_FALSE(QFileInfo::exists(startFolder / "NOVY"));
}

TEST_F(OptionsForm, ShowsEachStepAndNoneOverTheImportSettings)
{
    addFolder("ob2011w/cis");
    user.start([&] { runTransfer(station); });
    user.fill("Složka starého roku (vyber dvojklikem):", "ob2011w/cis")
        .fill("Složka nového roku (vyber dojklikem):", "NOVY");
    user.click({"Převést", 1});
    ASSERT_EQ(user.title(), "OK");
    user.type("\n\n");
    // After those of the structure repair, each held for a while.
    for (int step = 0; step < 4; ++step)
        user.readNotice();
    ASSERT_EQ(user.title(), "NASTIMP");
    // The structure repair shows notices of its own first, so only the last four are compared.
    EXPECT_THAT(user.takeNotices().last(4), testing::ElementsAre("Číselníky", "POKLADNA", "BANKA", "FAKTURY"));
    // A notice is a label that is a window of its own, so looking through the top-level widgets
    // finds one even when it does not belong to the form. Hidden labels are passed over, as they
    // cover nothing.
    QStringList shown;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (const auto* notice = qobject_cast<const QLabel*>(window); notice && notice->isVisible())
            shown << notice->text();
    EXPECT_THAT(shown, testing::ElementsAre());
    user.press(Qt::Key_Escape);
    user.ok("Počet chyb při doplnění ID v zaúčtování v pokladně     0.");
    user.ok("Počet chyb při doplnění ID v zaúčtování ve fakturách     0.").finish();
}

TEST_F(OptionsForm, NamesTheDocumentsItCouldNotTellApartLast)
{
    // A January expense alike in both years, that no file's row tells for one.
    const Pokladna expense{.obdpo = Period(201201),
                           .cvupo = 330,
                           .oznpo = "P2",
                           .datpo = QDate(2012, 1, 9),
                           .caspov = Decimal(2550),
                           .zrupo = true,
                           .nazpo = "Nákup v Drážďanech"};
    Books old(zq, addFolder("ob2011w/cis"));
    for (const auto& [documents, id] : {std::pair(&old.pokladna, "P_OLD_TAKEN"), {&books.pokladna, "P_NEW_TAKEN"}}) {
        // Each table gets a copy that differs in its id alone, so the contents offer nothing to
        // tell the two documents apart.
        Pokladna row = expense;
        row.id = id;
        documents->append(row);
    }
    user.start([&] { runTransfer(station); });
    // From Číselníky, two Tabs lead past Pokladna to the bank, then one each to Faktury and the
    // structure repair. Space clears all four stops, which leaves cash as the one thing to
    // transfer and a single notice to read.
    user.press(Qt::Key_Space).press(Qt::Key_Tab, 2).press(Qt::Key_Space).press(Qt::Key_Tab);
    user.press(Qt::Key_Space).press(Qt::Key_Tab).press(Qt::Key_Space);
    user.fill("Složka starého roku (vyber dvojklikem):", "ob2011w/cis")
        .fill("Složka nového roku (vyber dojklikem):", "CIS");
    user.click({"Převést", 1}).readNotice();
    user.ok("Počet chyb při doplnění ID v zaúčtování v pokladně     0.");
    user.shot("novyr-kept-both")
        .ok("Doklady pokladny, které jsou v obou letech stejné, byly převedeny oba. Jde-li o tentýž doklad, jeden z "
            "nich "
            "zrušte:\n\npokladna P2, doklad 330 ze dne 09.01.2012, 2 550,00")
        .finish();
    // One row was in the new year already and the other came from the old one; neither replaces
    // the other.
    EXPECT_EQ(Books(zq).pokladna.where(Pokladna::Cvupo == 330).count(), 2);
}

TEST_F(OptionsForm, ProposesTheTurnOfTheOldFiscalYear)
{
    // A fiscal year from July to June turns in June and July; one of the calendar, or an old folder without settings,
    // in December and January. What the user has typed stays when he picks another folder.
    const auto yearOf = [&](const QString& folder, Period first, Period last) {
        Books(zq, addFolder(folder)).dod.edit([&](Dod& company) {
            company.dobdu1 = first;
            company.dobdu2 = last;
        });
    };
    yearOf("JULY", Period(201107), Period(201206));
    yearOf("CALENDAR", Period(201101), Period(201112));
    // Made without addFolder, so that it holds no company settings at all.
    QDir(startFolder.path()).mkpath("EMPTY");
    const QString last = "Poslední období uzavíraného roku:", first = "První období nového roku:";
    std::optional<Options> chosen;
    user.start([&] {
        // The old folder is set before the form opens, so the first check covers the proposal made
        // on opening, before any key is pressed.
        Options proposed = Options::of(turnOfYear(defaultNewYear));
        proposed.oldFolder = "JULY";
        chosen = novyrf(zq, proposed);
    });
    EXPECT_EQ(std::pair(user.value(last), user.value(first)), std::pair(QString("2012/06"), QString("2012/07")));
    const struct {
        // The last period is the old year's dobdu2 and the first is the month after it: 201206
        // gives 2012/07, while 201112 runs over into 2012/01. JULY comes last so that the typed
        // period below starts from 2012/06 and 2012/07.
        QString folder, last, first;
    } folders[] = {{"CALENDAR", "2011/12", "2012/01"}, {"EMPTY", "2011/12", "2012/01"}, {"JULY", "2012/06", "2012/07"}};
    for (const auto& each : folders) {
        user.fill("Složka starého roku (vyber dvojklikem):", each.folder).press(Qt::Key_Tab);
        EXPECT_EQ(std::pair(user.value(last), user.value(first)), std::pair(each.last, each.first)) << each.folder;
    }
    user.press(Qt::ALT | Qt::Key_R).enter("201208");
    user.fill("Složka starého roku (vyber dvojklikem):", "CALENDAR").press(Qt::Key_Tab);
    EXPECT_EQ(user.value(first), "2012/08");
    user.click({"Převést", 1}).finish();
    ASSERT_TRUE(chosen);
    // Typing one period holds both. The last one was never typed, yet it stays at 201206 from JULY
    // instead of following CALENDAR to 201112.
    EXPECT_EQ(std::pair(chosen->lastPeriod, chosen->firstPeriod), std::pair(Period(201206), Period(201208)));
}

// The proposal only helps: an old folder whose settings cannot be read is still taken, and the transfer tells why.
TEST_F(OptionsForm, TakesAnOldFolderWhoseSettingsCannotBeRead)
{
    QDir(startFolder.path()).mkpath("POSKOZENA");
    // Plain text in place of a table: the settings file is there but cannot be read as one, unlike
    // in a folder without settings.
    startFolder.write("POSKOZENA/DOD.DBF", "poškozená tabulka");
    std::optional<Options> chosen;
    user.start([&] { chosen = novyrf(zq, Options::of(turnOfYear(defaultNewYear))); });
    user.fill("Složka starého roku (vyber dvojklikem):", "POSKOZENA").press(Qt::Key_Tab);
    // The periods proposed at the start remain, and no message interrupts the way to the button.
    EXPECT_EQ(user.value("První období nového roku:"), "2012/01");
    user.click({"Převést", 1}).finish();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->oldFolder, "POSKOZENA");
}

TEST(TurnOfYear, KnowsTheYearItWasBuiltFor)
{
    EXPECT_EQ(turnOfYear(2012).firstPeriod, Period(201201));
    // The locked period is month 0 of the new year, 201200, which sorts just before its first
    // period, 201201.
    EXPECT_EQ(turnOfYear(2012).lockedPeriod(), Period(201200));
    try {
        turnOfYear(2013);
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Převod do roku 2013 program nezná.");
    }
}

TEST_F(OptionsForm, RefusesAnOldFolderWhosePathHasNoRoom)
{
    // The path has 8 + 60 = 68 characters, and 69 with the slash that previousYearSetting adds.
    // The folder is created so that its length is the only thing that speaks against it.
    const QString deep = "ob2011w/" + QString(60, 'x');
    QDir(startFolder.path()).mkpath(deep);
    EXPECT_EQ(previousYearSetting(station, "ob2011w"), "ob2011w/");
    try {
        previousYearSetting(station, deep);
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Cesta " + deep + " se do nastavení firmy nevejde.");
    }
    // Documents alone leave the settings, and so the path, as they are.
    Options options = Options::of(turnOfYear(defaultNewYear));
    options.oldFolder = deep;
    // The path is already checked together with the folders, so the refusal comes before any step
    // of the transfer has begun.
    EXPECT_THROW(checkedFolders(station, options), Refusal);
    options.codeLists = false;
    EXPECT_EQ(checkedFolders(station, options).old, QDir::cleanPath(station.path(deep)));
}

} // namespace
} // namespace obrix::novyr
