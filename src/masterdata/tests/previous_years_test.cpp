/*
 * Follows the list of previous years, kept as one text in the company record, from its layout and
 * folder paths to the form that edits it, and checks how a year's folder is recognised as
 * belonging to the same firm. The form tests read the stored text back through previousYears, so
 * they depend on the layout checked first.
 */
#include "masterdata/forms/previous_years.h"
#include "masterdata/rules/previous_years.h"
#include "support/books/company.h"
#include "support/core/printers.h"
#include "support/ui/grid_user.h"

namespace obrix::masterdata {
namespace {

using testing::ElementsAre;

TEST(PreviousYearsMemo, KeepsTheYearsUpToTheFiscalOneInOrder)
{
    // Years after 2012, the year 1994 and the empty entry are dropped. The rest is sorted by year,
    // and the two entries for 2009 keep the order they came in.
    const QString memo =
        previousYearsMemo({{2012, "B"}, {2013, "x"}, {2009, "A2"}, {1994, "x"}, {}, {2009, "A1"}}, 2012);
    // One record has 45 characters: four for the year, 40 for the folder padded with blanks, and a
    // carriage return.
    EXPECT_EQ(memo.left(45), "2009A2" + QString(38, ' ') + '\r');
    // The appended 2010 is shorter than a full record and is not read as a year.
    EXPECT_THAT(previousYears(memo + "2010C\r"),
                ElementsAre(PreviousYear{2009, "A2"}, PreviousYear{2009, "A1"}, PreviousYear{2012, "B"}));
}

TEST(PreviousYearFolder, KeepsAFolderOfTheStartFolderRelativeSoThatEveryStationFindsIt)
{
    EXPECT_EQ(previousYearFolder("/srv/ucto", "/srv/ucto/Účto 2011/"), "Účto 2011");
    EXPECT_EQ(previousYearFolder("/srv/ucto", "/mnt/archiv/2009"), "/mnt/archiv/2009");
    // The absolute path has 48 characters and would not fit into the 40 of a record; the relative
    // one has 38.
    EXPECT_EQ(previousYearFolder("/srv/ucto/firma/program/data", "/srv/ucto/firma/archiv/roky/" + QString(20, 'x')),
              "../../archiv/roky/" + QString(20, 'x'));
}

struct SameFirm : testing::Test, test::Company {};

TEST_F(SameFirm, IsToldByTheNumberWhereBothHaveOneAndTheNameDiffers)
{
    Books other(zq, addFolder("2011"));
    // A number of 0 means that none is stated, and a differing name alone then refuses nothing.
    const struct {
        qint64 ours, theirs;
        const char* theirName;
        bool refused;
    } cases[] = {
        {12345678, 87654321, "Jiná firma a.s.", true},
        {12345678, 12345678, "Jiná firma a.s.", false},
        {0, 87654321, "Jiná firma a.s.", false},
        {12345678, 0, "Jiná firma a.s.", false},
        // The firm mended or changed its number, and kept its name.
        {12345678, 87654321, " zkušební S.R.O. ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ours << " " << c.theirs << " " << c.theirName);
        configure([&](Dod& company) { company.dico = c.ours; });
        other.dod.edit([&](Dod& year) {
            year.dico = c.theirs;
            year.dna1 = c.theirName;
        });
        if (c.refused)
            EXPECT_EQ(test::refusalOf([&] { requireSameFirm(books, other); }),
                      "Složka " + other.folder + " obsahuje data jiné firmy (IČO 87654321).");
        else
            EXPECT_NO_THROW(requireSameFirm(books, other));
    }
}

using PreviousYearsForm = test::FormTest;

TEST_F(PreviousYearsForm, StoresALongFolderRelativelyOrRefusesIt)
{
    // The near folder has 32 characters and fits into 40 when stored relatively; the far one has
    // 65 and does not.
    const QString near = "ROK_2011_S_DLOUHYM_NAZVEM_SLOZKY", far = near + '/' + near;
    QDir(startFolder.path()).mkpath(far);
    user.start([&] { mrcesty(books); });
    test::GridUser grid(user);
    grid.fill(0, "ROK", "2011");
    grid.doubleClick(0, "CESTA");
    user.pick(startFolder / near);
    grid.doubleClick(0, "CESTA");
    user.pick(startFolder / far).ok("delší než 40 znaků").press(Qt::Key_Escape).finish();
    // The refused folder leaves the one picked before it in place.
    EXPECT_THAT(previousYears(books.dod.row().dcroky), ElementsAre(PreviousYear{2011, near}));
}

TEST_F(PreviousYearsForm, EnterAfterEachYearGoesOnToTheNextRow)
{
    user.start([&] { mrcesty(books); });
    test::GridUser grid(user);
    grid.click(0, "ROK");
    user.type("2011");
    // Four digits complete the year, yet the row must not change until Enter is pressed.
    EXPECT_EQ(grid.currentRow(), 0);
    user.type("\n2010\n");
    EXPECT_EQ(grid.currentRow(), 2);
    user.press(Qt::Key_Escape).finish();
    // Typed as 2011 and 2010, the years are stored in ascending order, and a year without a folder
    // is kept.
    EXPECT_THAT(previousYears(books.dod.row().dcroky), ElementsAre(PreviousYear{2010, ""}, PreviousYear{2011, ""}));
}

TEST_F(PreviousYearsForm, ClosedWithoutAChangeKeepsTheYearsAnotherStationStoredMeanwhile)
{
    const QString theirs = previousYearsMemo({{2011, "ROK2011"}}, 2012);
    user.start([&] { mrcesty(books); });
    test::Workstation(*this).books.dod.edit([&](Dod& dod) { dod.dcroky = theirs; });
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.dod.row().dcroky, theirs);

    // A change of the user's own is stored.
    user.start([&] { mrcesty(books); });
    test::GridUser grid(user);
    grid.fill(0, "ROK", "2010");
    // Escape stores a changed list. The row keeps its folder when its year is altered, hence 2010
    // with ROK2011.
    user.press(Qt::Key_Escape).finish();
    EXPECT_THAT(previousYears(books.dod.row().dcroky), ElementsAre(PreviousYear{2010, "ROK2011"}));
}

} // namespace
} // namespace obrix::masterdata
