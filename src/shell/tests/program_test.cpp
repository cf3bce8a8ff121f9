/*
 * Runs the whole program against the test books, from the login to the exit, while a simulated
 * user types, clicks and answers its boxes. start() launches runProgram() and returns while the
 * program waits for input; logIn() takes it through the login, startSingleCompany() also confirms
 * the notice shown when there is no CESTY table, and leave() ends it. The tests then check the
 * tables, files and station values that the run left behind. A test that replaces commands does so
 * before the start.
 */
#include "framework/data/access.h"
#include "framework/data/ftp_password.h"
#include "framework/data/shipped.h"
#include "framework/platform/termination.h"
#include "framework/store/scratch_folder.h"
#include "shell/forms/printer_settings.h"
#include "shell/program.h"
#include "shell/rules/companies.h"
#include "shell/rules/station_registry.h"
#include "support/core/files.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace obrix::shell {
namespace {

using testing::ElementsAre;

class Program : public test::FormTest {
public:
    test::User& start(const QString& option = {})
    {
        // option is captured by value because the program is still running when start() returns
        // and the caller's string may be gone.
        return user.start([this, option] { runProgram(station, Switch(option), commands); });
    }

    /// Enter leads from the date through the name to the password, whose Enter starts.
    test::User& logIn(const QString& name = "Správce") { return user.type("\n").enter(name).type("\n"); }

    test::User& startSingleCompany(const QString& option = {})
    {
        start(option);
        return logIn().ok("Nenašel jsem soubor CESTY. Spuštěna monoverze");
    }

    // The Enter answers the question that closing the window brings up, and finish() waits until
    // the program has ended.
    void leave() { user.closeWindow().type("\n").finish(); }

    Table<Cesty> makeCompanyList()
    {
        station.store.create(books.folder, "CESTY", Cesty::structure().fields());
        return books.use<Cesty>("CESTY");
    }

    // Searches the bars of the submenus too and compares them without the & of their letter. A
    // prompt that is not there fails the test instead of counting as disabled, so a misspelt name
    // cannot satisfy an EXPECT_FALSE.
    bool offers(const QString& prompt) const
    {
        for (const QAction* action : user.window().findChild<QMenuBar*>()->findChildren<QAction*>())
            if (action->text().remove('&') == prompt)
                return action->isEnabled();
        user.fail("there is no bar " + prompt);
    }

    Commands commands = allCommands();
};

TEST_F(Program, FirstCompanyFromTheLoginToTheExit)
{
    // With this table present the login leads to the list of companies instead of the notice about
    // a single one.
    makeCompanyList();
    // The new company takes its cash desk from this one. Values other than zero here show that its
    // number and balance start afresh.
    books.pokl.all().edit([](Pokl& desk) {
        desk.cispop = 57;
        desk.zustpo = 1200.50_d;
    });
    const Pokl templateDesk = books.pokl.row();
    QDir(startFolder.path()).mkdir("FIRMA1");
    // The clock now stands in May while the date typed at the login is 15 March, so the 2012/03
    // expected below cannot come from the clock.
    clock.time = clock.time.addMonths(2);

    start().enter("15032012").click("Dnešní datum");
    // Two refusals on the way: a company cannot be chosen while a folder is missing, nor can the
    // entry be confirmed without one.
    logIn().click("vyber").ok("Doplňte všechny adresáře !");
    user.click("nová").yes("Přidat do seznamu novou firmu ?").enter("Alfa").click("O K").ok("Doplňte adresář !");
    user.doubleClick("Složka (cesta k datům) - vyberte dvojklikem").pick(startFolder / "FIRMA1").click("O K");
    user.shot("list").click("vyber");
    EXPECT_TRUE(user.sees("Firma: Alfa"));
    EXPECT_EQ(std::ranges::count(user.window().findChildren<QLabel*>(), "2012/03", &QLabel::text), 4);
    user.mainMenu("KONEC > Ukončení programu")
        .click("zpět")
        .mainMenu("KONEC > Ukončení programu")
        .click("konec")
        .finish();

    // Opened after the program has ended, to read what it stored in the new folder.
    Books alfa(zq, "FIRMA1");
    const Dod dod = alfa.dod.row();
    // The year of the login date, January to December 2012, then the year before it, then the
    // login's month for both of the last two periods.
    EXPECT_THAT(
        (std::array{dod.dobdu1, dod.dobdu2, dod.dobds1, dod.dobds2, dod.dobdp_por, dod.dobdb_por}),
        ElementsAre(Period(201201), Period(201212), Period(201101), Period(201112), Period(201203), Period(201203)));
    EXPECT_EQ(alfa.pokl.row().drupo, "P1");
    EXPECT_EQ(alfa.pokl.row().cispop, 0);
    EXPECT_EQ(alfa.pokl.row().zustpo, 0);
    // The desk that served as the pattern must come out unchanged.
    EXPECT_EQ(books.pokl.row(), templateDesk);
    QStringList events;
    for (const Akce& event : alfa.use<Akce>("AKCE").rows())
        events << event.popis;
    EXPECT_THAT(events, ElementsAre("Provedena reindexace", "Provedena oprava struktur", "Přihlášení uživatele",
                                    "Odhlášení uživatele"));
    // The row of the registry stays after an orderly exit; just the name of the station in it is
    // emptied.
    EXPECT_THAT(books.use<Prihlaseni>("PRIHLASENI").rows(), ElementsAre(testing::Field(&Prihlaseni::stanice, "")));
}

TEST_F(Program, TheEndOfTheDesktopSessionDropsTypedWorkAndLeavesByTheOrderlyExit)
{
    // Turns the signal raised below into a quit. With no handler installed, SIGTERM would end the
    // test process itself.
    platform::quitOnTermination();
    // The quit holds for every later wait, until the application's own loop has run.
    const auto runAgain = qScopeGuard([] {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    });
    startSingleCompany().mainMenu("FINANCE > Pokladny > Zadávání pohybů").click("OK").fill("Příjem v Kč", "500");
    // The signal arrives after Escape, with the amount typed but not saved and nothing answered
    // yet.
    user.press(Qt::Key_Escape).act([] { std::raise(SIGTERM); }).finish();

    EXPECT_EQ(books.pokladna.all().count(), 0);
    test::Workstation second(*this);
    // A second station can lock the cash desk's record, so the exit has left no lock behind.
    EXPECT_NO_THROW((void)second.books.pokl.lockRecord(books.pokl.row().recno));
    EXPECT_EQ(books.use<Akce>("AKCE").rows().back().druh, "LOGOUT");
    EXPECT_EQ(books.use<Prihlaseni>("PRIHLASENI").row().stanice, "");
}

TEST_F(Program, TheEndOfTheDesktopSessionAtTheLoginTakesTheStationOffTheRegistry)
{
    // The exit() below also stays in force for later waits. The queued exit(0) makes exec() return
    // as soon as its loop runs.
    const auto runAgain = qScopeGuard([] {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    });
    start();
    // The station is entered in the registry before anyone has logged in, so leaving from the
    // login has to take it off as well.
    ASSERT_EQ(books.use<Prihlaseni>("PRIHLASENI").row().stanice, "A");
    user.act([] { QCoreApplication::exit(0); }).finish();
    EXPECT_EQ(books.use<Prihlaseni>("PRIHLASENI").row().stanice, "");
}

TEST_F(Program, AUserWithoutRightsIsRefusedAndGetsTheMainFormBack)
{
    // The record has no obrix yet, so the text found there at the end was written during the run.
    books.uzivatel.append({.jm_cislo = 3, .jm_uziv = "Host"});
    // Escape at the login of a change of user keeps the user who was there, here Správce.
    startSingleCompany()
        .mainMenu("KONEC > Změna uživatele")
        .press(Qt::Key_Escape)
        .ok("Zůstal přihlášen původní uživatel !");
    user.mainMenu("KONEC > Změna uživatele");
    logIn("Host").mainMenu("ČÍSELNÍKY > Partneři").ok("Nemáte právo přístupu");
    EXPECT_TRUE(user.sees("Uživatel: Host"));
    leave();
    EXPECT_TRUE(books.uzivatel.read(3).obrix.contains("ČÍSELNÍKY"));
}

TEST_F(Program, AUserWhoWorksAtThisStationAlreadyIsToldSoAtTheLoginAndMayGoOn)
{
    test::Workstation other(*this, "A", 2);
    // Marks the user from another window of the same station "A". False means that no such mark
    // stood there before, so the program's own login is the second.
    ASSERT_FALSE(markLoggedUser(other.station));
    const QString told = "Uživatel Účetní je na této stanici již přihlášen v jiném okně programu.";
    start();
    logIn("Účetní").ok(told).ok("Nenašel jsem soubor CESTY. Spuštěna monoverze");
    user.mainMenu("KONEC > Změna uživatele");
    logIn("Správce").mainMenu("KONEC > Změna uživatele");
    // The notice comes again after a spell as Správce: it belongs to the change of user as well as
    // to the start.
    logIn("Účetní").ok(told);
    EXPECT_TRUE(user.sees("Uživatel: Účetní"));
    leave();
}

TEST_F(Program, AnFtpPasswordOfOlderDataIsSealedWhenTheCompanyOpens)
{
    books.dodn.edit([](Dodn& row) { row.ftp_psw = "centrala"; });
    startSingleCompany();
    leave();
    // Both checks are needed: the stored text has to differ, and the password read through
    // ftpPassword() has to be the old one, so that a lost password would not pass.
    EXPECT_NE(books.dodn.row().ftp_psw, "centrala");
    EXPECT_EQ(ftpPassword(books), "centrala");
}

TEST_F(Program, AStartRemovesTheWorkFoldersOfKilledWorkButNotThoseInUse)
{
    // The system's temporary folder of this test alone.
    const test::SystemTempFolder system;
    // Lives until the test ends, so its folder is in use while the program starts.
    const ScratchFolder working;
    // Leftovers are made by hand in two places, the system's temporary folder and the temp folder
    // beside the data, because the start has to clear both.
    const QString killedMerge = system / "obrix-pracovni-killed";
    QDir().mkpath(killedMerge);
    startFolder.write("temp/obrix-killed/obrix.db", "x");
    startSingleCompany();
    EXPECT_FALSE(QFile::exists(startFolder / "temp/obrix-killed"));
    EXPECT_FALSE(QFile::exists(killedMerge));
    EXPECT_TRUE(QFileInfo(working.path()).isDir());
    leave();
}

TEST_F(Program, BarsAndButtonsFollowTheRegistryAndTheCompany)
{
    // Stands in for the cash desk command and switches on dstr, which the menu has to notice when
    // the command returns.
    commands["vstpokl"] = [](Books& company) {
        prginit(company);
        company.dod.edit([](Dod& dod) { dod.dstr = true; });
    };
    QString report;
    // name is captured by value, since the loop variable changes; report by reference, so that the
    // test sees which command ran last.
    for (const char* name : {"t0hosp", "t1hosp", "dopln_id"})
        commands[name] = [&report, name](Books&) { report = name; };
    // A bar whose command is not in the table is shown but cannot be chosen.
    commands.erase("hledpo");

    startSingleCompany();
    for (const char* prompt : {"Změna firmy", "Střediska", "Doplnění ID", "Pokladní doklady"})
        EXPECT_FALSE(offers(prompt)) << prompt;
    // While dstr is off this button runs t0hosp at once. After it is switched on, the same button
    // offers a menu of two bars.
    user.click("Nákl./výnosy");
    EXPECT_EQ(report, "t0hosp");

    user.click("Pořízení pokladních dokladů");
    EXPECT_TRUE(offers("Střediska"));
    // Each bar has a letter of its own.
    EXPECT_THAT(user.click("Nákl./výnosy").menuLines(), ElementsAre("&Celkové", "&Po střediscích"));
    user.type("p");
    EXPECT_EQ(report, "t1hosp");
    // Enter takes the first bar at once.
    user.click("Nákl./výnosy").press(Qt::Key_Return);
    EXPECT_EQ(report, "t0hosp");
    leave();
}

TEST_F(Program, AFailedCommandIsAbandonedAndEndingThereSkipsTheHousekeeping)
{
    commands["t0test"] = [](Books&) { throw Error("porucha"); };
    user.expectsErrors = true;
    // The first failure is left by going on, which leads back to the main form; the same command
    // can then fail again and end the program.
    startSingleCompany().mainMenu("KONEC > Vysvědčení").click("POKRAČOVAT");
    user.mainMenu("KONEC > Vysvědčení").click("UKONČIT PROGRAM").finish();
    // The registry still names the station, unlike after leave(): ending from the error box skips
    // the step that empties it.
    EXPECT_EQ(books.use<Prihlaseni>("PRIHLASENI").row().stanice, "A");
}

TEST_F(Program, AWaitingStationHoldsTheCompanyRecordAndNothingElse)
{
    test::Workstation second(*this);
    // Tells whether the second station gets the table for itself alone, which fails as long as any
    // other station has it open.
    const auto canHaveAlone = [&](const char* table) {
        return second.zq.attempt([&] { second.zq.use(table, Access::Exclusive).open(); });
    };
    // Opens POKL and returns at once. That the table is free afterwards shows that the main form
    // lets go of what a command opened.
    commands["t0test"] = [](Books& company) { company.pokl.open(); };
    startSingleCompany().mainMenu("KONEC > Vysvědčení");
    EXPECT_FALSE(canHaveAlone("DOD"));
    EXPECT_TRUE(canHaveAlone("POKL"));
    EXPECT_TRUE(canHaveAlone("NAST_VF"));
    leave();

    // Now the other way round: the second station has DOD alone, so the program cannot open the
    // company. It names the table, gives up and still takes itself off the registry.
    const AnyTable held = second.zq.use("DOD", Access::Exclusive);
    held.open();
    startSingleCompany().ok("DOD").ok("Nepřístupný soubor DOD. Nelze spustit !").finish();
    EXPECT_EQ(books.use<Prihlaseni>("PRIHLASENI").row().stanice, "");
}

TEST_F(Program, ChangeOfCompanyFindsTheListAgainAndCarriesNothingOver)
{
    Table<Cesty> list = makeCompanyList();
    // Alfa gets settings of its own, so that a value carried over to the next company would show.
    Books(zq, addFolder("ALFA")).dod.edit([](Dod& dod) {
        dod.dna1 = "Alfa";
        dod.dsd2 = 21;
        dod.dpau = 3;
    });
    QDir(startFolder.path()).mkdir("PRAZDNA");
    list.append(companyEntry("Alfa", "ALFA"));
    list.append({.jednotka = "Bez složky"});

    start();
    // The second entry has no folder, so "konec" there ends the program. In the next run the same
    // button on Alfa opens Alfa.
    logIn().press(Qt::Key_Down).click("konec").finish();
    start();
    logIn().click("konec").mainMenu("KONEC > Změna firmy").press(Qt::Key_Down).click("konec");
    EXPECT_TRUE(user.sees("Firma: Alfa"));
    EXPECT_EQ(station.cfsd2, 21);
    EXPECT_EQ(station.searchPath, QStringList({"ALFA", "PRAC"}));
    // Leaving the list on the entry without a folder keeps the company that was open. It is tried
    // a second time to show that the list is found again from inside Alfa too.
    user.mainMenu("KONEC > Změna firmy").press(Qt::Key_Down).click("konec");
    EXPECT_TRUE(user.sees("Firma: Alfa"));
    EXPECT_EQ(station.companyFolder(), startFolder / "ALFA");
    // An FTP password that older data keeps in the clear is sealed at a change of company too.
    Books(zq, "ALFA").dodn.edit([](Dodn& row) { row.ftp_psw = "centrala"; });
    user.mainMenu("KONEC > Změna firmy").click("konec");
    EXPECT_NE(Books(zq, "ALFA").dodn.row().ftp_psw, "centrala");

    user.mainMenu("KONEC > Změna firmy")
        .click("vymazat")
        .yes("Vymazat ze seznamu firmu Alfa?")
        .ok("ponechána na disku");
    // The entry that remains is the one without a folder; it is given an empty folder, which
    // becomes a company when chosen.
    user.click("oprava").click("Vybrat").pick(startFolder / "PRAZDNA").click("O K").click("vyber");
    EXPECT_FALSE(user.sees("Alfa"));
    EXPECT_EQ(station.companyFolder(), startFolder / "PRAZDNA");
    // The values of a fresh company: 20 instead of the 21 that Alfa has in dsd2.
    EXPECT_EQ(std::pair(station.cfsd2, station.cfksu), std::pair(20, 100));
    leave();
    // Removing a company from the list leaves its data on the disk.
    EXPECT_EQ(Books(zq, "ALFA").dod.row().dna1, "Alfa");
}

TEST_F(Program, ACompanyOfAnOlderLayoutGetsTheStartValuesNotThoseOfTheCompanyBefore)
{
    Table<Cesty> list = makeCompanyList();
    Books(zq, addFolder("ALFA")).dod.edit([](Dod& dod) {
        dod.dsd3 = 12;
        dod.dsd4 = 21;
        dod.akce = 0;
    });
    // A year's folder from before the second rates and the switch of the event log.
    const QString older = addFolder("STARA");
    Fields fields = station.store.table({older}, "DOD").fields();
    // Each field is looked up anew, because erasing one shifts the positions of those behind it.
    for (const QString name : {"DSD3", "DSD4", "AKCE"})
        fields.erase(fields.begin() + indexOf(fields, name));
    // Rebuilds the table with the shorter list of fields and passes the numbers of its records, so
    // that they are kept.
    station.store.rebuild(older, "DOD", fields, station.store.table({older}, "DOD").recordNumbers());
    list.append(companyEntry("Alfa", "ALFA"));
    list.append(companyEntry("Stará", "STARA"));
    // A command of that company sets a rate, as the settings form does on leaving its box.
    commands["t0test"] = [](Books& company) {
        prginit(company);
        // Changes the station's value alone, not DOD, so reading the settings again would lose it.
        company.station.cfsd3 = 5;
    };

    start();
    logIn().click("vyber");
    // Alfa's own values from DOD, with akce 0 read as false.
    EXPECT_EQ(std::tuple(station.cfsd3, station.cfsd4, station.ukladat_akce), std::tuple(12, 21, false));
    user.mainMenu("KONEC > Změna firmy").press(Qt::Key_Down).click("vyber");
    EXPECT_EQ(station.companyFolder(), startFolder / "STARA");
    // STARA lacks the three fields, so 9, 19 and true are the start values; 12, 21 and false would
    // be left over from Alfa.
    EXPECT_EQ(std::tuple(station.cfsd3, station.cfsd4, station.ukladat_akce), std::tuple(9, 19, true));
    // It stays while the user works in that company: the main form shown again after it keeps it.
    user.mainMenu("KONEC > Vysvědčení");
    EXPECT_EQ(station.cfsd3, 5);
    // The company left is free for a restore at another station.
    test::Workstation second(*this);
    // Exclusive access succeeds only if the program has closed Alfa's tables at the change.
    EXPECT_TRUE(second.zq.attempt([&] { second.zq.use<Dod>("ALFA", "DOD", Access::Exclusive).open(); }));
    leave();
}

TEST_F(Program, AChangeOfCompanyFinishesARestoreKilledWhileItsFilesTookTheirPlaces)
{
    Table<Cesty> list = makeCompanyList();
    addFolder("ALFA");
    const QString beta = addFolder("BETA");
    list.append(companyEntry("Alfa", "ALFA"));
    list.append(companyEntry("Beta", "BETA"));
    // Killed before its tables were stored: the layout that was there comes back.
    startFolder.write("BETA/OBNOVA.pred_obnovou", "placing\n1 faktura.yaml\n");
    startFolder.write("BETA/faktura.yaml", "restored");
    startFolder.write("BETA/faktura.yaml.pred_obnovou", "kept");

    start();
    logIn().click("vyber");
    // Opening Alfa leaves the other company's journal alone; it is dealt with when Beta itself is
    // opened.
    EXPECT_TRUE(QFile::exists(beta + "/OBNOVA.pred_obnovou"));
    user.mainMenu("KONEC > Změna firmy").press(Qt::Key_Down).click("vyber");
    EXPECT_EQ(station.companyFolder(), startFolder / "BETA");
    // The kept file is back in place of the restored one, and both the journal and the spare copy
    // are gone.
    EXPECT_EQ(test::readFile(beta + "/faktura.yaml"), "kept");
    EXPECT_FALSE(QFile::exists(beta + "/OBNOVA.pred_obnovou"));
    EXPECT_FALSE(QFile::exists(beta + "/faktura.yaml.pred_obnovou"));
    leave();
}

TEST_F(Program, F10AndALoneAltOpenTheMenuBar)
{
    startSingleCompany();
    const QString mainForm = user.title();
    EXPECT_TRUE(user.window().isMaximized());
    // As from the keyboard, where a shortcut is looked for before the key reaches the window.
    user.act([front = &user.window()] { QTest::keyClick(front->focusWidget(), Qt::Key_F10); });
    ASSERT_TRUE(qobject_cast<QMenu*>(&user.window()));
    EXPECT_THAT(user.menuLines(), testing::Contains("&Ukončení programu"));
    // Enter chooses the first bar that can be chosen, as after Alt and the pad's letter.
    user.press(Qt::Key_Return).press(Qt::Key_Escape).ok("Zůstal přihlášen původní uživatel !");
    ASSERT_EQ(user.title(), mainForm);

    // Alt held for another key opens nothing of its own.
    user.act([front = &user.window()] {
        // Q is pressed and released while Alt is down, so the release of Alt at the end must not
        // count as Alt alone.
        for (const auto& [type, key] : {std::pair(QEvent::KeyPress, Qt::Key_Alt),
                                        {QEvent::KeyPress, Qt::Key_Q},
                                        {QEvent::KeyRelease, Qt::Key_Q},
                                        {QEvent::KeyRelease, Qt::Key_Alt}}) {
            QKeyEvent event(type, key, Qt::AltModifier);
            QApplication::sendEvent(front->focusWidget(), &event);
        }
    });
    ASSERT_EQ(user.title(), mainForm);
    user.press(Qt::ALT | Qt::Key_Alt);
    ASSERT_TRUE(qobject_cast<QMenu*>(&user.window()));
    EXPECT_THAT(user.menuLines(), testing::Contains("&Ukončení programu"));
    // Two steps back: the open menu first, then the menu bar that still has the keys.
    user.press(Qt::Key_Escape).press(Qt::Key_Escape);
    ASSERT_EQ(user.title(), mainForm);
    // The pad underlines its Č, and the C of the keyboard opens it.
    user.act([front = &user.window()] { QTest::keyClick(front->focusWidget(), Qt::Key_C, Qt::AltModifier); });
    ASSERT_TRUE(qobject_cast<QMenu*>(&user.window()));
    EXPECT_THAT(user.menuLines(), testing::Contains("&Partneři"));
    // The menu opens with its first bar active, so Enter would choose it at once.
    EXPECT_EQ(qobject_cast<QMenu*>(&user.window())->activeAction()->text(), "&Partneři");
    user.press(Qt::Key_Escape).press(Qt::Key_Escape);
    ASSERT_EQ(user.title(), mainForm);
    leave();
}

TEST_F(Program, TheMainFormTakesTheKeysAtOnceAndAPlainLetterOpensAnAccentedBar)
{
    startSingleCompany();
    // A button has the focus from the beginning, without a click or Tab, so the keys have
    // somewhere to go.
    EXPECT_NE(qobject_cast<QPushButton*>(QApplication::focusWidget()), nullptr);
    // FAKTURY, its Saldokonta, and there the U of a keyboard without Czech letters for the Ú of "Účtování".
    user.act([bar = user.window().findChild<QMenuBar*>()] {
        // The pad is found by its text, in which the & stands before the A, and opened as if the
        // user had moved there.
        for (QAction* pad : bar->actions())
            if (pad->text() == "F&AKTURY")
                bar->setActiveAction(pad);
    });
    user.press(Qt::Key_S);
    ASSERT_THAT(user.menuLines(), testing::Contains("&Účtování"));
    user.press(Qt::Key_U).ok("Nejsou žádné faktury k zaúčtování !");
    leave();
}

TEST_F(Program, TheCompanyListIsWorkedByKeys)
{
    Table<Cesty> list = makeCompanyList();
    // The entry is called Alfa but leads to the folder CIS. The main form shows the name stored in
    // that company's data, hence "Zkušební s.r.o." at the end.
    list.append(companyEntry("Alfa", "CIS"));
    start();
    logIn().press(Qt::Key_Insert).no("Přidat do seznamu novou firmu ?");
    user.press(Qt::Key_F2);
    EXPECT_EQ(user.title(), "Údaje o účtovaném subjektu");
    user.press(Qt::Key_Escape).press(Qt::Key_Delete);
    // Enter alone must not drop the company.
    const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The default button is the one that Enter presses, so it has to be No.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    user.no("Vymazat ze seznamu firmu Alfa?");
    user.type("\n");
    EXPECT_TRUE(user.sees("Firma: Zkušební s.r.o."));
    leave();
}

TEST_F(Program, ANewCompanyIsAddedByEnterAloneOnceItsFolderIsChosen)
{
    makeCompanyList();
    QDir(startFolder.path()).mkdir("FIRMA2");
    start();
    // The line break ends the name and moves on to the button that picks the folder.
    logIn().press(Qt::Key_Insert).yes("Přidat do seznamu novou firmu ?").type("Beta\n");
    ASSERT_TRUE(user.isAt("Vybrat"));
    user.press(Qt::Key_Return).pick(startFolder / "FIRMA2");
    // Picking the folder moves the focus on to O K, so the next Enter confirms the entry.
    EXPECT_TRUE(user.isAt("O K"));
    user.press(Qt::Key_Return);
    ASSERT_EQ(user.title(), "Výběr účtované firmy");
    user.type("\n");
    EXPECT_TRUE(user.sees("Firma: Beta"));
    leave();
}

TEST_F(Program, TheCompanyListSpeaksTheLanguageOfTheMenu)
{
    makeCompanyList().append(companyEntry("Alfa", "CIS"));
    start("/e");
    logIn();
    EXPECT_EQ(user.title(), "Choose the Company to Work on");
    EXPECT_THAT(test::GridUser(user).heads(), ElementsAre("Choose a Company"));
    user.click("Select");
    leave();
}

TEST_F(Program, MainFormWarnsOfDeadlinesAndOfOldStructures)
{
    // Fills the calendar with the shipped deadlines, which the main form then lists for the day.
    station.store.create(startFolder.path(), "TERMINY", Terminy::structure().fields());
    auto calendar = zq.use<Terminy>("TERMINY");
    calendar.transaction([&] {
        for (const Terminy& deadline : shipped<Terminy>("TERMINY"))
            calendar.append(deadline);
    });
    // A missing table is what makes the program ask for a repair of structures after the login.
    station.store.drop(books.folder, "PDP_CIS");
    configure([](Dod& dod) { dod.fmtext = "Rok 2012"; });

    startSingleCompany().ok("Zazálohujte a proveďte opravu struktur.");
    EXPECT_EQ(user.title(), "Rok 2012");
    EXPECT_TRUE(user.sees("Dnes je čtvrtek 15.03.2012"));
    EXPECT_TRUE(user.sees("15. 3. "));

    // The calendar runs on below the box, and the keys alone bring its later deadlines into sight.
    auto* const list = user.window().findChild<QPlainTextEdit*>();
    ASSERT_NE(list, nullptr);
    // Tab is pressed at most 40 times, so a list that the keys cannot reach fails the assertion
    // below instead of looping for ever.
    for (int tab = 0; tab < 40 && QApplication::focusWidget() != list; ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    user.press(Qt::Key_PageDown);
    // A scroll bar that has left 0 shows that the key moved the text.
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    leave();
}

TEST_F(Program, TheSwitchChoosesTheLanguage)
{
    startSingleCompany("/e").mainMenu("SETUP > Enviroment").press(Qt::Key_Escape);
    EXPECT_TRUE(user.sees("User: Správce"));
    user.mainMenu("END > Change of the User").press(Qt::Key_Escape).ok("User Was Not Changed !");
    EXPECT_EQ(station.zqtext, "Produced by OBRIX, version " + station.zq_verze);
    leave();
    startSingleCompany("/N").mainMenu("VERWALTUNG > Installation");
    EXPECT_TRUE(user.press(Qt::Key_Escape).sees("Benutzer: Správce"));
    EXPECT_EQ(station.zqtextfa, "Erstellt mit OBRIX, Version " + station.zq_verze);
    leave();

    // The menu follows the switch, while the settings file may still set the language of everything else.
    startFolder.write("obrix.cfg", "txjazyk = 0");
    // The switch still gives the German menu, but the main form and zqtext follow txjazyk and are
    // Czech.
    startSingleCompany("/N").mainMenu("VERWALTUNG > Installation").press(Qt::Key_Escape);
    EXPECT_TRUE(user.sees("Uživatel: Správce"));
    EXPECT_EQ(station.zqtext, "Zpracováno programem OBRIX, verze " + station.zq_verze);
    leave();
}

// The table has no German for this form, which then stays Czech as a whole rather than in part.
TEST_F(Program, TheEnvironmentFormSpeaksOneLanguage)
{
    const QStringList czech = {"Verze Qt:",        "Aktuální adresář:",          "Místo na pracovním disku:",
                               "Zdrojový soubor:", "Cesta pro hledání souborů:", "Jméno a číslo stanice:"};
    // The German menu leads to the form under its Czech title.
    for (const auto& [option, command, title] : {std::tuple("/e", "SETUP > Enviroment", "Environment Information"),
                                                 std::tuple("/N", "VERWALTUNG > Milieu", "Informace o prostředí")}) {
        startSingleCompany(option).mainMenu(command);
        ASSERT_EQ(user.title(), title) << option;
        // The title decides what is expected of the captions: with the Czech title all six must be
        // Czech, with the English one none of them.
        const bool inCzech = user.title() == "Informace o prostředí";
        for (const QString& caption : czech)
            EXPECT_EQ(user.sees(caption), inCzech) << option << caption;
        EXPECT_EQ(user.sees("Qt Version:"), !inCzech) << option;
        user.press(Qt::Key_Escape);
        leave();
    }
}

TEST_F(Program, TheSettingsFileCanKeepTheLoginOutOfTheEventLog)
{
    startFolder.write("obrix.cfg", "ukladat_akce = 0");
    startSingleCompany();
    leave();
    QStringList kinds;
    for (const Akce& event : books.use<Akce>("AKCE").rows())
        kinds << event.druh;
    // The login is missing but the logout is there: the setting holds at the login and does not
    // silence the whole run.
    EXPECT_THAT(kinds, ElementsAre("LOGOUT"));
}

TEST_F(Program, PrinterSettingsAreKeptOnlyWhenSaved)
{
    const char* const command = "SPRÁVA > Nastavení tisku";
    startFolder.write("tisk.cfg", "cftpd = 3\n");
    // "konec" leaves the form without saving, so the choice of Latin 2 has no effect and cftko is
    // still "K".
    startSingleCompany().mainMenu(command).choose("Čeština", "Latin 2").click("konec");
    EXPECT_EQ(std::pair(station.cftko, station.cftvd), std::pair(QString("K"), 3));
    // The same choice is now saved. The code is typed with a leading blank, which is gone in the
    // "27 64" expected below.
    user.mainMenu(command).choose("Čeština", "Latin 2").fill("Zap.", " 27 64").click("Zvol").menu("B").click("uložit");
    leave();

    // Overwrites the values in memory, so that the next start can get them from nowhere but what
    // was saved.
    station.cftko = station.cftdp = station.cftdd = "?";
    startSingleCompany();
    EXPECT_EQ(station.cftko + '|' + station.cftdp + '|' + station.cftdd, "L|27 64|B");
    leave();
}

TEST_F(Program, PrinterSettingsNameTheirPrintersInEnglish)
{
    station.txjazyk = 2;
    // Opens the settings form directly, without the login and the menu, so the language is set on
    // the station beforehand.
    user.start([&] { pinstt(books); });
    EXPECT_EQ(user.title(), "Special Printer Settings - Control Codes");
    for (const char* caption : {"Cash Desk:", "Invoices:"})
        EXPECT_TRUE(user.sees(caption)) << caption;
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Program, BadSettingsAreNamedAndNeverOverwritten)
{
    // The value after the equals sign is missing. The program has to name the file and end, and
    // the text must be the same afterwards, though the user agreed to set the path.
    const QString paths = startFolder.write("icesty.cfg", "ccfcis = ");
    start("/i").yes("Nastavit počáteční cestu").ok("icesty.cfg").finish();
    EXPECT_EQ(test::readFile(paths), "ccfcis = ");

    startFolder.write("icesty.cfg", "ccfcis = \"SIT\"");
    startFolder.write("tisk.cfg", "cftpd = \"tři\"");
    // Three messages in turn: the printer settings with a word where a number belongs, then the
    // table UZIVATEL, then the folder SIT, which does not exist.
    start("/i").yes("Nastavit počáteční cestu").click("ne").ok("tisk.cfg").ok("UZIVATEL").ok("SIT").finish();
    // The missing folder is reported and not created.
    EXPECT_FALSE(QFile::exists(startFolder / "SIT"));
}

} // namespace
} // namespace obrix::shell
