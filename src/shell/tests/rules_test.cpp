/*
 * Checks the rules behind the shell: menus and their keyboard letters, the deadline banner, new
 * and changed companies, the register of stations at work, the exit, and the first start in a
 * folder. The menu, deadline and folder name tests are plain functions of their input, while those
 * on ShellRules work with the station, books and start folder that the Company base supplies. A
 * second program is played by a test::Workstation built on the same fixture, so that both meet in
 * the same tables. Tests of the company list first create CESTY in the common folder, because
 * nova_firma and changeCompany write to the table they are handed.
 */
#include "admin/rules/cash_journal_repair.h"
#include "shell/commands.h"
#include "shell/rules/companies.h"
#include "shell/rules/first_start.h"
#include "shell/rules/home_screen.h"
#include "shell/rules/housekeeping.h"
#include "shell/rules/quick_launch.h"
#include "shell/rules/station_registry.h"
#include "support/books/bare_database.h"
#include "support/books/company.h"
#include "support/core/printers.h"

#include <QMap>
#include <QRegularExpression>

namespace obrix::shell {
namespace {

using testing::ElementsAre;

class ShellRules : public testing::Test, public test::Company {};

TEST(Menus, HaveAllTheirPadsAndCommands)
{
    // Pairs the number of pads at the top level with the number of bars that commandBars collects,
    // so that a bar gained or lost changes the second number even when the pads stay the same.
    // Whoever changes a menu has to change its pair here as well.
    const auto shape = [](const Menu& menu) { return std::pair<int, int>(menu.size(), commandBars(menu).size()); };
    EXPECT_EQ(shape(menuobrix()), std::pair(7, 168));
    EXPECT_EQ(shape(menudeu()), std::pair(4, 30));
    EXPECT_EQ(shape(menueng()), std::pair(5, 34));
}

TEST(Menus, UnderlineTheLetterThatOpensAPad)
{
    // "Č" stands for the C of the keyboard.
    const auto plain = [](const QString& text) {
        // Form D splits an accented letter into its base and a combining mark, and removing \p{M}
        // drops the mark: "č" becomes "c" and then "C", which can be compared with a key.
        return text.normalized(QString::NormalizationForm_D).remove(QRegularExpression("\\p{M}")).toUpper();
    };
    for (const Menu& menu : {menuobrix(), menudeu(), menueng()})
        for (const MenuItem& pad : menu) {
            // The letter after '&' is the one shown underlined, while a key set on the pad
            // outranks it as the letter that opens the pad. Where both are there they must agree.
            // A pad without '&' may have a key only if the letter is not in its prompt, since
            // otherwise it could have been underlined. A pad with neither passes here and is
            // caught by the next test, which demands a letter.
            const qsizetype mark = pad.prompt.indexOf(u'&');
            const QChar marked = mark < 0 ? QChar() : plain(pad.prompt.mid(mark + 1, 1)).front();
            const QChar opening = pad.key != 0 ? QChar(pad.key) : marked;
            if (mark < 0)
                EXPECT_FALSE(plain(pad.prompt).contains(opening)) << pad.text() << " hides its letter " << opening;
            else
                EXPECT_EQ(marked, opening) << pad.text();
        }
}

// Each pad and each bar of a popup has a letter, and one of its own, so that the keyboard reaches every one of them.
// These bars keep the letter that users have long known them by, shared with an earlier bar; the key moves between
// the two.
TEST(Menus, GiveEveryItemOfAPopupALetterOfItsOwn)
{
    // Matched against the whole item.text(), in whichever of the three menus the bar stands. A bar
    // that is renamed loses its exemption until its new text is entered here.
    const QStringList sharing{"Bankovní účty",
                              "Nastavení importů",
                              "Penalizační faktura",
                              "Faktury v cizích jazycích",
                              "Přehled neplatičů",
                              "Nadřízené složky",
                              "Druhy plnění - režim PDP",
                              "Exporte - XLS",
                              "Erneuern aus der Disketten",
                              "Cash Flow",
                              "Orders",
                              "Reindexing"};
    const auto plain = [](const QString& text) {
        return text.normalized(QString::NormalizationForm_D).remove(QRegularExpression("\\p{M}")).toUpper();
    };
    // Gives the letter an item answers to: its key if it has one, else the letter after '&'
    // without its accent, else a null QChar, which the check below reports as missing.
    const auto letterOf = [&](const MenuItem& item) {
        if (item.key != 0)
            return QChar(item.key);
        const qsizetype mark = item.prompt.indexOf(u'&');
        return mark < 0 ? QChar() : plain(item.prompt.mid(mark + 1, 1)).front();
    };
    // Held in a std::function because the lambda calls itself for the items below. Each call has a
    // map of its own, so a letter need be unique only within one popup, and the path grows on the
    // way down to name the failing bar in full.
    const std::function<void(const Menu&, const QString&)> check = [&](const Menu& items, const QString& path) {
        QMap<QChar, QString> taken;
        for (const MenuItem& item : items) {
            if (item.isSeparator())
                continue;
            const QChar letter = letterOf(item);
            EXPECT_FALSE(letter.isNull()) << (path + item.text()).toStdString() << " has no letter";
            // A null letter is left out here, so that an item without one is reported once as
            // missing and not again as a clash with another such item.
            if (!letter.isNull() && taken.contains(letter) && !sharing.contains(item.text()))
                ADD_FAILURE() << (path + item.text()).toStdString() << " takes the letter "
                              << QString(letter).toStdString() << " of " << taken[letter].toStdString();
            // The later item replaces the earlier one, so a third item with the same letter is
            // reported against the second.
            taken[letter] = item.text();
            check(item.items, path + item.text() + " > ");
        }
    };
    for (const Menu& menu : {menuobrix(), menudeu(), menueng()})
        check(menu, {});
}

TEST(Menus, ReachEveryRegisteredCommand)
{
    std::vector<Menu> menus{menuobrix(), menudeu(), menueng()};
    // Both flags are set to bring in the buttons that depend on them, as a command may be reached
    // from a button alone.
    for (const QuickBlock& block : quickLaunch(true, true))
        menus.push_back(block.buttons);
    // The automatic export counts as reached from the start: fkk runs it at the exit, as a test
    // below shows, so no bar is asked of it.
    QStringList reached{automaticExport};
    for (const Menu& menu : menus)
        for (const MenuItem& bar : commandBars(menu))
            reached << bar.command;

    // The check goes one way: a registered command needs a bar or a button, but a bar whose
    // command is not registered goes unnoticed here.
    for (const auto& entry : allCommands())
        EXPECT_TRUE(reached.contains(entry.first)) << "no bar or button runs " << entry.first;
}

TEST(Deadlines, OfTheNextTwoDaysMakeTheBanner)
{
    // Makes a deadline in March 2012. The days are chosen around Monday the 5th, the day that the
    // first call takes as today.
    const auto on = [](int day, const char* text) { return Terminy{.termin = QDate(2012, 3, day), .popis = text}; };
    const std::vector calendar{on(4, "stará"), on(5, "DPH"), on(7, "záloha"), on(8, "silniční")};
    const Deadlines coming = comingDeadlines(calendar, QDate(2012, 3, 5));
    // The 4th is past and drops out. The 8th is three days ahead, so it has a line but no place in
    // the banner, which stops at the 7th.
    EXPECT_THAT(coming.lines, ElementsAre("Po 5.3.   DPH", "St 7.3.   záloha", "Čt 8.3.   silniční"));
    EXPECT_EQ(coming.banner, "  5. 3. DPH & záloha ");
    // Seen from the 1st, the nearest deadline, on the 4th, is three days off, so the banner stays
    // empty.
    EXPECT_EQ(comingDeadlines(calendar, QDate(2012, 3, 1)).banner, "");
}

TEST_F(ShellRules, BackupIsOverdueAfterSevenDays)
{
    // The empty date, with no backup recorded, counts as overdue. The other two lie a day apart on
    // either side of the limit, so the expected answers hold only for the date at which the
    // fixture's clock stands.
    for (const auto& [date, overdue] :
         {std::pair(QDate(), true), {QDate(2012, 3, 7), true}, {QDate(2012, 3, 8), false}}) {
        books.dod.edit([date = date](Dod& dod) { dod.dzaldatd = date; });
        EXPECT_EQ(homeScreen(books).backupOverdue, overdue) << dateText(date);
    }
}

TEST(CompanyFolder, IsRefusedUnlessItsNameIsPlain)
{
    // refusalOf returns the text of the refusal, or "(not refused)" when the call goes through, so
    // good and bad names are checked in the same way.
    const auto verdict = [](const char* folder) { return test::refusalOf([=] { checkCompanyFolder(folder); }); };
    // A drive, either kind of slash, digits and the underscore pass. CIS is refused as the whole
    // name but may be the parent of a company's folder.
    for (const char* folder : {"D:\\UCTO\\FIRMA_2", "/srv/ucto/f2", "CIS/FIRMA1"})
        EXPECT_EQ(verdict(folder), "(not refused)") << folder;
    // One reason for each name: a blank, a hyphen, dots that lead upwards, and accented letters.
    for (const char* folder : {"MOJE FIRMA", "A-B", "../X", "ÚČTO"})
        EXPECT_EQ(verdict(folder), "Název složky obsahuje nepřípustné znaky !") << folder;
    // A name of blanks alone counts as not filled in, and the reserved names are recognised in
    // small letters too.
    EXPECT_EQ(verdict(" "), "Doplňte adresář !");
    EXPECT_EQ(verdict("cis"), "Nelze zadat adresář CIS nebo PRAC !");
}

TEST_F(ShellRules, AddingAFolderThatHoldsACompanyLeavesItsData)
{
    station.store.create(books.folder, "CESTY", Cesty::structure().fields());
    auto list = books.use<Cesty>("CESTY");
    Books old(zq, addFolder("STARA"));
    // The 57 marks the desks of the old company: if the template lists were copied over them, the
    // number would be gone when it is read again below.
    old.pokl.all().edit([](Pokl& desk) { desk.cispop = 57; });

    // An entry without a name takes the name of its folder.
    EXPECT_EQ(nova_firma(zq, list, companyEntry("", "STARA")).jednotka, "STARA");
    EXPECT_EQ(old.dod.row().dna1, "Zkušební s.r.o.");
    EXPECT_EQ(old.pokl.row().cispop, 57);
    // The refusal for a missing folder has to come before the list is written, so the count that
    // follows still finds only STARA.
    EXPECT_EQ(test::refusalOf([&] { nova_firma(zq, list, companyEntry("X", "NIKDE")); }), "Zvolená složka neexistuje.");
    EXPECT_EQ(list.all().count(), 1);
}

TEST_F(ShellRules, AChangeOfFolderToOneThatIsNotThereLeavesTheRow)
{
    station.store.create(books.folder, "CESTY", Cesty::structure().fields());
    auto list = books.use<Cesty>("CESTY");
    const Cesty alfa = list.append(companyEntry("Alfa", "CIS"));

    // NIKDE does not exist. The refusal must come before the row is touched, or the new name would
    // stay beside the old folder, and before any folder is made, or a mistyped name would leave an
    // empty one behind.
    EXPECT_EQ(test::refusalOf([&] { changeCompany(zq, list, alfa.recno, companyEntry("Alfa nová", "NIKDE")); }),
              "Zvolená složka neexistuje.");
    EXPECT_THAT(list.rows(), ElementsAre(testing::AllOf(testing::Field(&Cesty::jednotka, "Alfa"),
                                                        testing::Field(&Cesty::cis, "CIS"))));
    EXPECT_FALSE(QFileInfo::exists(station.path("NIKDE")));
}

/// Another station removed the company from the list while this one had it open for a change.
TEST_F(ShellRules, AChangeOfACompanyRemovedMeanwhileIsRefusedAndMakesNothing)
{
    station.store.create(books.folder, "CESTY", Cesty::structure().fields());
    auto list = books.use<Cesty>("CESTY");
    const Cesty alfa = list.append(companyEntry("Alfa", "CIS"));
    // The folder is there, so the refusal can come only from the missing row and not from the
    // check of the folder.
    ASSERT_TRUE(QDir().mkpath(station.path("PRAZDNA")));
    test::Workstation second(*this);
    // Removed through the books of the second station, while alfa.recno still names the row here.
    second.books.use<Cesty>("CESTY").remove(alfa.recno);

    EXPECT_EQ(test::refusalOf([&] { changeCompany(zq, list, alfa.recno, companyEntry("Alfa nová", "PRAZDNA")); }),
              DeletedMeanwhile().text());
    EXPECT_EQ(list.all().count(), 0);
    // No company tables may be made in PRAZDNA, since no row of the list would lead to them.
    EXPECT_FALSE(Books(zq, "PRAZDNA").dod.exists());
}

TEST_F(ShellRules, ANewCompanyRetriedAfterAFailedCopyGetsEveryTemplateRow)
{
    station.store.create(books.folder, "CESTY", Cesty::structure().fields());
    auto list = books.use<Cesty>("CESTY");
    ASSERT_TRUE(QDir().mkpath(station.path("NOVA")));
    const qint64 desks = books.pokl.all().count();
    // With no desks in the template the counts compared at the end would be equal even if nothing
    // had been copied.
    ASSERT_GT(desks, 0);
    {
        // A cost centre too wide for its field, as another program may leave it, stops the copy of the desks.
        test::BareDatabase database(books.folder + "/" + Store::databaseFileName, SQLITE_OPEN_READWRITE);
        // Written straight into the database file. The block closes this connection before
        // nova_firma reads the desks.
        database.run("UPDATE POKL SET STRPO = 123456");
    }
    // The first try stops part way and may leave tables in NOVA. The second must complete them,
    // neither taking a table that is there for a finished one nor adding rows twice, which is why
    // the counts are compared for equality.
    EXPECT_THROW(nova_firma(zq, list, companyEntry("Nová", "NOVA")), Refusal);
    books.pokl.all().edit([](Pokl& desk) { desk.strpo = 1; });

    nova_firma(zq, list, companyEntry("Nová", "NOVA"));
    Books fresh(zq, "NOVA");
    EXPECT_EQ(fresh.pokl.all().count(), desks);
    EXPECT_EQ(fresh.syucty.all().count(), books.syucty.all().count());
    // One row after two tries: the one that failed left none behind.
    EXPECT_EQ(list.all().count(), 1);
}

/// Two stations make the same company at once: one found the code lists missing just before the other copied them.
TEST_F(ShellRules, ANewCompanyMadeAtTwoStationsAtOnceGetsTheTemplateRowsOnce)
{
    station.store.create(books.folder, "CESTY", Cesty::structure().fields());
    ASSERT_TRUE(QDir().mkpath(station.path("NOVA")));
    test::Workstation second(*this);
    auto list = second.books.use<Cesty>("CESTY");
    // The second station makes the whole company first, template rows included.
    nova_firma(second.zq, list, companyEntry("Nová", "NOVA"));

    // Called directly in place of nova_firma, to enter the copy at the point where this station
    // already believes the lists to be missing. The copy has to look again for itself and add
    // nothing to lists that are filled.
    for (const char* name : {"POKL", "SYUCTY"})
        copyTemplateList(zq, name, station.path("NOVA"));
    Books fresh(zq, "NOVA");
    EXPECT_EQ(fresh.pokl.all().count(), books.pokl.all().count());
    EXPECT_EQ(fresh.syucty.all().count(), books.syucty.all().count());
}

TEST_F(ShellRules, ANewCompanyTakesNoMoneyNorOpenPeriodsFromTheTemplateLists)
{
    // Templates that have been worked in, as the data of a company kept in the common folder.
    station.store.create(books.folder, "CESTY", Cesty::structure().fields());
    auto list = books.use<Cesty>("CESTY");
    ASSERT_TRUE(QDir().mkpath(station.path("NOVA")));
    books.uctyb.all().edit([](Uctyb& account) {
        account.cisuc = 12;
        account.zustuc = account.zustmuc = 1500.25_d;
        account.poc_rok = account.poc_rokm = 900.75_d;
    });

    // Its desks, accounts and invoice types stand in periods of its own, long closed.
    books.pokl.all().edit([](Pokl& desk) { desk.obdjp = desk.obdjp_por = Period(201106); });
    // The periods must differ from the empty one in the template, or the checks for Period() below
    // would pass even if they were copied as they stand.
    books.uctyb.all().edit([](Uctyb& account) { account.obdjb = account.obdjb_por = Period(201106); });
    books.drufakt.all().edit([](Drufakt& type) { type.obdjf = Period(201106); });

    nova_firma(zq, list, companyEntry("Nová", "NOVA"));
    Books fresh(zq, "NOVA");
    const Uctyb account = fresh.uctyb.row();
    // The type of the account is carried over, which shows that the row was copied and only its
    // number, amounts and periods were cleared.
    EXPECT_EQ(account.druuc, books.uctyb.row().druuc);
    EXPECT_EQ(account.cisuc, 0);
    EXPECT_THAT((std::array{account.zustuc, account.zustmuc, account.poc_rok, account.poc_rokm}),
                testing::Each(Decimal()));
    EXPECT_EQ(books.uctyb.row().poc_rok, 900.75_d) << "the template keeps its own";
    const Pokl desk = fresh.pokl.row();
    EXPECT_THAT((std::array{account.obdjb, account.obdjb_por, desk.obdjp, desk.obdjp_por, fresh.drufakt.row().obdjf}),
                testing::Each(Period()));
}

TEST_F(ShellRules, RegistryReusesFreeRowsAndListsAStationOnce)
{
    test::Workstation second(*this, "B"), third(*this, "C");
    // Station A registers twice, with B in between. The second time must find its own row, giving
    // the rows A, B and not A, B, A.
    for (Station* each : {&station, &second.station, &station})
        prihlas_stanici(*each);
    removeFromRegistry(station);
    // C takes the row that A left free, so it stands before B although it came last.
    prihlas_stanici(third.station);
    EXPECT_THAT(books.use<Prihlaseni>("PRIHLASENI").rows(),
                ElementsAre(testing::Field(&Prihlaseni::stanice, "C"), testing::Field(&Prihlaseni::stanice, "B")));
}

TEST_F(ShellRules, TheStationStaysListedUntilTheLastCopyOfTheProgramThereEnds)
{
    // Two copies of the program run at station B and share a single row there.
    test::Workstation first(*this, "B"), second(*this, "B");
    for (Station* each : {&station, &first.station, &second.station})
        prihlas_stanici(*each);
    const auto listed = [&] {
        QStringList names;
        for (const Prihlaseni& row : books.use<Prihlaseni>("PRIHLASENI").rows())
            names << row.stanice;
        return names;
    };
    removeFromRegistry(first.station);
    EXPECT_THAT(listed(), ElementsAre("A", "B"));
    // A third copy is killed: its mark goes with it.
    auto third = std::make_unique<test::Workstation>(*this, "B");
    prihlas_stanici(third->station);
    // Destroyed without a call of removeFromRegistry, as when a program is killed. Were its mark
    // to outlive it, the row of B would still be held after the second copy leaves.
    third.reset();
    removeFromRegistry(second.station);
    // The row of B is not deleted but its name is emptied, ready for the next station that
    // registers.
    EXPECT_THAT(listed(), ElementsAre("A", ""));
}

TEST_F(ShellRules, AUserIsToldOnlyOfAnotherProgramOfHisAtTheSameStation)
{
    ASSERT_FALSE(markLoggedUser(station));
    // The other program lives only as long as the call, so its mark is gone when the answer comes
    // back and one check cannot disturb the next.
    const auto toldAt = [&](const QString& name, int user) {
        test::Workstation other(*this, name, user);
        return markLoggedUser(other.station);
    };
    EXPECT_TRUE(toldAt("A", 1));
    EXPECT_TRUE(toldAt("a", 1)) << "a station is one whatever the letter case";
    EXPECT_FALSE(toldAt("B", 1)) << "another station";
    EXPECT_FALSE(toldAt("A", 2)) << "another user";

    // Changing to user 2, this program leaves user 1 to the others, and tells of a program of user 2 it meets.
    test::Workstation kept(*this, "A", 2);
    ASSERT_FALSE(markLoggedUser(kept.station));
    station.uz_cislo = 2;
    // Marking again gives up the mark of user 1 and meets that of kept, so the answer is true
    // here, and the next line finds user 1 free.
    EXPECT_TRUE(markLoggedUser(station));
    EXPECT_FALSE(toldAt("A", 1));
    station.uz_cislo = 1;
    ASSERT_FALSE(markLoggedUser(station));
    // A program that ended, killed or not, leaves no mark.
    station.loggedUser.reset();
    // loggedUser holds the mark, so resetting it stands for the end of the program.
    EXPECT_FALSE(toldAt("A", 1));
}

TEST_F(ShellRules, ExitExportsOnlyWithTheMarkerAndDeletesOnlyItsOwnChartPictures)
{
    int exports = 0;
    const Commands commands{{automaticExport, [&](Books&) { ++exports; }}};
    // Two files with names of the same pattern, of which only the first is entered in
    // chartPictures. Deleting by pattern would take the second too, which may belong to another
    // program running from this folder.
    const QString chart = startFolder.write("zqo_001.bmp", ""), others = startFolder.write("zqo_002.bmp", "");
    station.chartPictures << chart;
    fkk(station, commands);
    EXPECT_THAT(interaction.takeMessages(), ElementsAre("Soubor LICENCE není otevřen."));
    EXPECT_FALSE(QFile::exists(chart));
    EXPECT_TRUE(QFile::exists(others));

    startFolder.write("export_qpt.cfg", "");
    fkk(station, commands);
    // Counts both exits: the first, without export_qpt.cfg, must have added nothing, or the number
    // would be 2.
    EXPECT_EQ(exports, 1);
}

TEST_F(ShellRules, TheLogoutOfACompanyThatCannotBeReachedMakesNoFolderForIt)
{
    // As a network drive that went away while the main form waited.
    station.useCompany("FIRMA9");
    // The folder FIRMA9 was never made. The exit must still run to its end, writing the trouble to
    // chyby.!!! instead of throwing or creating the folder.
    fkk(station, {});
    EXPECT_FALSE(QFileInfo::exists(startFolder / "FIRMA9"));
    EXPECT_THAT(test::readFile(startFolder / "chyby.!!!").toStdString(), testing::HasSubstr("FIRMA9"));
}

TEST_F(ShellRules, FirstStartIsOnlyWhereNothingPointsAtAnInstallation)
{
    const test::TempFolder empty;
    Station fresh(clock, interaction, "A", empty.path());
    // The start folder is empty, but the setting points to common data elsewhere, so this is a new
    // station of an installation that exists. Only the relative CIS leaves the question to the
    // folder itself.
    fresh.ccfcis = "/sit/ucto/CIS";
    EXPECT_FALSE(isFirstStart(fresh));
    fresh.ccfcis = "CIS\\";
    ASSERT_TRUE(isFirstStart(fresh));

    createInstallation(fresh);
    // entryList sorts by name, so the order of the three folders is fixed.
    EXPECT_THAT(QDir(empty.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), ElementsAre("CIS", "FIRMA1", "PRAC"));
    EXPECT_FALSE(QFile::exists(empty / "chyby.!!!"));
    EXPECT_EQ(findCompanyList(fresh), empty / "CIS");
    // With CIS gone, FIRMA1 and the rest remain. That is a damaged installation and not a first
    // start, and making a new one would put fresh tables beside the old data.
    EXPECT_TRUE(QDir(empty / "CIS").removeRecursively());
    EXPECT_FALSE(isFirstStart(fresh));
}

TEST_F(ShellRules, FirstStartTakesTheEmptyFoldersThatTheYearTransferLeftButNoFolderWithSomethingInIt)
{
    // The year transfer, started first in the new year's folder and left without a run, makes CIS and PRAC empty.
    const test::TempFolder empty;
    Station fresh(clock, interaction, "A", empty.path());
    fresh.ccfcis = "CIS\\";
    ASSERT_TRUE(QDir(empty.path()).mkpath("CIS") && QDir(empty.path()).mkpath("PRAC"));
    ASSERT_TRUE(isFirstStart(fresh));

    createInstallation(fresh);
    EXPECT_THAT(QDir(empty.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), ElementsAre("CIS", "FIRMA1", "PRAC"));
    EXPECT_EQ(findCompanyList(fresh), empty / "CIS");
    // Finding the folder is not enough, as CIS was there before: the table of users shows that it
    // was filled.
    EXPECT_TRUE(fresh.store.tableNames(empty / "CIS").contains("UZIVATEL"));

    const test::TempFolder used;
    Station other(clock, interaction, "A", used.path());
    other.ccfcis = "CIS\\";
    ASSERT_TRUE(QDir(used.path()).mkpath("PRAC"));
    // One file in PRAC, of whatever kind, is enough to make the folder one in use.
    used.write("PRAC/poznamka.txt", "něco");
    EXPECT_FALSE(isFirstStart(other));
}

TEST_F(ShellRules, FirstStartKeepsTheSettingsThatAnAdministratorWroteBefore)
{
    // Once with the repair code already set in the file and once without it. Each round has a
    // folder and station of its own, because a folder can have its first start only once.
    for (const QByteArray& code : {QByteArray("oprav_hkf_kod = \"tajne\"\n"), QByteArray()}) {
        const test::TempFolder empty;
        Station fresh(clock, interaction, "A", empty.path());
        fresh.ccfcis = "CIS\\";
        const QByteArray own = "# od správce\ncftdd = \"Kancelář\"\n" + code;
        empty.write("obrix.cfg", own);
        ASSERT_TRUE(isFirstStart(fresh));

        createInstallation(fresh);
        EXPECT_THAT(QDir(empty.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                    ElementsAre("CIS", "FIRMA1", "PRAC"));
        EXPECT_EQ(findCompanyList(fresh), empty / "CIS");
        EXPECT_TRUE(fresh.store.tableNames(empty.path()).contains("TERMINY")) << "the start folder's tables too";
        const QByteArray now = test::readFile(empty / "obrix.cfg");
        // New settings may only be added behind the old text, so comments and order written by
        // hand are kept byte for byte.
        EXPECT_TRUE(now.startsWith(own)) << "what the file held stays";
        EXPECT_EQ(admin::repairAccessCode(fresh), code.isEmpty() ? "jq" : "tajne") << "a code set before stays";
    }
}

} // namespace
} // namespace obrix::shell
