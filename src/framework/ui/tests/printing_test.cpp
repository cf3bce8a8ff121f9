/*
 * Drives printing, mailing, spreadsheet export and the folder form through their windows, as a
 * user would. A command is handed to user.start(), the calls chained on the user answer its
 * windows, and finish() closes the chain. What was printed is then read from user.paper, and calls
 * to outside programs from a test::StandIn, which has to exist before the command that calls the
 * program. Files are written to and read from startFolder, where the fixture puts the layout that
 * the tests print.
 */
#include "framework/formats/variable_set.h"
#include "framework/ui/desktop.h"
#include "framework/ui/folder_form.h"
#include "framework/ui/mail_form.h"
#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "support/core/printers.h"
#include "support/core/stand_in.h"
#include "support/ui/user.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>

namespace obrix::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// With the rows of months() this makes twelve pages, one for each month, so a page's number is
// also its month. The columns stand on the third line, which is where the designer test expects a
// fault in them to be shown.
const QByteArray pagePerMonth = "title: Kniha po měsících\n"
                                "groups: [{by: mesic, page: new}]\n"
                                "columns: [{field: mesic, head: Měsíc}, {field: castka, head: Částka, sum: true}]\n";

// Gives each test a one-page standard layout, twelve rows of data and short ways to start a print
// and look at its result.
class Printing : public test::FormTest {
public:
    Printing()
    {
        startFolder.write("KNIHA.yaml", "title: Kniha\ncolumns: [{field: castka, head: Částka, sum: true}]\n");
    }

    // The amounts are 100 times the month, so they add up to 100 x 78 = 7800, the sum that one
    // test looks for on the page.
    static Dataset months()
    {
        return Dataset::of(
            std::vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
            {{"mesic", [](int month) { return month; }}, {"castka", [](int month) { return Decimal(month * 100); }}});
    }

    /// Two main variants, of which the first has no layout.
    void addVariants()
    {
        station.store.create(books.folder, "UREPORTY", Ureporty::structure().fields());
        auto variants = books.use<Ureporty>("UREPORTY");
        variants.append(
            {.report = "KNIHA", .poradi = 2, .ureport = "mesice", .upopis = "Po měsících", .uhlavni = true});
        // Appended last but with the lower poradi, so it is the first main variant by that number
        // and not by its place in the table. No chybi.yaml is written, which is what makes it
        // lost.
        variants.append({.report = "KNIHA", .poradi = 1, .ureport = "chybi", .upopis = "Ztracená", .uhlavni = true});
        startFolder.write("mesice.yaml", pagePerMonth);
    }

    test::User& print(const QString& layout = "kniha")
    {
        // The layout is captured by value: the argument may be a temporary that is gone once
        // print() has returned, while the dialog is still open.
        return user.start([this, layout] { tiskw(books, layout, months()); });
    }

    // Reads the printer remembered in tiskw.cfg. The name stays empty when none has been stored
    // there.
    QString lastPrinter()
    {
        QString name;
        formats::restoreVariables(startFolder / "tiskw.cfg", {{"cftwt", name}});
        return name;
    }

    // A reference, not a copy, so it shows what has been printed up to the moment it is read.
    const std::vector<test::Paper::Printout>& printouts = user.paper.printouts;
};

TEST_F(Printing, PrintsTheChosenVariantPagesAndCopiesAndRemembersThePrinter)
{
    addVariants();
    print();
    EXPECT_THAT(user.entries("Sestava"), ElementsAre("Základní sestava", "Po měsících"));
    EXPECT_EQ(user.value("Sestava"), "Po měsících");
    // Two copies of pages 3 to 4 come out as 3, 4, 3, 4: the whole range is repeated, not each
    // page.
    user.choose("Tisk na tiskárnu", "B").fill("Kopie", "2").fill("Stránky od - do", "3").enter("4").click("Tisk");
    // The dialog stays open after a print. Only the start of the range is typed anew, and page 5
    // alone is expected although the run before ended at 4.
    user.fill("Kopie", "1").fill("Stránky od - do", "5").click("Tisk").click("Konec").finish();
    // The exclamation mark prints at once, without the dialog, and so on the printer remembered
    // from before.
    print("!kniha").finish();

    ASSERT_EQ(printouts.size(), 3u);
    EXPECT_THAT(printouts[0].pages, ElementsAre(3, 4, 3, 4));
    EXPECT_THAT(printouts[1].pages, ElementsAre(5));
    EXPECT_THAT(printouts[2].pages, ElementsAre(1)) << "the standard layout, as the first main variant is missing";
    for (const auto& printout : printouts)
        EXPECT_EQ(printout.printer, "B");
    EXPECT_EQ(lastPrinter(), "B");
    // Printers are listed with a space before their name, hence the trimming.
    EXPECT_EQ(print().value("Tisk na tiskárnu").trimmed(), "B");
}

TEST_F(Printing, PutsTheCompanyAndTheUserOnThePage)
{
    // The number has six digits and is expected on the page filled up with zeros to eight, as
    // 00123456.
    configure([](Dod& dod) { dod.dico = 123456; });
    station.zqtext = "Patička";
    const QString text = print().printed();
    for (const char* part :
         {"Zkušební s.r.o. | IČO: 00123456 | 2012/01 - 2012/12", "7 800,00", "Patička | 15.03.2012 10:00, Správce"})
        EXPECT_TRUE(text.contains(part)) << part << " in\n" << text;
}

TEST_F(Printing, FollowsTheStationsPresets)
{
    // In small letters on purpose: the preset has to find printer B all the same.
    station.zvol_tiskarnu = "b";
    station.pocet_kopii = 3;
    station.tiskw_tisk = true;
    // Without this right the list ends with the printers and offers no export to a file.
    station.rights.pr_pdf = false;
    EXPECT_THAT(print().entries("Tisk na tiskárnu"), ElementsAre(" A", " B"));
    EXPECT_FALSE(user.has("Sestava"));
    user.press(Qt::Key_Return);
    EXPECT_EQ(printouts.at(0).printer, "B");
    EXPECT_THAT(printouts.at(0).pages, ElementsAre(1, 1, 1));
    // A printer that came from the station's preset is not remembered as the user's last choice.
    EXPECT_EQ(lastPrinter(), "");
}

TEST_F(Printing, MailsAnExportOnlyWhenItWasWritten)
{
    const test::StandIn mailer("xdg-email");
    EXPECT_THAT(print().entries("Tisk na tiskárnu"), ElementsAre(" A", " B", " Export do souboru"));
    user.choose("Tisk na tiskárnu", "Export do souboru");
    // The message box has to be open when this is called, so each picture is taken before ok()
    // answers the box.
    const auto picture = [&] { return qobject_cast<QMessageBox*>(&user.window())->iconPixmap().toImage(); };
    // No file can be created under /proc, so this export fails even for a user with all rights.
    user.click("Tisk").pick("/proc/kniha.pdf");
    const QImage failed = picture();
    user.ok("Cílový soubor není přístupný. Export nebyl proveden.");
    // Leaves the picker without a file. Neither this nor the failure before it may lead to a mail.
    user.click("Tisk").pick("");
    EXPECT_THAT(mailer.calls(), IsEmpty());

    const QString file = startFolder / "kniha.pdf";
    user.click("Tisk").pick(file).click("Odeslat").click("Konec").finish();
    ASSERT_EQ(mailer.calls().size(), 1u);
    const test::StandIn::Mail sent = mailer.calls()[0].mail();
    EXPECT_THAT(sent.subject, ElementsAre("kniha.pdf"));
    EXPECT_THAT(sent.body, ElementsAre("V příloze je připojený soubor: kniha.pdf"));
    EXPECT_THAT(sent.attach, ElementsAre(file));
    EXPECT_TRUE(test::runProgram("pdftotext", {file, "-"}).contains("Zkušební"));

    // A failed export warns; it does not stop.
    user.start([&] { warn(books, "Pozor"); });
    EXPECT_EQ(failed, picture());
    user.ok("Pozor").finish();
}

// What is recorded as sent after a print may be recorded only when the report went to a printer or into a file.
TEST_F(Printing, TellsWhetherTheReportWentOutForEveryWayOutOfTheDialog)
{
    const test::StandIn mailer("xdg-email");
    // Empty until tiskw has returned. An empty optional equals neither true nor false, so a
    // command that never came to its end fails both kinds of check below.
    std::optional<bool> went;
    const auto open = [&](const QString& layout) -> test::User& {
        // Forgets the result of the print before, which could otherwise pass for that of this one.
        went.reset();
        return user.start([&, layout] { went = tiskw(books, layout, months()); });
    };
    open("kniha").click("Konec").finish();
    EXPECT_EQ(went, false) << "left at once";
    open("kniha").click("Náhled").press(Qt::Key_Escape).click("Konec").finish();
    EXPECT_EQ(went, false) << "only previewed";
    open("kniha").choose("Tisk na tiskárnu", "Export do souboru").click("Tisk").pick("");
    user.click("Tisk").pick("/proc/kniha.pdf").ok("Cílový soubor není přístupný. Export nebyl proveden.");
    user.click("Konec").finish();
    EXPECT_EQ(went, false) << "export abandoned or failed";
    open("kniha").choose("Tisk na tiskárnu", "Export do souboru").click("Tisk").pick(startFolder / "kniha.pdf");
    user.click("Odeslat").click("Konec").finish();
    EXPECT_EQ(went, true) << "exported";
    open("kniha").click("Náhled").press(Qt::Key_Escape).click("Tisk").click("Konec").finish();
    EXPECT_EQ(went, true) << "printed after a preview";
    open("!kniha").finish();
    EXPECT_EQ(went, true) << "printed at once";
    startFolder.write("KNIHA.yaml", "title: Kniha\ncolumns: [{field: nic}]\n");
    open("!kniha").ok("KNIHA.yaml, řádek 2").finish();
    EXPECT_EQ(went, false) << "a print at once that failed";
    user.paper.installed.clear();
    open("kniha").readNotice().finish();
    EXPECT_EQ(went, false) << "no printer";
    EXPECT_THAT(user.takeNotices(), testing::Contains("Není nainstalována žádná tiskárna"));
}

TEST_F(Printing, ExportsInTheFileTypeChosenInThePicker)
{
    print().choose("Tisk na tiskárnu", "Export do souboru").click("Tisk").act([&] {
        // The name that Qt's own file dialog gives to its list of file types; a dialog of the
        // desktop would have no such child.
        auto* types = user.window().findChild<QComboBox*>("fileTypeCombo");
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(types, &down);
    });
    // The name has no ending, so the .htm of the file comes from the type chosen. The first Konec
    // leaves the form that offers to mail the file, the second the print dialog.
    user.pick("EXPORT").click("Konec").click("Konec").finish();
    EXPECT_TRUE(test::readFile(startFolder / "EXPORT.htm").contains("<table"));
}

TEST_F(Printing, WithoutPrintersOpensNoDialogEvenForAnExport)
{
    user.paper.installed.clear();
    for (const bool mayExport : {true, false}) {
        station.rights.pr_pdf = mayExport;
        print().readNotice().finish();
        // Exactly one notice is expected in each round, so taking the notices also has to clear
        // them.
        EXPECT_THAT(user.takeNotices(), ElementsAre("Není nainstalována žádná tiskárna")) << mayExport;
    }
    EXPECT_THAT(printouts, IsEmpty());
}

TEST_F(Printing, WithoutPrintersHoldsTheNoticeUntilItIsRead)
{
    user.paper.installed.clear();
    // Looks for the notice among the top-level windows, as it is a bare label and not part of a
    // form. One that is hidden but still exists does not count.
    const auto shown = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* label = qobject_cast<QLabel*>(window);
                label && label->isVisible() && label->text() == "Není nainstalována žádná tiskárna")
                return true;
        return false;
    };
    for (const char* layout : {"kniha", "!kniha"}) {
        print(layout);
        EXPECT_TRUE(shown()) << layout;
        user.readNotice().finish();
        EXPECT_FALSE(shown()) << "gone once the work goes on: " << layout;
    }
    // Untouched, it holds for its time and then goes by itself.
    ui::Desktop desktop;
    QElapsedTimer clock;
    clock.start();
    desktop.hold("Není nainstalována žádná tiskárna", 200);
    // hold() returns only when its time is over, here 200 milliseconds.
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_FALSE(shown());
}

TEST_F(Printing, ReportsAFailedImmediatePrintAndGoesOn)
{
    int printsTried = 0;
    const auto command = [&] {
        tiskw(books, "!kniha", months());
        // Reached only if tiskw returns in the ordinary way. An exception would skip it, so a
        // count of 2 shows that both failed prints let the caller go on.
        ++printsTried;
    };
    startFolder.write("KNIHA.yaml", "title: Kniha\ncolumns: [{field: nic}]\n");
    user.start(command).ok("KNIHA.yaml, řádek 2").finish();
    user.paper.installed.clear();
    user.start(command).readNotice().finish();
    EXPECT_THAT(user.takeNotices(), testing::Contains("Není nainstalována žádná tiskárna"));
    EXPECT_EQ(printsTried, 2);
}

TEST_F(Printing, PreviewPagesAndZoomsThroughTheWholeReport)
{
    addVariants();
    // The range is for printing only: the preview starts at page 1, two steps down lead to page 3,
    // and the last page is 12, not 4.
    print().fill("Stránky od - do", "3").enter("4").click("Náhled");
    EXPECT_EQ(user.title(), "Náhled tiskové sestavy - mesice");
    EXPECT_EQ(user.press(Qt::Key_PageDown, 2).value("Strana"), "3");
    // A further step down on the last page stays there.
    EXPECT_EQ(user.press(Qt::CTRL | Qt::Key_End).press(Qt::Key_PageDown).value("Strana"), "12");
    EXPECT_EQ(user.click("Zvětšit").value("Měřítko"), "125 %");
    // "+" as an English keyboard types it.
    EXPECT_EQ(user.press(Qt::SHIFT | Qt::Key_Plus).value("Měřítko"), "150 %");
    // Fitting the whole page into the window must not lose the place in the report.
    EXPECT_EQ(user.fill("Strana", "7").choose("Měřítko", "Celá stránka").value("Strana"), "7");
    user.shot("whole page").press(Qt::Key_Escape).click("Konec").finish();
    EXPECT_THAT(printouts, IsEmpty());
}

TEST_F(Printing, DesignerShowsFaultsByLineAndSavesTheVariant)
{
    const char* const edit = "Editace vybrané uživatelské sestavy.";
    // Replaces the whole text in the editor, then waits. The pause and the empty step after it
    // give the designer time to check the new text before the caller looks for a fault.
    const auto retype = [&](const QByteArray& text) {
        user.act([&] { user.window().findChild<QPlainTextEdit*>()->setPlainText(text); });
        QThread::msleep(400);
        user.act([] {});
    };
    addVariants();
    // The standard report is not a variant of the user's, so it cannot be edited.
    EXPECT_FALSE(print().choose("Sestava", "Základní sestava").isEnabled(edit));
    user.choose("Sestava", "Po měsících").click(edit);

    // replace() changes the array it is called on, so it works on a copy. Each text starts from
    // the original, and the second therefore no longer has the unknown field.
    retype(QByteArray(pagePerMonth).replace("castka", "omyl"));
    EXPECT_TRUE(user.shot("fault").sees("Řádek 3"));
    retype(QByteArray(pagePerMonth).replace("Kniha po měsících", "Můj přehled"));
    EXPECT_FALSE(user.sees("Řádek 3"));
    // Cancelling the question returns to the designer with the file untouched; the yes that
    // follows saves, and the next print has the new title.
    user.click("Konec").cancel("Uložit změny");
    EXPECT_EQ(test::readFile(startFolder / "mesice.yaml"), pagePerMonth);
    EXPECT_TRUE(user.click("Konec").yes("Uložit změny").printed().contains("Můj přehled"));
}

TEST_F(Printing, SendsATextSlipRawAndReturnsToTheDefaultPrinter)
{
    station.cftko = "L";
    station.currentPrinter = "B";
    printText(books, "Příjem 5 Kč\r\n", "b", PageLength::Shortened);
    // Goes to A although currentPrinter is B, and so does the report after it: a slip sent to a
    // named printer must not change where later prints go.
    printText(books, "x", "VÝCHOZÍ");
    print("!kniha").finish();

    ASSERT_EQ(printouts.size(), 3u);
    // fromHex() skips the spaces, which only set the text apart. Only the slip with the shortened
    // page has bytes around its text and form feed; the next one is sent bare.
    EXPECT_EQ(printouts[0].raw, QByteArray::fromHex("1b4318 50fda16a656d2035204b9f0d0a 0c 1b4348"));
    EXPECT_EQ(printouts[1].raw, "x\f");
    EXPECT_EQ(printouts[0].printer + printouts[1].printer + printouts[2].printer, "BAA");
}

TEST_F(Printing, ReportsATextSlipThatTheQueueRefuses)
{
    const test::StandIn queue("lp", 1);
    station.printers.reset();
    user.start([&] { printText(books, "x", "VÝCHOZÍ"); }).ok("").finish();
    EXPECT_EQ(queue.calls().at(0).input, "x\f");
}

TEST_F(Printing, MailFormIsSkippedOnceTheUserHasSavedThat)
{
    const test::StandIn mailer("xdg-email");
    const auto mail = [&] { fm_mail(books, {.to = "a@b.cz", .subject = "Upomínka"}); };
    // Saving the setting and leaving by Konec sends nothing. Only the next call, which finds the
    // setting, mails without showing the form.
    user.start(mail).tick("Toto okno dále nezobrazovat").click("Uložit nastavení").ok("MAIL.CFG").click("Konec");
    EXPECT_EQ(test::readFile(startFolder / "MAIL.CFG"), "MAIL=MAPI\r\nZOBRAZOVAT=OFF\r\n");
    EXPECT_THAT(mailer.calls(), IsEmpty());
    user.start(mail).finish();
    EXPECT_EQ(mailer.calls().size(), 1u);

    const test::StandIn broken("xdg-email", 3);
    user.start(mail).ok("Poštovní program").finish();
}

TEST_F(Printing, MailFormOpensOnItsSendButton)
{
    const test::StandIn mailer("xdg-email");
    user.start([&] { fm_mail(books, {.to = "a@b.cz", .subject = "Upomínka"}); });
    // Return must send at once, without the user first moving to the button.
    EXPECT_TRUE(user.isAt("Odeslat"));
    user.press(Qt::Key_Return).finish();
    EXPECT_EQ(mailer.calls().size(), 1u);
}

TEST_F(Printing, SpreadsheetLeavesMemosOutAndNamesAFileThatCannotBeWritten)
{
    // The second field is a memo, which the export names as an unknown type and leaves out, so its
    // text is missing between the two values read back.
    const Dataset rows({Field::of<QString>("text"), {"POZN", FieldType::Memo}, Field::of<bool>("ano")},
                       {{"Žluť", "dlouhá", true}});
    const QString file = startFolder / "v.xls";
    user.start([&] { EXPECT_TRUE(copytoxls(books, rows)); }).ok("Neznamý typ M").pick(file).finish();
    // Row 1 is the second row, as xlrd counts from 0; the values of the first record are there,
    // below the heads.
    EXPECT_EQ(test::runPython(
                  "import sys, xlrd; print(*xlrd.open_workbook(sys.argv[1]).sheet_by_index(0).row_values(1))", {file})
                  .trimmed(),
              "Žluť PRAVDA");
    user.start([&] { EXPECT_FALSE(copytoxls(books, months(), "nikde/v.xls")); }).ok("nikde/v.xls").finish();
    // The file is there from the first export, so each pick asks about overwriting. Cancel leads
    // back to the picker, while no gives up and returns an empty name.
    user.start([&] { EXPECT_EQ(ulozxls(books), ""); }).pick(file).cancel("Přepsat").pick(file).no("Přepsat").finish();
}

TEST_F(Printing, FolderFormMakesAFolderInsideTheChosenOneOnly)
{
    const char* const create = "Vytvoř novou složku (MD)";
    user.start([&] { EXPECT_EQ(md(books, "PRAC"), startFolder / "PRAC/NOVA"); });
    // This would lie beside PRAC and not inside it, so it is refused. The form stays open for
    // another name.
    user.fill("> vytvoř složku", "../VEN").click(create).ok("Adresář nemohl být vytvořen !");
    user.fill("> vytvoř složku", "NOVA").click(create).click("O K").finish();
    EXPECT_TRUE(QDir(startFolder / "PRAC/NOVA").exists());
}

} // namespace
} // namespace obrix::ui
