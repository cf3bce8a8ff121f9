/*
 * Checks filters built from rows of column, operator and values, first as predicates, then as
 * saved favourites, and last through the form that edits them. Most results are written as the
 * codes of the four sample postings that pass, so "BC" means that B and C got through. buildFilter
 * turns rows into a predicate, FilterFavourites stores rows under a record number and builds the
 * predicate from them again, and filtr returns the filter with its name. A fixed condition such as
 * upTo200 can be laid over the built one at each of these levels.
 */
#include "framework/ui/filter_builder.h"
#include "framework/ui/filter_builder_form.h"
#include "support/books/company.h"
#include "support/ui/user.h"

namespace obrix::ui {
namespace {

using testing::ElementsAre;

struct Posting {
    Decimal amount;
    QString name;
    bool posted = false;
    QString code;
};

// A and C share the amount, B and C the name and the posted flag, so each wrong grouping of
// conditions gives a different string of codes.
const std::vector<Posting> postings{{150.00_d, "Beta", false, "A"},
                                    {500.00_d, "Novák", true, "B"},
                                    {150.00_d, "Novák", true, "C"},
                                    {50.00_d, "Gama", false, "D"}};

// The order matters: rows refer to a column by its index here, 0 for the amount, 1 for the name
// and 2 for the posted flag.
std::vector<FilterDefinition> columns()
{
    return {{.caption = "Částka", .source = RowField::of<Posting>(&Posting::amount)},
            {.caption = "Název partnera", .source = RowField::of<Posting>(&Posting::name)},
            {.caption = "Zaúčtováno", .source = RowField::of<Posting>(&Posting::posted)}};
}

// Codes are joined in the order of the postings, so the expected strings are always alphabetical.
QString passing(const RowPredicate& predicate)
{
    QString codes;
    for (const Posting& posting : postings)
        if (predicate.test(&posting))
            codes += posting.code;
    return codes;
}

// The first row of a filter has an empty join; later ones carry builderAnd or builderOr. Operators
// without operands, such as ANO and NE, leave both values empty.
BuilderRow row(QString join, int column, QString op, QString value1 = {}, QString value2 = {})
{
    return {.join = join, .column = column, .op = op, .value1 = value1, .value2 = value2};
}

RowPredicate upTo200()
{
    // Lets A, C and D through and stops B with its 500,00.
    return buildFilter(columns(), {row("", 0, "menší než", "200,01")});
}

TEST(FilterBuilder, FixedConditionHoldsOverTheWholeBuiltOne)
{
    const std::vector rows{row("", 1, "obsahuje", "nov"), row(builderOr, 2, "ANO")};
    EXPECT_EQ(passing(buildFilter(columns(), rows)), "BC");
    // The fixed condition must enclose the whole built one. Joined without brackets it would bind
    // to the first row only, and B would come in through the "or" because it is posted.
    EXPECT_EQ(passing(buildFilter(columns(), rows, upTo200())), "C");
}

TEST(FilterBuilder, AndBindsTighterThanOr)
{
    struct Case {
        std::vector<BuilderRow> rows;
        const char* passes;
    };
    const std::vector<Case> cases{
        // a or (b and c)
        {{row("", 1, "rovno", "gama"), row(builderOr, 2, "ANO"), row(builderAnd, 0, "větší než", "200")}, "BD"},
        // (a and b) or c
        {{row("", 0, "mezi", "100", "200"), row(builderAnd, 2, "NE"), row(builderOr, 1, "rovno", "GAMA")}, "AD"},
        {{row("", 0, "rovno", "150,00")}, "AC"},
        {{}, "ABCD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passing(buildFilter(columns(), c.rows)), c.passes) << readableFilter(columns(), c.rows).toStdString();
}

TEST(FilterBuilder, RefusesWhatIsNotOffered)
{
    // Returns an empty text when nothing was refused, so a missing refusal shows up as a failed
    // comparison.
    const auto refusal = [](const BuilderRow& wrong) {
        try {
            buildFilter(columns(), {wrong});
        } catch (const Refusal& refused) {
            return refused.text();
        }
        return QString();
    };
    // The operators depend on the type of the column: "větší než" is offered for amounts but not
    // for text.
    EXPECT_EQ(refusal(row("", 1, "větší než", "a")), "Neznámá podmínka - větší než");
    EXPECT_EQ(refusal(row("", 0, "rovno", "sto")), "Hodnota sto není číslo.");
    const std::vector memo{FilterDefinition{.caption = "Poznámka", .source = {.field = {.type = FieldType::Memo}}}};
    EXPECT_THROW(builderOperators(memo[0]), Refusal);
}

TEST(FilterBuilder, RefusesADateThatCannotBeRead)
{
    struct Dated {
        QDate date;
    };
    const std::vector dated{FilterDefinition{.caption = "Datum", .source = RowField::of<Dated>(&Dated::date)}};
    const Dated march{QDate(2012, 3, 15)};
    EXPECT_TRUE(buildFilter(dated, {row("", 0, "větší než", "1.3.2012")}).test(&march));
    // The day comes first. Read with the month first, 1.4.2012 would be 4 January and the March
    // row would pass.
    EXPECT_FALSE(buildFilter(dated, {row("", 0, "větší než", "1.4.2012")}).test(&march));
    // Read as no date at all, it would let every dated row through.
    for (const QString typed : {"1.4.12", "32.1.2012", "zítra"}) {
        try {
            buildFilter(dated, {row("", 0, "větší než", typed)});
            ADD_FAILURE() << typed.toStdString();
        } catch (const Refusal& refused) {
            EXPECT_EQ(refused.text(), "Hodnota " + typed + " není datum.");
        }
    }
}

class FilterFavouritesTest : public testing::Test, public test::Company {
protected:
    FilterFavouritesTest()
    {
        // Fixed because the time of saving is written into the stored favourite and compared
        // there.
        clock.time = QDateTime(QDate(2012, 3, 15), QTime(10, 4, 5));
        if (!FilterFavourites::exist(station))
            FilterFavourites::create(station);
    }
    // Initialised before the constructor body runs, so the table may not exist yet at this point.
    FilterFavourites favourites{station, "POSTINGS", columns()};
};

TEST_F(FilterFavouritesTest, SavedRowsComeBackAndRunAgain)
{
    const std::vector rows{row("", 0, "mezi", "100,50", "600"), row(builderAnd, 1, "obsahuje", "nov"),
                           row(builderOr, 2, "NE")};
    const Filtr saved = favourites.saveAs(readableFilter(columns(), rows), rows);
    EXPECT_TRUE(saved.polozka.startsWith("** Oprava 15.03.2012 čas 10:04:05\r\n"));
    // The name made from the rows joins them with two spaces before each connecting word.
    EXPECT_EQ(saved.naz, "Částka mezi 100,50 600  a zároveň Název partnera obsahuje nov  nebo Zaúčtováno NE");
    const ReadBuilderRows read = favourites.rows(saved.recno);
    EXPECT_EQ(read.rows, rows);
    EXPECT_TRUE(read.warnings.isEmpty());
    // The first two rows pass B and C, the last one adds A and D. Under the fixed condition B
    // drops out again for its amount, although the saved rows accept it.
    EXPECT_EQ(passing(favourites.run(saved.recno)), "ABCD");
    EXPECT_EQ(passing(favourites.run(saved.recno, upTo200())), "ACD");
}

TEST_F(FilterFavouritesTest, AComputedColumnOfALongCaptionComesBackAsItWasSaved)
{
    // Such a column is written by its caption, cut to the width of an expression; these two differ only beyond it.
    std::vector<FilterDefinition> offered = columns();
    offered.push_back({.caption = "Kód partnera odběratele", .source = RowField::of<Posting>(&Posting::code)});
    offered.push_back({.caption = "Kód partnera odběratele, jméno", .source = RowField::of<Posting>(&Posting::name)});
    FilterFavourites longer{station, "POSTINGS", offered};
    // Column 4 is the name and column 3 the code. If the two were mixed up on reading, "novák"
    // would be compared with the code and only D would pass.
    const std::vector rows{row("", 4, "rovno", "novák"), row(builderOr, 3, "rovno", "D")};
    const Filtr saved = longer.saveAs("Dlouhé", rows);
    const ReadBuilderRows read = longer.rows(saved.recno);
    EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join(u'\n').toStdString();
    EXPECT_EQ(read.rows, rows);
    EXPECT_EQ(passing(longer.run(saved.recno)), "BCD");
}

TEST_F(FilterFavouritesTest, RunsTheRowsNotTheStoredExpression)
{
    const Filtr saved = favourites.saveAs("Velké", {row("", 0, "větší než", "200")});
    Table<Filtr>(station.store.table({station.workFolder()}, "FILTR")).edit(saved.recno, [](Filtr& f) {
        // An expression that is true for every row. Were it evaluated, the result would be ABCD
        // instead of B.
        f.hodnota = ".t.";
    });
    EXPECT_EQ(passing(favourites.run(saved.recno)), "B");
}

TEST_F(FilterFavouritesTest, BuiltInRowRunsAllAndStaysAsItIs)
{
    const std::vector<Filtr> listed = favourites.list();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].naz, "Bez filtru");
    EXPECT_EQ(passing(favourites.run(listed[0].recno)), "ABCD");
    EXPECT_THROW(favourites.remove(listed[0].recno), Refusal);
    EXPECT_THROW(favourites.save(listed[0].recno, "x", {}), Refusal);
    EXPECT_EQ(favourites.list().size(), 1);
}

TEST_F(FilterFavouritesTest, ATableLeftWithoutItsBuiltInRowGetsItBackOnce)
{
    // As a making of the table cut short leaves it.
    station.store.drop(station.workFolder(), "FILTR");
    station.store.create(station.workFolder(), "FILTR", Filtr::structure().fields(), {});
    // The first opening puts the missing row back; the second proves that it is not added again.
    for (int opening = 0; opening < 2; ++opening) {
        const std::vector<Filtr> listed = FilterFavourites(station, "POSTINGS", columns()).list();
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0].naz, "Bez filtru");
        EXPECT_EQ(passing(favourites.run(listed[0].recno)), "ABCD");
    }
}

TEST_F(FilterFavouritesTest, AFavouriteThatAnotherStationDeletedIsNotSavedIntoAgain)
{
    const Filtr saved = favourites.saveAs("Velké", {row("", 0, "větší než", "200")});
    Table<Filtr> stored(station.store.table({station.workFolder()}, "FILTR"));
    // The removed record is only marked as deleted and can still be read, so the test can show
    // that the refused save changed neither its name nor its rows.
    stored.remove(saved.recno);
    EXPECT_THROW(favourites.save(saved.recno, "Malé", {row("", 0, "menší než", "200")}), Refusal);
    const Filtr left = stored.read(saved.recno);
    EXPECT_TRUE(left.deleted);
    EXPECT_EQ(left.naz, "Velké");
    EXPECT_EQ(left.polozka, saved.polozka);
}

TEST_F(FilterFavouritesTest, RowsThatAreNotOfferedAreNamed)
{
    const Filtr saved = favourites.saveAs("Tři", {row("", 0, "rovno", "1"), row(builderAnd, 1, "rovno", "x")});
    FilterFavourites fewer{station, "POSTINGS", {columns()[1]}};
    const ReadBuilderRows read = fewer.rows(saved.recno);
    EXPECT_THAT(read.warnings, ElementsAre("Sloupec Částka není nabízen."));
    ASSERT_EQ(read.rows.size(), 1);
    // The row that was joined by "and" is now the first one, and a first row must have no join.
    EXPECT_EQ(read.rows[0].join, "");
    // Run without the row, it would let every amount through.
    try {
        fewer.run(saved.recno);
        ADD_FAILURE() << "ran without the row that is not offered";
    } catch (const Refusal& refused) {
        EXPECT_EQ(refused.text(), "Sloupec Částka není nabízen.");
    }
}

// Starts without a table of favourites, so a test that does not create one has to answer the
// question about creating it first.
class FilterBuilderForm : public test::FormTest {};

TEST_F(FilterBuilderForm, BuildsRunsAndSavesByKeyboard)
{
    std::optional<BuiltFilter> built;
    user.start([&] { built = filtr(books, upTo200(), "POSTINGS", "Filtr plateb ", columns()); });
    user.yes("Databáze filtr neexistuje, chcete vytvořit novou ?");
    EXPECT_EQ(user.title(), "Filtr plateb Verze 1.08");
    user.choose("Sloupec mřížky", "Název partnera").choose("Podmínka", "obsahuje").fill("Hodnota 1", "nov");
    // The boxes are written into the row by "Změnit řádek"; only then is a new row inserted after
    // it and filled in the same way.
    user.click("Změnit řádek").click("Vložit za").yes("Vložit nový řádek za:");
    user.choose("Sloupec mřížky", "Zaúčtováno").choose("Spojení", "nebo").choose("Podmínka", "ANO");
    user.click("Změnit řádek").click("Uložit jako").fill("Název filtru:", "Novák").click("OK");
    user.ok("Filtr Novák byl uložen!");
    user.click("Spustit").yes("Spustit filtr");
    user.finish();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->nazev_f, "Novák");
    // B also meets the built rows, but the fixed condition passed to filtr keeps it out.
    EXPECT_EQ(passing(built->predicate), "C");
    const auto saved = FilterFavourites(station, "POSTINGS", columns()).list();
    // The built-in row comes first and the new favourite second.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].naz, "Novák");
}

TEST_F(FilterBuilderForm, WhatTheBoxesHoldRunsWithoutChangingTheRowFirst)
{
    std::optional<BuiltFilter> built;
    user.start([&] { built = filtr(books, upTo200(), "POSTINGS", "Filtr plateb ", columns()); });
    user.yes("Databáze filtr neexistuje, chcete vytvořit novou ?");
    user.choose("Sloupec mřížky", "Název partnera").choose("Podmínka", "obsahuje").fill("Hodnota 1", "nov");
    // "Změnit řádek" was not clicked, yet the boxes count as a change. Answering no only skips the
    // saving: the filter still runs with them and takes its name from the condition.
    user.click("Spustit").no("Spuštení filtru\nNOVÝ FILTR\nfiltr byl upraven.  Uložit změny ?");
    user.finish();
    ASSERT_TRUE(built);
    EXPECT_EQ(passing(built->predicate), "C");
    EXPECT_EQ(built->nazev_f.trimmed(), "Název partnera obsahuje nov");
}

TEST_F(FilterBuilderForm, ClosingAsksAndTheBuiltInRowStays)
{
    FilterFavourites::create(station);
    std::optional<BuiltFilter> built;
    user.start([&] { built = filtr(books, std::nullopt, "POSTINGS", "Filtr ", columns()); });
    user.click("Smazat filtr").ok("Filtr\nBez filtru\nnelze smazat.");
    user.click("Smazat řádek").ok("Nelze smazat první řádek");
    // Answering no returns to the form, so the question can be asked a second time. Answering yes
    // still gives a filter, here the built-in one that lets everything through.
    user.click("konec").no("Spustit beze změny filtru ?");
    user.click("konec").yes("Spustit beze změny filtru ?").finish();
    ASSERT_TRUE(built);
    EXPECT_EQ(passing(built->predicate), "ABCD");
}

} // namespace
} // namespace obrix::ui
