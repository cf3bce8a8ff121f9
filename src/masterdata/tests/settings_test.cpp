/*
 * Drives the settings form opened by the command pdod through simulated keys and clicks, then
 * reads books.dod and books.dodn to see what was stored. A typical test prepares the record with
 * configure, runs the command, acts through the chained calls of user and leaves with close.
 * Several tests read the record while the form is still open, so they rely on a value being stored
 * once its box is left, not when the form closes. A second Workstation plays another station that
 * changes the record or holds a table open meanwhile. The last test opens no form and checks how a
 * company's folder is named.
 */
#include "framework/data/ftp_password.h"
#include "framework/ui/control.h"
#include "framework/ui/form_window.h"
#include "framework/ui/grid/grid_control.h"
#include "masterdata/commands.h"
#include "masterdata/rules/settings.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTabBar>
#include <set>

namespace obrix::masterdata {
namespace {

class Settings : public test::FormTest {
public:
    // Gives each number one row in idoklady and two in kniha, tied by an id: 7 becomes K7 with one
    // document and two ledger entries. A renumbering that missed one table, or one of the two
    // entries, would thus show. The numbers of a call must differ, or two documents would share an
    // id.
    void addDocuments(std::initializer_list<int> numbers)
    {
        for (const int number : numbers) {
            const QString id = QString("K%1").arg(number);
            books.idoklady.append({.id = id, .doklad = number});
            books.kniha.append({.did = id, .doklad = number});
            books.kniha.append({.did = id, .doklad = number});
        }
    }

    // Joins the numbers in the order in which rows() yields them, so a comparison covers the order
    // of the rows as well as their values: documents 5 and 3 give "5 3", not "3 5".
    template <class Row>
    static QString numbersOf(const Table<Row>& table)
    {
        QStringList numbers;
        for (const Row& row : table.rows())
            numbers << QString::number(row.doklad);
        return numbers.join(u' ');
    }

    // Leaves the form by Escape, with no button that confirms; the tests expect what was entered
    // before to be stored all the same.
    void close() { user.press(Qt::Key_Escape).finish(); }
};

TEST_F(Settings, WriteOnlyWhatTheUserChanges)
{
    // With 41 loaded into the form and raised to 42 by the other station, the final 42 proves that
    // the form did not write its own older copy back.
    configure([](Dod& dod) { dod.dsfao = 41; });
    // 0 and 99999 are expected to keep their numbers. The others are numbered in the order of the
    // rows, not of their old numbers: 7 becomes 100, 3 becomes 101 and 12 becomes 102, which
    // leaves 103 as the next.
    addDocuments({0, 7, 99999, 3, 12});
    test::Workstation second(*this);

    user.run(addCommands, "pdod");
    // Must come after the form has opened, and in a field the user does not touch; an earlier edit
    // would simply be loaded with the rest.
    second.books.dod.edit([](Dod& dod) { ++dod.dsfao; });
    user.fill("Telefon:", "602 111 222");
    // The first rate is declined and the second confirmed, so dsd1 is expected to stay at 10 while
    // dsd2 takes 21.
    user.page("Údaje").fill("Sazby:    1.:", "14").no("Opravdu si přejete změnit sazbu DPH ?");
    user.fill("2.:", "21").yes("změnit sazbu DPH");
    user.page("Účtování").fill("Od prvního čísla řady:", "100").click("Přečíslovat").yes("od čísla 100 ?");
    EXPECT_EQ(user.value("Číslo následujícího účetního dokladu:"), "103");

    user.page("Cesty").click(". . .");
    test::GridUser years(user);
    for (const QString year : {"2011", "1994", "2010", "2013"}) {
        // The first year goes into the last line as the grid opens; for each later one Down is
        // pressed first, and count() - 1 then addresses the line that is last by that time.
        if (year != "2011")
            user.press(Qt::Key_Down);
        years.fill(years.count() - 1, "ROK", year);
        // The line is looked up by its year, so the double click does not depend on where the line
        // stands once the year is entered.
        years.doubleClick(years.column("ROK").indexOf(year), "CESTA").pick(addFolder("R" + year));
    }
    // Leaves the window of the years; the Escape in close() then leaves the settings themselves.
    user.press(Qt::Key_Escape);
    close();

    const Dod dod = books.dod.row();
    EXPECT_EQ(std::tuple(dod.dtlf, dod.dsfao, dod.dsd1, dod.dsd2, dod.dcdok),
              std::tuple("602 111 222", 42, 10, 21, 103));
    // A confirmed rate has to reach the running station too, not just the table.
    EXPECT_EQ(station.cfsd2, 21);
    EXPECT_EQ(numbersOf(books.idoklady), "0 100 99999 101 102");
    EXPECT_EQ(numbersOf(books.kniha), "0 0 100 100 99999 99999 101 101 102 102");
    // Two entries of 45 characters make 90: 2010 stands at 0 and 2011 at 45, sorted although 2011
    // was typed first. The years 1994 and 2013 leave no entry in this string.
    EXPECT_EQ(dod.dcroky.size(), 90);
    EXPECT_EQ(dod.dcroky.left(4) + dod.dcroky.mid(45, 4), "20102011");
}

// Esc on the account picker leaves the account typed in its box. The settings do not store one that the chart lacks,
// but an account that they stored before goes on passing.
TEST_F(Settings, RefuseAnAccountTheChartLacksWhenItsPickerIsCancelled)
{
    const int before = 32100;
    // The test types this account back after the refusal and expects it to pass, so it has to be
    // in the chart from the start.
    ASSERT_TRUE(books.anucty.find(Anucty::Aucet == before));
    configure([&](Dod& dod) {
        dod.ducz = before;
        // Nobody touches this account during the test; it has to come through the closing of the
        // form unchanged and without a message.
        dod.aho_uct = 99998;
    });
    user.run(addCommands, "pdod").page("Pokl/Ba");
    user.fill("zaúčtovat na účet:", "99999").press(Qt::Key_Escape).ok("Chybné číslo účtu: 99999.");
    // Read while the form is open and its box still holds 99999: the refusal must have kept that
    // number out of the record.
    EXPECT_EQ(books.dod.row().ducz, before);
    // The focus has stayed in the refused box, so enter needs no label. Only with an account that
    // passes can the user go on to another page.
    user.enter(QString::number(before)).page("Firma").fill("Telefon:", "602 111 222");
    close();
    const Dod dod = books.dod.row();
    EXPECT_EQ(std::tuple(dod.ducz, dod.aho_uct, dod.dtlf), std::tuple(before, 99998, "602 111 222"));
}

// A centre that the list lacks, left so by a cancelled picker, would go onto the postings that take their centre from
// the settings.
TEST_F(Settings, RefuseACentreTheListLacksWhenItsPickerIsCancelled)
{
    configure([](Dod& dod) {
        dod.dstr = true;
        dod.ducz = 54800;
        dod.dstz = 0;
    });
    // Writes the result of the comparison to each row, so it sets the switch for 548 and clears it
    // for the rest. 548 is the synthetic part of the account 54800 stored in ducz above.
    books.syucty.all().edit([](Syucty& row) { row.sstred = row.sucet == 548; });
    // The one centre added here: 100 is to be accepted later, 999 is to be refused.
    books.str.append({.scis = 100, .snaz = "Správa"});
    user.run(addCommands, "pdod").page("Pokl/Ba");
    user.fill("středisko:", "999").press(Qt::Key_Escape).ok("Neexistující středisko 999 .");
    EXPECT_EQ(books.dod.row().dstz, 0);
    user.enter("100");
    close();
    EXPECT_EQ(books.dod.row().dstz, 100);
}

TEST_F(Settings, RefuseAFiscalYearThatStartsAfterItEnds)
{
    configure([](Dod& dod) {
        dod.dobdu1 = Period(202601);
        dod.dobdu2 = Period(202612);
    });
    const QString year = "HOSPODÁŘSKÝ ROK:", refused = "Hospodářský rok nemůže začínat až po svém konci.";
    // Reads the record afresh at each call, which lets the test see what is stored between two
    // entries while the form stays open.
    const auto stored = [&] { return std::pair(books.dod.row().dobdu1, books.dod.row().dobdu2); };
    // Moved on by its first month, the year takes its last month along.
    user.run(addCommands, "pdod").page("Účtování").fill(year, "2027/01").press(Qt::Key_Tab);
    // The pair {year, 1} addresses the second box of the label. The start moved by twelve months,
    // from 2026/01 to 2027/01, so the end is expected to move from 2026/12 to 2027/12.
    EXPECT_EQ(user.value({year, 1}), "2027/12");
    EXPECT_EQ(stored(), std::pair(Period(202701), Period(202712)));
    // An end before the start is refused and stays unstored; a year that crosses the calendar's passes.
    user.fill({year, 1}, "2026/12").ok(refused);
    EXPECT_EQ(stored(), std::pair(Period(202701), Period(202712)));
    // The refused end is put right first. Then the start goes before the end, because a change of
    // the start can move the end, which would undo an end typed earlier.
    user.enter("2027/12").fill(year, "2026/07").fill({year, 1}, "2027/06");
    close();
    EXPECT_EQ(stored(), std::pair(Period(202607), Period(202706)));
}

TEST_F(Settings, RefuseAFiscalYearThatWouldStartAfterTheEndAnotherStationStored)
{
    configure([](Dod& dod) {
        dod.dobdu1 = Period(202601);
        dod.dobdu2 = Period(202612);
    });
    const QString year = "HOSPODÁŘSKÝ ROK:";
    user.run(addCommands, "pdod").page("Účtování");
    test::Workstation second(*this);
    // The form was opened with the end 2026/12, and 2026/08 would fit that. It is refused only if
    // the check reads the stored end, which is now 2026/06.
    second.books.dod.edit([](Dod& dod) { dod.dobdu2 = Period(202606); });
    user.fill(year, "2026/08").ok("Hospodářský rok nemůže začínat až po svém konci.");
    close();
    // The refused start is dropped on closing, and the end is still the one of the other station,
    // not the one the form had loaded.
    EXPECT_EQ(books.dod.row().dobdu1, Period(202601));
    EXPECT_EQ(books.dod.row().dobdu2, Period(202606));
}

TEST_F(Settings, RenumberNothingWhileAnotherStationHasTheLedgerOpen)
{
    addDocuments({5, 3});
    test::Workstation second(*this);
    // Held open until the end of the test. The question is still asked and confirmed; the message
    // that names KNIHA comes after it.
    second.books.kniha.open();
    user.run(addCommands, "pdod").page("Účtování").click("Přečíslovat").yes("od čísla 1 ?").ok("KNIHA");
    close();
    // idoklady is not the table held open, so its unchanged numbers show that the documents are
    // not renumbered ahead of a ledger that cannot follow.
    EXPECT_EQ(numbersOf(books.idoklady), "5 3");
}

TEST_F(Settings, KeepPeriodsPerUnitAndTheBanOnPairingApart)
{
    const QString ban = "Nepárovat faktury při různém období banky a faktur", perDesk = "podle jednotlivých pokladen";
    user.run(addCommands, "pdod").page("Období").tick(perDesk).click(ban).ok("při zvoleném období");
    // The refused click must not reach the record, though the box was clicked.
    EXPECT_FALSE(books.dod.row().dneparovat);
    user.tick(perDesk, false).tick(ban).click(perDesk).ok("při zakázaném párování");
    EXPECT_EQ(user.value(perDesk), "NE");
    close();
    EXPECT_TRUE(books.dod.row().dneparovat && !books.dod.row().dobdjp);

    // Each switch is checked against the other as another station has just stored it.
    test::Workstation second(*this);
    // Clears the ban before the form opens, so that the form loads both switches off. The edits
    // made after it has opened are known to the record alone, and a check against the loaded
    // values would let the clicks pass.
    second.books.dod.edit([](Dod& dod) { dod.dneparovat = false; });
    user.run(addCommands, "pdod").page("Období");
    second.books.dod.edit([](Dod& dod) { dod.dobdjb = true; });
    user.click(ban).ok("při zvoleném období");
    second.books.dod.edit([](Dod& dod) {
        dod.dobdjb = false;
        dod.dneparovat = true;
    });
    user.click(perDesk).ok("při zakázaném párování");
    close();
    const Dod dod = books.dod.row();
    // These are the values the other station stored last, so neither of the refused clicks has
    // written anything.
    EXPECT_EQ(std::tuple(dod.dneparovat, dod.dobdjb, dod.dobdjp), std::tuple(true, false, false));
}

TEST_F(Settings, EnableOnlyWhatTheirSwitchesAllow)
{
    configure([](Dod& dod) { dod.po_obd = true; });
    // Both boxes carry the same label; the number tells them apart, 0 for the desk and 1 for the
    // bank.
    const test::Target deskEntry{"pro pořízení:", 0}, bankEntry{"pro pořízení:", 1};
    user.run(addCommands, "pdod").page("Období");
    EXPECT_FALSE(user.isEnabled(deskEntry));
    user.tick({"povolit jiné pro pořízení", 0});
    // The tick frees the box of its own side only. Periods per desk, ticked next, disable that box
    // again even though this tick stays on.
    EXPECT_TRUE(user.isEnabled(deskEntry) && !user.isEnabled(bankEntry));
    user.tick("podle jednotlivých pokladen");
    EXPECT_FALSE(user.isEnabled(deskEntry));
    EXPECT_FALSE(user.has("Nekontrolovat obd.FA při účtování banky"));
    user.click("Nekontrolovat obd.FA při účtování pokl.");
    // configure has set po_obd before the form opened, and the click above must leave it set.
    EXPECT_TRUE(books.dod.row().po_obd);

    user.page("Faktury").choose("Odběratelské faktury:", "Měsíčně Mnn");
    // Monthly numbering takes away the next number of the customers' invoices alone; the
    // suppliers' box next to it stays open, and going back to one series for the year frees the
    // first box again.
    EXPECT_FALSE(user.isEnabled("Násled. číslo OF:"));
    EXPECT_TRUE(user.isEnabled("Násled. číslo DF:"));
    user.choose("Odběratelské faktury:", "Postupně celý rok");
    EXPECT_TRUE(user.isEnabled("Násled. číslo OF:"));
    // The box does not take x, and Tab must not get the user out of it. The a entered afterwards
    // is accepted and stored as a capital.
    user.fill("Pro příkazy k úhradě zadávat automaticky:", "x").press(Qt::Key_Tab);
    EXPECT_TRUE(user.isAt("Pro příkazy k úhradě zadávat automaticky:"));
    user.enter("a");
    EXPECT_EQ(books.dod.row().of_cis, 1);
    EXPECT_EQ(books.dod.row().dplfa, "A");

    user.page("Účtování").tick("Číslovat doklady jednotlivými řadami");
    // The next number, the start of the series and the renumbering button belong to one common
    // series, so separate series disable all three.
    for (const QString box : {"Číslo následujícího účetního dokladu:", "Od prvního čísla řady:", "Přečíslovat"})
        EXPECT_FALSE(user.isEnabled(box)) << box;
    close();
}

TEST_F(Settings, KeepAPathWhenItsDialogIsCancelledOrItDoesNotFit)
{
    const QString box = "Složka pro rozbalení zálohy:", tooLong = "SLOZKA_S_PRILIS_DLOUHYM_NAZVEM";
    // The file matters only for the folder it lies in, which the picker needs to find.
    startFolder.write("IMP/x", "");
    startFolder.write(tooLong + "/x", "");
    user.run(addCommands, "pdod").page("Cesty").doubleClick(box).pick(startFolder / "IMP");
    // An empty pick stands for a cancelled dialog. Neither the cancel nor the refusal of the long
    // name may replace the folder picked first.
    user.doubleClick(box).pick("").doubleClick(box).pick(startFolder / tooLong).ok("se nevejde");
    EXPECT_EQ(user.value(box), "IMP/");
    user.fill("FTP-heslo:", "tajné heslo").fill("FTP-složka:", "zalohy");
    close();

    EXPECT_EQ(books.dodn.row().imp_fld, "IMP/");
    // The column holds the password in another form than it was typed, and ftpPassword has to give
    // back the typed text, accents and blank included.
    EXPECT_FALSE(books.dodn.row().ftp_psw.contains("heslo"));
    EXPECT_EQ(ftpPassword(books), "tajné heslo");
}

// Enter on a picker button would open the picker again, where a cancel would leave the user wondering whether the
// path had been taken.
TEST_F(Settings, APathChosenByItsButtonLeadsTheKeysOnToWhatFollows)
{
    startFolder.write("ZALOHA/x", "");
    startFolder.write("MINULY/x", "");
    startFolder.write("Partneri/AFM.DBF", "");
    // Each row names the button, what is picked by it and where the focus must be afterwards. As
    // each next is the button of the following row, the rows have to keep the order of the page.
    const std::tuple<QString, QString, QString> buttons[] = {
        {"Najděte adresář", "Partneri/AFM.DBF", "Vyberte složku pro předcházejícího roku"},
        {"Vyberte složku pro předcházejícího roku", "MINULY", "Vyberte složku pro zálohu"},
        {"Vyberte složku pro zálohu", "ZALOHA", ". . ."},
    };
    user.run(addCommands, "pdod").page("Cesty");
    for (const auto& [button, chosen, next] : buttons) {
        // The bound ends the search at a button that Tab cannot reach, and the assertion then
        // reports it. From the second row on the focus is expected to stand there already, so no
        // Tab is pressed.
        for (int tab = 0; tab < 20 && !user.isAt(button); ++tab)
            user.press(Qt::Key_Tab);
        ASSERT_TRUE(user.isAt(button));
        user.press(Qt::Key_Return).pick(startFolder / chosen);
        EXPECT_TRUE(user.isAt(next)) << button;
    }
    // A cancelled picker leaves the focus where it was.
    user.press(Qt::SHIFT | Qt::Key_Tab).press(Qt::Key_Return).pick("");
    EXPECT_TRUE(user.isAt("Vyberte složku pro zálohu"));
    close();
    // Paths are stored relative to the start folder; the two folders gain a closing slash, while
    // the file keeps its name as it is.
    EXPECT_EQ(std::tuple(books.dod.row().dcafm, books.dod.row().dcknihas, books.dod.row().dzaldata),
              std::tuple("Partneri/AFM.DBF", "MINULY/", "ZALOHA/"));
}

// F4 belongs to where the user is: a list opens its list, a box that is only shown is picked from its own row, and a
// page without either leaves the paths of the other pages alone.
TEST_F(Settings, PickWithF4OnlyWhatStandsAtTheFocus)
{
    // A path set beforehand on the page "Cesty" shows at the end whether F4, pressed elsewhere,
    // has touched it.
    configure([](Dod& dod) { dod.dcknihas = "MINULY/"; });
    startFolder.write("IMP/x", "");
    user.run(addCommands, "pdod").page("Přiz.DPH");
    for (int tab = 0; tab < 4 && !user.isAt("Typ DS:"); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("Typ DS:"));
    // The cast is unchecked and relies on the assertion above that the focus is at this list.
    const auto* types = static_cast<QComboBox*>(user.control("Typ DS:").focusWidget());
    user.press(Qt::Key_F4);
    EXPECT_TRUE(types->view()->isVisible());
    // Closes the opened list first, so that the following calls reach the form and not the list.
    user.press(Qt::Key_Escape);

    user.page("Vzhled").press(Qt::Key_F4);
    // An unchanged title means that no picker came up.
    EXPECT_EQ(user.title(), "Nastavení údajů o firmě");

    user.page("Cesty");
    EXPECT_THAT(user.form().unreachable(), testing::IsEmpty());
    for (int tab = 0; tab < 20 && !user.isAt("Vyberte složku pro rozbalení dat"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_F4);
    ASSERT_EQ(user.title(), "Vyberte složku pro rozbalení dat");
    user.pick(startFolder / "IMP");
    close();
    EXPECT_EQ(books.dodn.row().imp_fld, "IMP/");
    EXPECT_EQ(books.dod.row().dcknihas, "MINULY/");
}

TEST_F(Settings, OfferTheLiveTypesAndKindsOfEachSideInOneColumn)
{
    books.drufakt.append({.drufa = "OZ", .nazfa = "Zrušené", .smefa = "O", .zrusena = true});
    books.drufakt.append({.drufa = "OE", .nazfa = "Export", .smefa = "O"});
    configure([](Dod& dod) { dod.def_of = "OZ"; });
    // Used by index below: 0 and 1 are the invoice types of the suppliers and the customers, 2 and
    // 3 the kinds of tax documents for purchases and sales.
    const QString lists[] = {"Hlavní druh dodavatelských faktur:", "Hlavní druh odběratelských faktur:",
                             "Daňový doklad - přijatá plnění (nákup):", "Daňový doklad - uskutečněná plnění (prodej:"};
    user.run(addCommands, "pdod").page("Hodnoty");
    // The stored default OZ is a cancelled type, so the box shows nothing rather than offering it
    // once more.
    EXPECT_EQ(user.value(lists[1]), "");
    EXPECT_EQ(user.entries(lists[1]), QStringList({"OE - Export", "OF - Odběratelské faktury"}));
    EXPECT_EQ(user.entries(lists[0]), QStringList({"DF - Dodavatelské faktury"}));
    EXPECT_EQ(user.entries(lists[3]).size(), 9);
    for (const QString& list : lists)
        EXPECT_EQ(user.control(list).widget()->width(), user.control(lists[0]).widget()->width()) << list;
    close();
}

TEST_F(Settings, StartFromEmptyTablesAndLogTheEndOfLogging)
{
    // Without a row in dodn the form has to start from blanks and add the row itself; the count of
    // 1 below also rules out a second one.
    books.dodn.zap();
    user.run(addCommands, "pdod");
    for (const QString page : {"Účty 2", "Pokl/Ba", "Faktury", "Přiz.DPH", "Hodnoty", "Texty"})
        user.page(page);
    user.page("Fakt.2").click("Dohoda").click("ano");
    user.page("Vzhled").click("Barva pozadí - zelená složka:").press(Qt::Key_Up, 2).tick("Ukládat události", false);
    EXPECT_EQ(test::GridUser(user).column("Popis formuláře"),
              QStringList({"Zadání bank. výpisu", "Zadání faktury", "Zadání pokladny"}));
    close();

    EXPECT_EQ(books.dodn.rows().size(), 1u);
    EXPECT_EQ(books.dodn.row().dtzapocn, "Dohoda o započtení vzájemných pohledávek a závazků");
    EXPECT_EQ(books.dod.row().rgb_g, 128);
    // The end of logging is itself an event and must be written before the station stops logging:
    // the last event tells of it, and the switch is off right after.
    EXPECT_EQ(books.use<Akce>("AKCE").all().last().value().popis, "Ukládání událostí zrušeno");
    EXPECT_FALSE(station.ukladat_akce);
}

// Pages without a letter of their own are reached by Ctrl+PgDn, and on each page Tab visits every control that can be
// entered.
TEST_F(Settings, ReachEveryPageAndEachOfItsControlsByKeys)
{
    user.run(addCommands, "pdod");
    const auto* tabs = user.window().findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    // A new page changes this number; the names of the pages are not checked here.
    ASSERT_EQ(tabs->count(), 13);
    for (int page = 0; page < tabs->count(); ++page) {
        SCOPED_TRACE(tabs->tabText(page).toStdString());
        // Catches a turn that skipped a page or did not happen, either of which would leave some
        // page untested.
        ASSERT_EQ(tabs->currentIndex(), page);
        std::set<const ui::Control*> enterable;
        for (const ui::Control* control : user.form().controls()) {
            const QWidget* widget = control->widget();
            // A control is expected to be reached only if it takes the focus, is enabled, is shown
            // on this page and is meant as a tab stop.
            if (control->takesFocus() && widget->isEnabled() && widget->isVisibleTo(&user.window()) &&
                control->traits.tabStop)
                enterable.insert(control);
        }
        // A grid takes Tab from cell to cell before it lets the focus go.
        std::set<const ui::Control*> visited;
        // Ten such controls give 60 steps, which leaves room for the cells of a grid. The current
        // control is noted before Tab is pressed, so the one focused at first counts too.
        for (std::size_t step = 0; step < 2 * enterable.size() + 40; ++step) {
            visited.insert(user.form().current());
            user.press(Qt::Key_Tab);
            // An account that the chart lacks opens its picker: leaving it keeps the value.
            while (user.title() != "Nastavení údajů o firmě")
                user.press(Qt::Key_Escape);
        }
        QStringList missed;
        for (const ui::Control* control : enterable)
            if (!visited.contains(control))
                missed << control->text() + '|' + control->traits.tip;
        EXPECT_THAT(missed, testing::IsEmpty());
        EXPECT_THAT(user.form().unreachable(), testing::IsEmpty());
        // Leaving such an account for the next page opens its picker first.
        user.press(Qt::CTRL | Qt::Key_Tab);
        while (user.title() != "Nastavení údajů o firmě")
            user.press(Qt::Key_Escape);
        // When a picker came up, the first keys did not turn the page and have to be pressed
        // again. Without the condition a page that did turn would be skipped.
        if (tabs->currentIndex() == page)
            user.press(Qt::CTRL | Qt::Key_Tab);
    }
    close();
}

TEST_F(Settings, EveryPageGivesEachOfItsTicksAndButtonsALetterOfItsOwn)
{
    user.run(addCommands, "pdod");
    const auto* tabs = user.window().findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    // Filled while the controls of a page are scanned and used once that same page has been
    // checked.
    std::optional<QKeyCombination> rounding;
    for (int page = 0; page < tabs->count(); ++page) {
        SCOPED_TRACE(tabs->tabText(page).toStdString());
        // Starts empty on each page, since the same letter may serve again on another one.
        std::map<int, QString> letters;
        QStringList without, repeated;
        for (const ui::Control* control : user.form().controls()) {
            if (!control->isPressable() || !control->widget()->isVisibleTo(&user.window()))
                continue;
            const std::vector<QKeyCombination> keys = control->ownKeys();
            // Takes the first key whose modifier is exactly Alt; a combination with Ctrl or Shift
            // as well does not count as a letter.
            const auto key = std::ranges::find_if(
                keys, [](QKeyCombination each) { return each.keyboardModifiers() == Qt::AltModifier; });
            if (key == keys.end())
                without << control->text();
            else if (!letters.emplace(key->toCombined(), control->text()).second)
                repeated << control->text() + " / " + letters[key->toCombined()];
            else if (control->text() == "Zaokrouhlovat DPH při zadávání dokladů")
                rounding = *key;
        }
        EXPECT_THAT(without, testing::IsEmpty());
        EXPECT_THAT(repeated, testing::IsEmpty());
        // The letter ticks the box of the page shown.
        if (tabs->tabText(page) == "Účtování") {
            ASSERT_TRUE(rounding);
            const bool before = books.dod.row().zaokr_dph;
            user.press(*rounding);
            EXPECT_NE(books.dod.row().zaokr_dph, before);
        }
        user.press(Qt::CTRL | Qt::Key_Tab);
        while (user.title() != "Nastavení údajů o firmě")
            user.press(Qt::Key_Escape);
    }
    close();
}

TEST_F(Settings, CtrlPageDownAndUpTurnThePageAlsoFromTheListOfFormSizes)
{
    user.run(addCommands, "pdod");
    const auto* tabs = user.window().findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    // The form opens on its first page, so two turns back wrap round to the last and then to the
    // one before it.
    user.press(Qt::CTRL | Qt::Key_PageUp).press(Qt::CTRL | Qt::Key_PageUp);
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), "Vzhled");
    for (const auto& [keys, next] :
         {std::pair(Qt::CTRL | Qt::Key_PageDown, "Texty"), {Qt::CTRL | Qt::Key_PageUp, "Cesty"}}) {
        // The page must be turned from within the grid, so Tab goes on until the grid has the
        // focus, 40 times at most.
        for (int step = 0; step < 40 && !dynamic_cast<ui::GridControl*>(user.form().current()); ++step)
            user.press(Qt::Key_Tab);
        ASSERT_TRUE(dynamic_cast<ui::GridControl*>(user.form().current()));
        user.press(keys);
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), next);
        // Turns back by the opposite key, so that the second pass also starts from "Vzhled".
        user.press(Qt::CTRL | (keys.key() == Qt::Key_PageDown ? Qt::Key_PageUp : Qt::Key_PageDown));
    }
    close();
}

// A company of a layout from before the switch keeps its events as the program started: nothing cancelled them.
TEST_F(Settings, ACompanyWithoutTheSwitchOfTheEventLogKeepsLogging)
{
    Fields fields = books.dod.fields();
    // AKCE is here a field of DOD; the table of the events read below bears the same name. The
    // table is rebuilt without the field before the form opens.
    fields.erase(fields.begin() + indexOf(fields, u"AKCE"));
    station.store.rebuild(books.folder, "DOD", fields, books.dod.recordNumbers());
    user.run(addCommands, "pdod");
    close();
    // The last event is the opening of the form and not the end of logging, so a missing switch is
    // not taken for one turned off.
    EXPECT_EQ(books.use<Akce>("AKCE").all().last().value().popis, "Informace o firmě");
    EXPECT_TRUE(station.ukladat_akce);
}

TEST_F(Settings, TakeTheTaxpayersPostCodeWithItsBlank)
{
    user.run(addCommands, "pdod").page("Přiz.DPH").fill("PSČ:", "602 00");
    close();
    EXPECT_EQ(books.dodn.row().dphpsc, "602 00");
}

TEST_F(Settings, NameTheCompanysOwnFolderAlikeOnEveryStation)
{
    // One station names the company from the start folder, another in full, as its own drive mounts it.
    QDir().mkpath(startFolder / "Firma 1");
    // What the station calls the company, and the folder expected for it under PDF.
    struct Case {
        QString company;
        QString folder;
    };
    // A folder that exists goes by its name on the disk, relative to the start folder, so the full
    // path and "./FIRMA 1/" both give "Firma 1". For the last two names no folder is made: their
    // separators become underscores, and the leading one is dropped.
    for (const auto& [company, folder] :
         {Case{"Firma 1", "Firma 1"}, Case{startFolder / "Firma 1", "Firma 1"}, Case{"./FIRMA 1/", "Firma 1"},
          Case{"ucto\\2012", "ucto_2012"}, Case{"/mnt/jinde/firma", "mnt_jinde_firma"}}) {
        station.useCompany(company);
        EXPECT_EQ(companyFolderIn(station, "PDF"), startFolder / ("PDF/" + folder)) << company.toStdString();
    }
}

} // namespace
} // namespace obrix::masterdata
