/*
 * Drives the administration commands through a scripted user and checks the windows, tables and
 * files they leave behind. Each test first puts rows or files in place, then starts a command by
 * its registered name and answers its dialogs in the order they appear. The event log and the
 * station list read tables that a test must create itself, while registered programs live in
 * books.ost_akce and point at files below startFolder. The free helpers look straight into Qt
 * widgets and keep the event loop turning, because the file picker and the station list change
 * without any input from the user.
 */
#include "admin/commands.h"
#include "framework/data/dictionary.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace obrix::admin {
namespace {

using testing::ElementsAre;

struct Administration : test::FormTest {
    // The command map lives only until this method returns, so the lambda takes its own copy of
    // the action. An unknown name fails in at() before the user starts anything.
    test::User& run(const QString& command)
    {
        Commands commands;
        addCommands(commands);
        return user.start([this, action = commands.at(command)] { action(books); });
    }

    // Builds the table from the field list and indexes of Row itself, so a test row and the stored
    // structure cannot drift apart. A test that leaves this call out sees how the command behaves
    // without the table.
    template <class Row>
    Table<Row> created(const QString& folder, const QString& name)
    {
        station.store.create(folder, name, Row::structure().fields(), indexesOf(Row::structure()));
        return Table<Row>(station.store.table({folder}, name));
    }

    /// A shell script that notes how many arguments it got.
    QString script(const QString& name)
    {
        const QString path = startFolder / name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // The count goes to a relative path, so the file lands in whatever folder the program is
        // started in. The tests look for it in startFolder.
        file.write("#!/bin/sh\necho \"$#\" > arguments.txt\n");
        file.close();
        // A newly written file is not executable; without the owner's execute bit it could not be
        // started as a program.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
};

/// The names that the picker's list shows, once `awaited` is among them or it has had time to read its folder.
QStringList listedBy(const QFileDialog& picker, const QString& awaited)
{
    // treeView is the object name of the detail view inside Qt's own file dialog. A dialog without
    // such a child gives an empty list instead of a null dereference.
    const auto* view = picker.findChild<QTreeView*>("treeView");
    if (!view)
        return {};
    QStringList names;
    QElapsedTimer waited;
    waited.start();
    // The dialog's file model fills in the background, so the rows appear only while events are
    // processed. Each round rebuilds the list from the current root, and the loop ends when the
    // awaited name shows up or after 5000 ms, returning what was seen last. Callers must therefore
    // still check the result.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
    } while (!names.contains(awaited) && waited.elapsed() < 5000);
    return names;
}

// Runs a nested event loop rather than sleeping, so timers and repaints of open windows go on
// during the wait.
void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(Administration, EventLogOpensNearTheEndAndShowsTheUsersName)
{
    Table<Akce> events = created<Akce>(books.folder, "AKCE");
    // Fifteen events, one a day from 1 to 15 March 2012. Stations are padded to S01 to S15 so that
    // their text order equals their number order, and only event 15 carries user 9 and an
    // attachment.
    for (int number = 1; number <= 15; ++number)
        events.append({.id = number,
                       .cas = QDateTime(QDate(2012, 3, number), QTime(8, 0)),
                       .uzivatel = number == 15 ? 9 : 1,
                       .stanice = "S" + QString::number(number).rightJustified(2, '0'),
                       .druh = "LOGIN",
                       .popis = "Událost " + QString::number(number),
                       .priloha = number == 15 ? "podrobnosti" : ""});
    run("p_akce");
    const test::GridUser grid(user);
    EXPECT_EQ(user.title(), "Prohlížení událostí");
    // Rows count from zero, so the cursor opens on the fifth row.
    EXPECT_EQ(grid.currentRow(), 4);
    // F5 orders by the current column as a click on its head does.
    grid.click(4, "Stanice");
    user.press(Qt::Key_F5);
    EXPECT_EQ(grid.cell(0, "Stanice"), "S15");
    grid.clickHead("Čas");
    EXPECT_EQ(grid.cell(0, "Popis"), "Událost 15");
    // Sorting must keep the cursor on its record and not on its row number. With event 15 on top
    // and the days falling, the fifth row would hold event 11, yet the current one is still event
    // 5.
    EXPECT_EQ(grid.current("Popis"), "Událost 5");
    grid.click(0, "Popis");
    user.page("Detail");
    // Event 15 was written with user number 9, for which the detail page shows question marks in
    // place of a name.
    EXPECT_TRUE(user.sees("???"));
    EXPECT_EQ(user.value("Příloha"), "podrobnosti");
    user.press(Qt::CTRL | Qt::Key_Tab);
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Administration, EventLogIsRefusedWithoutItsTable)
{
    run("p_akce").ok("Nebyl vytvořen soubor AKCE.DBF").finish();
}

TEST_F(Administration, ProgramsAreRegisteredAndStartedWithoutAShell)
{
    // The name is chosen to betray a shell: one would run "a" with the argument "b" and then
    // "touch x". Started directly, the script gets no argument and no file named x appears, which
    // the checks below confirm.
    const QString program = script("a b;touch x");
    QDir().mkpath(startFolder / "programy");
    // An existing file without the execute bit, which the picker has to leave out of its list.
    QFile(startFolder / "popis.txt").open(QIODevice::WriteOnly);
    run("oakce").click("Nová");
    EXPECT_TRUE(user.isAt("Název akce"));
    user.enter("Úprava ceníku podle dodavatele ABC").doubleClick("Program");
    // The picker lists what may be run, and the folders to get there.
    const auto* picker = qobject_cast<QFileDialog*>(&user.window());
    // The picker is dereferenced next, so the test has to stop here if the double click opened
    // some other window.
    ASSERT_TRUE(picker);
    const QStringList listed = listedBy(*picker, QFileInfo(program).fileName());
    EXPECT_TRUE(listed.contains("a b;touch x")) << listed.join(", ").toStdString();
    EXPECT_TRUE(listed.contains("programy")) << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains("popis.txt"));
    user.pick(program).click("Uložit");
    user.press(Qt::Key_Escape).finish();
    ASSERT_EQ(books.ost_akce.all().count(), 1);
    // The stored name is 30 characters long, so the closing " ABC" of what was entered is not
    // kept.
    EXPECT_EQ(books.ost_akce.row().nazev, "Úprava ceníku podle dodavatele");

    run("spust_akci").click("Spusť vybranou akci").yes("SPUSTIT AKCI: Úprava ceníku podle dodavatele ?").finish();
    QFile noted(startFolder / "arguments.txt");
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    EXPECT_EQ(noted.readAll().trimmed(), "0");
    EXPECT_FALSE(QFile::exists(startFolder / "x"));

    // The row in ost_akce outlives its program. Starting it now gives the message with the full
    // path at once, without the question whether to start it.
    QFile::remove(program);
    run("spust_akci").press(Qt::Key_Return).ok("NEBYL NALEZEN PROGRAM: " + program + ".").press(Qt::Key_Escape);
    user.finish();
}

TEST_F(Administration, AProgramThatCannotStartIsRefusedAndRowsCanBeDeleted)
{
    const QString text = startFolder / "popis.txt";
    QFile(text).open(QIODevice::WriteOnly);
    // The path is stored relative and resolved against startFolder, as the full path in the
    // message shows. The file exists, so the question comes first and the refusal follows only
    // when the start fails.
    books.ost_akce.append({.nazev = "Popis", .prg = "popis.txt"});
    books.ost_akce.append({.nazev = "Druhá"});
    run("spust_akci")
        .click("Spusť vybranou akci")
        .yes("SPUSTIT AKCI: Popis ?")
        .ok("Program " + text + " nelze spustit.");
    user.finish();

    // Refusing the question leaves both rows and keeps the form open, so the same button is used
    // again. The deletion takes the first row, where the form opens, and "Druhá" remains.
    run("oakce").click("Smazat").no("Vymazat aktuální položku ?");
    EXPECT_EQ(books.ost_akce.all().count(), 2);
    user.click("Smazat").yes("Vymazat aktuální položku ?").press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.ost_akce.row().nazev, "Druhá");
}

/// The open list of stations, which no command waits for.
QWidget* stationList()
{
    // A closed window can stay among the top-level widgets until it is destroyed, hence the test
    // for visibility.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == "Přihlášené stanice")
            return window;
    return nullptr;
}

// An empty result means either that no list is open or that it has no rows; stationList() tells
// the two apart.
QStringList listedStations()
{
    QStringList lines;
    if (QWidget* window = stationList()) {
        const QAbstractItemModel& model = *window->findChild<QTableView*>()->model();
        for (int row = 0; row < model.rowCount(); ++row)
            lines << model.index(row, 0).data().toString();
    }
    return lines;
}

TEST_F(Administration, StationListFollowsTheRegistryWhileOtherWorkGoesOn)
{
    Table<Prihlaseni> registry = created<Prihlaseni>(station.commonFolder(), "PRIHLASENI");
    registry.append({.stanice = "alfa # jana"});
    registry.append({});
    const Prihlaseni beta = registry.append({.stanice = "beta # petr"});
    // The command finishes while its window stays open, which lets the next command run beside it.
    run("fmstanice").finish();
    EXPECT_THAT(listedStations(), ElementsAre("alfa # jana", "", "beta # petr"));

    registry.edit(beta, [](Prihlaseni& row) { row.stanice.clear(); });
    run("p_akce").ok("Nebyl vytvořen soubor AKCE.DBF").finish();
    // No input reaches the list here; it has to pick up the cleared row by itself within this
    // time.
    wait(3300);
    EXPECT_THAT(listedStations(), ElementsAre("alfa # jana", "", ""));
    stationList()->close();
    wait(10);
    EXPECT_EQ(stationList(), nullptr);
}

TEST_F(Administration, StationListNeedsItsRegistry)
{
    // The registry is never created in this test, and the message names the missing table.
    run("fmstanice").ok("PRIHLASENI").finish();
}

} // namespace
} // namespace obrix::admin
