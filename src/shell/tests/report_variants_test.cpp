/*
 * Checks the firm's own variants of printed reports, from the rules up to the screen. Plain tests
 * cover the cleaning of layout names and the descriptions of the standard reports. The tests on
 * ReportVariants then edit its rows in memory and call save(), comparing what the UREPORTY table
 * holds afterwards. The last tests do the same work through the FMREPORTY form and go on to the
 * print dialog, which offers the saved variants and refuses a broken layout.
 */
#include "framework/data/books.h"
#include "framework/report/layout_files.h"
#include "framework/ui/print/print_job.h"
#include "framework/ui/printing.h"
#include "shell/forms/report_variants.h"
#include "shell/rules/report_variants.h"
#include "shell/tests/open_forms.h"
#include "support/books/company.h"
#include "support/ui/grid_user.h"

#include <QFileInfo>

namespace obrix::shell {
namespace {

using testing::ElementsAre;

// Looks a report up by name, because its index depends on how many reports and variants come
// before it. A missing report marks the test as failed and yields 0, so the caller goes on with
// the first row; a function that returns a value cannot use the ASSERT macros to stop.
std::size_t rowOf(const ReportVariants& variants, const QString& report)
{
    for (std::size_t at = 0; at < variants.rows.size(); ++at)
        if (variants.rows[at].standard.report == report)
            return at;
    ADD_FAILURE() << "no report " << report.toStdString();
    return 0;
}
class ReportVariantsTest : public testing::Test, public test::Company {
protected:
    // Gives each stored row as one line: report, position, layout name, description, main mark.
    // The order is fixed by report and position so that lists can be compared. An empty
    // description leaves two spaces, as in "R0MENY 0 M  0".
    QStringList stored()
    {
        QStringList rows;
        for (const Ureporty& row :
             zq.use<Ureporty>("UREPORTY").all().orderBy(Ureporty::Report, Ureporty::Poradi).rows())
            rows << QString("%1 %2 %3 %4 %5")
                        .arg(row.report)
                        .arg(row.poradi)
                        .arg(row.ureport, row.upopis)
                        .arg(row.uhlavni);
        return rows;
    }
};

TEST(LayoutNames, LoseAccentsAndForbiddenCharacters)
{
    // Small letters become capitals, and the space and the dot are dropped. The changed flag lets
    // a caller tell the user that his name was altered.
    EXPECT_EQ(cleanLayoutName("ab c.1").name, "ABC1");
    EXPECT_TRUE(cleanLayoutName("ab c.1").changed);
    EXPECT_EQ(cleanLayoutName("Účtování").name, "UCTOVANI");
    EXPECT_FALSE(cleanLayoutName("KURZY2").changed);
}

TEST(StandardReports, TellWhatTheirLayoutIs)
{
    const std::vector<StandardReport> reports = standardReports();
    const auto info = [&](const QString& name) {
        const auto found = std::ranges::find(reports, name, &StandardReport::report);
        // A report that is not there gives an empty list, so the comparison fails with a readable
        // message instead of reading past the end.
        return found == reports.end() ? QStringList() : found->info.split('\n');
    };
    EXPECT_THAT(info("R0VYSVED"), ElementsAre("Vestavěná sestava r0vysved.yaml", "Název: Vysvědčení",
                                              "Podnadpis: Období {qqobd}", "Stránka: A4 landscape"));
    EXPECT_THAT(info("R1FAKTA"), ElementsAre("Vestavěná sestava r1fakta.yaml", "Vychází ze: R1FAKTW"));
}

TEST(StandardReports, EveryOneIsDescribedInTheList)
{
    const std::vector<StandardReport> reports = standardReports();
    // Each row shows one step of the search for a description: title, then subtitle, then the
    // layout it extends, and the file's name when nothing else is left.
    const std::pair<const char*, const char*> described[] = {
        {"R0VYSVED", "Vysvědčení"},                // its title
        {"R0FAKTW", "Sborník faktur"},             // a title less what printing fills in
        {"R0FAKTAW", "Sborník faktur"},            // the title of the layout it extends
        {"R1POKLW", "Podle období"},               // a subtitle, where the title is all filled in
        {"INVENTURA2", "Vychází ze: INVENTURA1"},  // what it extends, which says nothing itself
        {"DD_PL", "Vestavěná sestava dd_pl.yaml"}, // neither title nor subtitle
        {"CASH_RECEIPT_HEAD", "Vestavěná sestava cash_receipt_head.yaml"},
    };
    for (const auto& [report, popis] : described) {
        const auto found = std::ranges::find(reports, QString(report), &StandardReport::report);
        ASSERT_NE(found, reports.end()) << report;
        EXPECT_EQ(found->popis, popis) << report;
    }
    // The table above covers chosen examples; this check makes sure that no standard report at all
    // is left without a description.
    EXPECT_TRUE(std::ranges::none_of(reports, [](const StandardReport& r) { return r.popis.isEmpty(); }));
}

TEST_F(ReportVariantsTest, AVariantIsCopiedMarkedMainAndOfferedByThePrintDialog)
{
    // Finds a layout by name in the station's search folders. The copy uses it to learn whether a
    // name is already taken.
    const auto layoutNamed = [&](const QString& name) { return report::findLayout(name, zq.station.searchFolders()); };
    ReportVariants variants(zq, standardReports());
    const std::size_t row = rowOf(variants, "R0MENY");
    EXPECT_FALSE(variants.rows[row].standard.popis.isEmpty());
    // The row has no user layout name yet, so there is nothing to call the copy.
    EXPECT_THROW(variants.copyStandard(row, layoutNamed), Refusal);
    variants.rows[row].ureport = cleanLayoutName("ab c.1").name;
    EXPECT_EQ(variants.copyStandard(row, layoutNamed), "Byla vytvořena sestava " + startFolder / "ABC1.yaml");
    try {
        variants.copyStandard(row, layoutNamed);
        ADD_FAILURE() << "copied twice";
    } catch (const Refusal& refused) {
        EXPECT_EQ(refused.text(), "Soubor již existuje.");
    }
    // Named as another layout, the copy would be printed in its place.
    for (const char* taken : {"R1FAKTW", "r0stredw"}) {
        // The second name is in small letters, so a taken name is recognised whatever its case. A
        // refusal must also leave no file behind.
        variants.rows[row].ureport = taken;
        EXPECT_EQ(test::refusalOf([&] { variants.copyStandard(row, layoutNamed); }), "Soubor již existuje.") << taken;
        EXPECT_FALSE(QFileInfo::exists(startFolder / (QString(taken) + ".yaml"))) << taken;
    }
    // Named as its own layout, the copy is the firm's own form of the report; once there, it is not copied over.
    variants.rows[row].ureport = "R0MENY";
    EXPECT_EQ(variants.copyStandard(row, layoutNamed), "Byla vytvořena sestava " + startFolder / "R0MENY.yaml");
    EXPECT_EQ(test::refusalOf([&] { variants.copyStandard(row, layoutNamed); }), "Soubor již existuje.");
    // Left in place, this copy would stand for the report itself in the print job below.
    QFile::remove(startFolder / "R0MENY.yaml");
    variants.rows[row].ureport = "ABC1";
    variants.rows[row].upopis = "Kurzy";
    // The new position belongs to the same report and its index is returned. It is marked main,
    // loses the mark to the first row and is then marked for deletion, so none of it may reach the
    // table.
    const std::size_t second = variants.addPosition(row);
    variants.setMain(second);
    variants.setMain(row);
    variants.toggleDelete(second);
    variants.save();
    // Standard reports without a user layout name are not stored, so one row is left of the whole
    // list.
    EXPECT_THAT(stored(), ElementsAre("R0MENY 0 ABC1 Kurzy 1"));

    const ui::PrintJob job(books, {{.layout = "r0meny"}});
    std::vector<QString> offered;
    for (const auto& variant : job.variants())
        offered.push_back(variant.caption);
    // The built-in layout comes first under a fixed caption, then the variants by their
    // descriptions. The stored name is R0MENY and the job asks for r0meny, so the case does not
    // matter.
    EXPECT_THAT(offered, ElementsAre("Základní sestava", "Kurzy"));
    EXPECT_EQ(job.mainLayout(), "ABC1");
}

TEST_F(ReportVariantsTest, SavingNumbersTheKeptPositionsAndDropsTheRest)
{
    ReportVariants variants(zq, {{1, "R0MENY", "Kurzy"}, {2, "R0STREDW", "Střediska"}});
    for (const char* name : {"A", "B", "C"}) {
        // New positions go behind the existing ones of their report, so A, B and C land at indexes
        // 2, 3 and 4.
        const std::size_t added = variants.addPosition(1);
        variants.rows[added].ureport = name;
    }
    variants.rows[0].ureport = "M";
    variants.toggleDelete(2);
    variants.save();
    // A was at index 2 and is dropped. B and C move up to positions 1 and 2, because the unnamed
    // standard row of R0STREDW keeps position 0 although it is not stored itself.
    EXPECT_THAT(stored(), ElementsAre("R0MENY 0 M  0", "R0STREDW 1 B  0", "R0STREDW 2 C  0"));

    ReportVariants again(zq, {{1, "R0MENY", "Kurzy"}, {2, "R0STREDW", "Střediska"}});
    // The four rows are M, the standard row of R0STREDW put back without a name, and then B and C.
    ASSERT_EQ(again.rows.size(), 4);
    EXPECT_EQ(again.rows[2].ureport, "B");
    // Marks everything but M. Saving must also remove rows stored earlier, not just leave out new
    // ones.
    for (std::size_t at = 1; at < again.rows.size(); ++at)
        again.toggleDelete(at);
    again.save();
    EXPECT_THAT(stored(), ElementsAre("R0MENY 0 M  0"));
}

TEST_F(ReportVariantsTest, AVariantOfALayoutWithALongNameIsKeptUnderThatName)
{
    const std::vector<StandardReport> reports = standardReports();
    ReportVariants variants(zq, reports);
    const std::size_t row = rowOf(variants, "CASH_RECEIPT_PAGE_FOOT");
    variants.rows[row].ureport = "PATA";
    variants.save();
    // A fresh object reads the table, so this shows that the full name was stored: a shortened one
    // would not match its report again.
    EXPECT_EQ(ReportVariants(zq, reports).rows[row].ureport, "PATA");

    // A table made before names were that long cannot hold the name, and says so instead of keeping it cut.
    station.store.drop(station.startFolder, "UREPORTY");
    Fields narrow = Ureporty::structure().fields();
    // The name has 22 characters and the field now takes 20. Cut to fit, it would read
    // CASH_RECEIPT_PAGE_FO, which is no report in the list.
    narrow[0].width = 20;
    station.store.create(station.startFolder, "UREPORTY", narrow);
    // The variant is still in memory, so the same save can be tried again on the narrower table.
    // The refusal leaves that table empty.
    EXPECT_EQ(test::refusalOf([&] { variants.save(); }),
              "Název sestavy CASH_RECEIPT_PAGE_FOOT je delší, než pojme tabulka UREPORTY.");
    EXPECT_THAT(stored(), ElementsAre());
}

class ReportVariantsForm : public test::FormTest {
protected:
    OpenForms forms{user, books, {}};
};

TEST_F(ReportVariantsForm, AVariantIsNamedCopiedMarkedAndSaved)
{
    test::GridUser grid(user);
    forms.open("FMREPORTY", "Uživatelské sestavy");
    // The row is found by the report's name, since its place depends on the other reports. A
    // missing one gives -1, which the check below catches before any cell is used.
    const int row = int(grid.column("Sestava").indexOf("R0MENY"));
    ASSERT_GE(row, 0);
    grid.click(row, "Popis uživatele");
    EXPECT_THAT(user.value("Informace systému:").split('\n'),
                ElementsAre("Vestavěná sestava r0meny.yaml", "Název: Číselník měn"));
    // Both warn: the name is empty, and then there is no layout of the name.
    for (const QString name : {"", "XYZ"}) {
        grid.fill(row, "Uživ.sestava", name);
        user.click("Oprava sestavy")
            .ok(name.isEmpty() ? "Jméno uživatelské sestavy je prázdné !" : "nebyl nalezen na zadané cestě !");
        EXPECT_EQ(interaction.icons.back(), Interaction::Icon::Warning) << name.toStdString();
    }
    // The name is cleaned as soon as it is entered, with a notice, so the copy below is made as
    // ABC1.yaml.
    grid.fill(row, "Uživ.sestava", "ab c.1");
    user.ok("Nepovolené znaky byly odstraněny !");
    EXPECT_EQ(grid.cell(row, "Uživ.sestava"), "ABC1");
    user.click("Uložit standardní sestavu jako...").ok("Byla vytvořena sestava " + startFolder / "ABC1.yaml");
    user.click("Uložit standardní sestavu jako...").ok("Soubor již existuje.");
    grid.fill(row, "Popis uživatele", "Kurzy");
    grid.click(row, "Hl.");
    user.press(Qt::Key_Space);
    // The added row becomes the current one, so the delete button marks it and not the row above
    // that was just filled in.
    user.click("Další sestava").click("Smazat / zrušit smazání");
    EXPECT_EQ(grid.cell(row + 1, "Smazat"), "SMAZAT");
    user.click("Uložení změn").finish();
    QStringList rows;
    for (const Ureporty& saved : zq.use<Ureporty>("UREPORTY").rows())
        rows << QString("%1 %2 %3 %4 %5")
                    .arg(saved.report)
                    .arg(saved.poradi)
                    .arg(saved.ureport, saved.upopis)
                    .arg(saved.uhlavni);
    EXPECT_THAT(rows, ElementsAre("R0MENY 0 ABC1 Kurzy 1"));
}

TEST_F(ReportVariantsForm, AVariantThatDoesNotParseIsShownByLineAndRefusedInPrint)
{
    ReportVariants variants(zq, standardReports());
    const std::size_t row = rowOf(variants, "R0MENY");
    variants.rows[row].ureport = "ABC1";
    variants.rows[row].upopis = "Kurzy";
    variants.setMain(row);
    variants.save();
    startFolder.write("ABC1.yaml", "title: Kurzy\ncolumns: [{field: mena, head: Měna\n");

    test::GridUser grid(user);
    forms.open("FMREPORTY", "Uživatelské sestavy");
    grid.click(int(grid.column("Sestava").indexOf("R0MENY")), "Popis uživatele");
    user.click("Oprava sestavy");
    EXPECT_TRUE(user.shot("fault").sees("Řádek 3: chybný zápis YAML"));
    user.click("Konec").press(Qt::Key_Escape).finish();

    user.start([&] { ui::tiskw(books, "r0meny", Dataset::of(books.meny.all().rows())); });
    // The variant is marked main, so the dialog has it chosen from the start and the user would
    // print with it without choosing.
    EXPECT_EQ(user.value("Sestava"), "Kurzy");
    // Printing stops with a message that names the file and the same line as the form did. The
    // dialog stays open and is closed by its own button.
    user.click("Tisk").ok("ABC1.yaml, řádek 3: chybný zápis YAML");
    user.click("Konec").finish();
}

} // namespace
} // namespace obrix::shell
