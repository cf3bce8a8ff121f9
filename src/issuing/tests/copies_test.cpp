#include "issuing/tests/issuing_fixture.h"

namespace obrix::issuing {

namespace {

class Copies : public IssuingTest {
public:
    void issue() { store(example()); }
};

TEST_F(Copies, ACorrectionRewritesItsOwnPendingRowUntilTheLedgerHasStoredIt)
{
    books.fakturyr.append(
        {.obdfa = Period(201203), .drufa = "OF", .smefa = "O", .cisfa = 212001, .casfa = 10, .cfmfa = 2002});
    issue();
    books.opisy.append({.dru = "P", .cis = 7, .adr1 = "PENÁLE"});

    run("tifakto").shot("copies");
    EXPECT_EQ(grid.currentRow(), 1);
    user.click("oprava").ok("Tento typ dokladu nelze opravit.");
    user.click("opis").ok("Tento typ dokladu nelze opsat.");
    user.click("e-mail").ok("Tento typ dokladu nelze opsat.");
    EXPECT_EQ(grid.currentRow(), 1);
    grid.click(0, "DR");
    user.click("oprava");
    EXPECT_EQ(user.value("Celkem bez DPH:"), "350,45");
    grid.fill(0, "Množství", "5");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.click("Zaúčtovat").press(Qt::CTRL | Qt::Key_Return);

    const Fakturyr own = books.fakturyr.find(Fakturyr::Cfmfa == 1001).value();
    EXPECT_EQ(own.casfa2, 166.75_d);
    EXPECT_EQ(own.danfa2, 33.40_d);
    EXPECT_EQ(own.casfa, 486);
    EXPECT_THAT(linesOf(own),
                testing::ElementsAre(testing::FieldsAre(31100, 486, 0), testing::FieldsAre(34310, 0, 35.10_d),
                                     testing::FieldsAre(34320, 0, 33.40_d), testing::FieldsAre(60400, 0, 166.75_d),
                                     testing::FieldsAre(60200, 0, 250.75_d)));
    EXPECT_EQ(books.fakturyr.row().casfa, 10);
    EXPECT_EQ(books.dodf.row().dfak, 212002);

    books.fakturyr.remove(own);
    grid.click(0, "DR");
    user.click("oprava");
    grid.fill(0, "Množství", "1");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    user.ok("Faktura nebyla nalezena mezi neuloženými.");
    user.click("konec").finish();
    EXPECT_EQ(documentOf(books.opisy.row()).items[0].zmno, 1);
    EXPECT_EQ(books.fakturyr.all().count(), 1);
    EXPECT_EQ(books.opisy.all().count(), 2);
}

TEST_F(Copies, TheFilterTakesNameAndItemsInAnyCase)
{
    issue();
    books.opisy.append({.dru = "F", .cis = 9, .adr1 = "Jiný odběratel", .ozbozi = "PRKNO"});
    run("tifakto");
    user.fill("Název:", "šťastný");
    EXPECT_EQ(grid.count(), 2);
    user.tick("FILTR");
    EXPECT_EQ(grid.count(), 1);
    user.fill("Název:", "").fill("Položky:", "prkno");
    EXPECT_EQ(grid.count(), 2);
    user.fill("Název:", "jiný");
    EXPECT_EQ(grid.count(), 1);
    EXPECT_EQ(grid.cell(0, "Var.symb."), "9");
    user.click("konec").finish();
}

} // namespace

} // namespace obrix::issuing
