/*
 * Drives the forms for kinds of tax documents, kinds of supplies and other tax documents as a user
 * would, and checks the stored rows as well as the screen. The later tests add a second
 * workstation on the same books, which removes or changes a row while the first still holds it.
 * They pin down which saves are refused and that a refused one leaves the stored data alone.
 */
#include "support/core/printers.h"
#include "vat/rules/other_documents.h"
#include "vat/tests/fixture.h"

namespace obrix::vat {
namespace {

using test::HasText;

using CodeLists = VatTest;

// Opens a kind for purchases and turns it into one for sales: the self-assessment flag and the
// reduced claim no longer apply, and excluding the kind from the return locks its line fields as
// well.
TEST_F(CodeLists, TheDirectionOfAKindDecidesWhatItOffers)
{
    user.run(addCommands, "pdand");
    const test::GridUser grid(user);
    EXPECT_THAT(grid.heads(), testing::Contains("Odp.(14%)"));
    grid.select("DD", "A4").click("oprava");
    EXPECT_TRUE(user.isEnabled("R9_PR2"));
    EXPECT_FALSE(user.isEnabled("SHLASENI"));

    user.choose("Směr (N-nákup / P-prodej)", "P");
    // Read from the table while the form is still open, so the change of direction has to reach
    // the store without leaving the form.
    EXPECT_FALSE(books.dandok.find(Dandok::Drudd == "A4")->vyp_dph);
    EXPECT_FALSE(user.isEnabled("KRATIT"));
    user.tick("NEPRIZNAT");
    EXPECT_FALSE(user.isEnabled("R9_OD2"));
    EXPECT_THAT(user.click("konec").click("opis").printed(), HasText("A4 | Zboží z EU | P | 4 | 3 | 44 | 43"));
}

TEST_F(CodeLists, AnOlderListOfKindsLearnsOfTheEcSalesList)
{
    books.dandok.where(Dandok::Drudd == "B3").edit([](Dandok& kind) { kind.rad1p = 420; });
    Fields older = Dandok::structure().fields();
    // Takes the column out of a copy of the structure, and the rebuilt table then looks like one
    // from before the column existed. Opening the list has to add it and fill it in.
    older.erase(older.begin() + indexOf(older, u"SHLASENI"));
    station.store.rebuild(books.folder, "DANDOK", older, books.dandok.recordNumbers());

    user.run(addCommands, "pdand").click("konec").finish();
    const auto listed = books.dandok.where(Dandok::Shlaseni).rows();
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_EQ(listed.front().drudd, "B3");
}

TEST_F(CodeLists, AddsASupplyKind)
{
    user.run(addCommands, "pdp_cis").click("vlož/hledej").enter("3").yes("Vložit položku");
    user.fill("Kód předmětu plnění", "1").fill("Název", "zlato").choose("Jednotka", "gram").click("konec");
    EXPECT_THAT(user.click("opis").printed(), HasText("3 | 1 | zlato | gram"));
}

TEST_F(CodeLists, AnOtherTaxDocumentOfSeveralMonthsStaysInItsOwnReturns)
{
    user.run(addCommands, "daneji").click("oprav").click("vymaž").click("nový");
    user.fill({"V období", 1}, "201205")
        .choose("Druh", "A1")
        .fill("Popis dokladu", "Nájem")
        .fill("Základ 2", "1000,10");
    // An interval of several months cannot name another return, so the choice is refused and the
    // form stays open.
    user.click("Dodatečné v období:").click("uložit").ok("Pro interval měsíců");
    user.click("Řádné v uvedeném období").click("uložit");
    const Danej row = books.danej.row();
    // The zero mark and the blank period show that the refused choice left no trace. The tax is 20
    // % of 1000.10, that is 200.02.
    EXPECT_EQ(std::tuple(row.obdobi2, row.smedd, row.dandd2, row.ddpriz, row.ddobd),
              std::tuple(Period(201205), "N", 200.02_d, 0, Period()));

    // With the interval ending in 2012/03 the same choice is accepted, and that month becomes the
    // claimed period.
    user.click("oprav").fill({"V období", 1}, "201203").click("Dodatečné v období:").click("uložit").shot("list");
    EXPECT_EQ(books.danej.row().ddobd, Period(201203));
    user.click("vymaž").yes("Vymazat nastavení daň.dokladu ?");
    EXPECT_FALSE(books.danej.all().exists());
}

// The return counts an other tax document by its kind: one that another station removes while the form is open is
// refused at the store, yet a record keeps the kind that it has, which its form still shows and offers; one deleted
// meanwhile is not written again.
TEST_F(CodeLists, AnOtherTaxDocumentTakesNoKindThatAnotherStationRemovedMeanwhile)
{
    test::Workstation other(*this);
    user.run(addCommands, "daneji").click("nový").choose("Druh", "A1").fill("Základ 2", "1000");
    // The form already offers and shows A1 at this point, so the refusal must come from a check
    // made at saving.
    other.books.dandok.where(Dandok::Drudd == "A1").remove();
    user.click("uložit").ok("Chybně zadané daně");
    EXPECT_FALSE(books.danej.all().exists());
    // The form keeps its entries after the refusal; another kind is enough to store them.
    user.choose("Druh", "A2").click("uložit");
    ASSERT_EQ(books.danej.all().count(), 1);

    // This time the record already has the kind when it disappears from the list.
    other.books.dandok.where(Dandok::Drudd == "A2").remove();
    user.click("oprav");
    EXPECT_EQ(user.value("Druh"), "A2");
    // Going to B1 and back shows that the removed kind is still offered and still brings its own
    // direction, N against the P of B1.
    user.choose("Druh", "B1");
    EXPECT_EQ(user.value("Směr"), "P");
    user.choose("Druh", "A2");
    EXPECT_EQ(user.value("Směr"), "N");
    user.fill("Popis dokladu", "Nájem").click("uložit");
    EXPECT_EQ(std::tuple(books.danej.row().drudd, books.danej.row().popisdd, books.danej.row().dandd2),
              std::tuple("A2", "Nájem", 200.0_d));

    user.click("oprav").fill("Popis dokladu", "Pacht");
    // The form holds a row that is gone; saving must report that and not append it anew.
    other.books.danej.remove(books.danej.row());
    user.click("uložit").ok("Záznam mezitím smazal jiný uživatel.");
    EXPECT_FALSE(books.danej.all().exists());
}

// Two stations correct one record at once, each a field of its own. Together the two must still make a record that
// the returns claim rightly: an interval of months the wrong way round would be claimed by none.
TEST_F(CodeLists, TwoCorrectionsOfAnOtherTaxDocumentAtOnceLeaveItClaimedByItsReturns)
{
    test::Workstation other(*this);
    const Danej first = storeOtherDocument(books, {.obdobi1 = Period(201205),
                                                   .obdobi2 = Period(201207),
                                                   .drudd = "A2",
                                                   .smedd = "P",
                                                   .popisdd = "Nájem",
                                                   .casdd2 = 1000});
    // `stored` tells whether both corrections may stand together. Starting from 2012/05-2012/07,
    // an end of 2012/05 and a start of 2012/06 are each valid alone but make a reversed interval.
    // In the last case the sum is 2012/07-2012/09 with a claim on 2012/08, and an interval may not
    // carry such a claim.
    const struct {
        const char* what;
        std::function<void(Danej&)> theirs, ours;
        bool stored;
    } cases[] = {
        {"their text, our months", [](Danej& row) { row.popisdd = "Pacht"; },
         [](Danej& row) { row.obdobi2 = Period(201205); }, true},
        {"their end before our start", [](Danej& row) { row.obdobi2 = Period(201205); },
         [](Danej& row) { row.obdobi1 = Period(201206); }, false},
        {"their interval, our other return", [](Danej& row) { row.obdobi2 = Period(201209); },
         [](Danej& row) {
             row.obdobi1 = Period(201207);
             row.ddpriz = 1;
             row.ddobd = Period(201208);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the record back to its first state, since each case leaves it changed.
        books.danej.edit(books.danej.read(first.recno), [&](Danej& row) { row = first; });
        const Danej listed = books.danej.read(first.recno);
        Danej theirs = listed, ours = listed;
        c.theirs(theirs);
        c.ours(ours);
        // Both stations pass the same `listed` row as what they started from, so the second save
        // can tell the other's changes from its own.
        storeOtherDocument(other.books, theirs, listed);
        const Danej between = books.danej.read(first.recno);
        if (c.stored) {
            const Danej stored = storeOtherDocument(books, ours, listed);
            EXPECT_EQ(std::tuple(stored.obdobi2, stored.popisdd), std::tuple(Period(201205), QString("Pacht")));
        } else {
            EXPECT_EQ(test::refusalOf([&] { storeOtherDocument(books, ours, listed); }),
                      "Záznam mezitím změnil jiný uživatel. Oprava nebyla uložena.");
            // After the refusal the record equals what the other station stored, with no field of
            // ours mixed in.
            EXPECT_EQ(books.danej.read(first.recno), between);
        }
    }
}

} // namespace
} // namespace obrix::vat
