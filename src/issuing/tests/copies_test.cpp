/*
 * Corrects stored copies through the list of copies and checks what the correction rewrites: the
 * copy itself, its pending row, its postings and the prepared items it took. Each test stores
 * documents with `store`, opens the list by its command, changes the document on the form and
 * saves it, answering the questions on the way. The tables are read afterwards, together with
 * neighbouring records that must stay as they were.
 */
#include "issuing/tests/issuing_fixture.h"

namespace obrix::issuing {

namespace {

class Copies : public IssuingTest {
public:
    void issue() { store(example()); }
};

TEST_F(Copies, ACorrectionRewritesItsOwnPendingRowUntilTheLedgerHasStoredIt)
{
    // Same number and kind as the invoice issued next, but another customer: the correction must
    // find its row by more than these, and this one has to keep its 10.
    books.fakturyr.append(
        {.obdfa = Period(201203), .drufa = "OF", .smefa = "O", .cisfa = 212001, .casfa = 10, .cfmfa = 2002});
    issue();
    books.opisy.append({.dru = "P", .cis = 7, .adr1 = "PENÁLE"});

    run("tifakto").shot("copies");
    // The list opens on the last copy, the one of kind P, which can be neither corrected nor
    // copied. The refusals leave the cursor on it, so the invoice in the first row has to be
    // clicked before the correction.
    EXPECT_EQ(grid.currentRow(), 1);
    user.click("oprava").ok("Tento typ dokladu nelze opravit.");
    user.click("opis").ok("Tento typ dokladu nelze opsat.");
    user.press(Qt::ALT | Qt::Key_E).ok("Tento typ dokladu nelze opsat.");
    EXPECT_EQ(grid.currentRow(), 1);
    grid.click(0, "DR");
    user.click("oprava");
    EXPECT_EQ(user.value("Celkem bez DPH:"), "350,45");
    // Five pieces at 33.35 make the base of 166.75 checked below; 20 % of it is 33.35, raised to
    // 33.40.
    grid.fill(0, "Množství", "5");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.click("Zaúčtovat").press(Qt::CTRL | Qt::Key_Return);

    const Fakturyr own = books.fakturyr.find(Fakturyr::Cfmfa == 1001).value();
    EXPECT_EQ(own.casfa2, 166.75_d);
    EXPECT_EQ(own.danfa2, 33.40_d);
    EXPECT_EQ(own.casfa, 486);
    // The credits 35.10, 33.40, 166.75 and 250.75 add up to the 486 on the debit side. The last
    // one holds the base of 250.40 and the 0.35 by which 485.65 was rounded up.
    EXPECT_THAT(linesOf(own),
                testing::ElementsAre(testing::FieldsAre(31100, 486, 0), testing::FieldsAre(34310, 0, 35.10_d),
                                     testing::FieldsAre(34320, 0, 33.40_d), testing::FieldsAre(60400, 0, 166.75_d),
                                     testing::FieldsAre(60200, 0, 250.75_d)));
    EXPECT_EQ(books.fakturyr.row().casfa, 10);
    // The issue moved the counter to 212002 and the correction leaves it there.
    EXPECT_EQ(books.dodf.row().dfak, 212002);

    books.fakturyr.remove(own);
    grid.click(0, "DR");
    user.click("oprava");
    grid.fill(0, "Množství", "1");
    // Without its row there is nothing to post: the copy alone is rewritten.
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("Faktura nebyla nalezena mezi neuloženými.");
    user.click("konec").finish();
    EXPECT_EQ(documentOf(books.opisy.row()).items[0].zmno, 1);
    EXPECT_EQ(books.fakturyr.all().count(), 1);
    EXPECT_EQ(books.opisy.all().count(), 2);
}

TEST_F(Copies, ACorrectionRewritesItsOwnCopyFromATemplateAndMarksThePreparedItemsItTakes)
{
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    store(example(), false);
    IssuedDocument other = example();
    other.fakp = 212002;
    other.items[0] = {.znar = "Dub", .zmno = 2, .zcen = 100, .zsaz = 20, .cenb = 200, .zcastka = 240};
    // Clears the example's second item, so that this copy comes to 240 alone and a template taken
    // from it leaves the second row free for the prepared item.
    other.items[1] = {};
    store(other, false);
    books.vstup.append({.zcfm = 1001, .znar = "Skříň", .zmno = 1, .zcen = 450, .zsaz = 20});

    run("tifakto");
    grid.click(0, "DR");
    // The templates are opened from within the correction of the first copy, number 212001, and
    // the second copy is chosen. Number and record have to remain those of the first.
    user.click("oprava").click("Vzory");
    EXPECT_EQ(grid.count(), 2);
    grid.click(1, "DR");
    user.click("Vybrat jako vzor").click("auto").press(Qt::Key_Return);
    EXPECT_EQ(grid.cell(1, "Název zboží nebo služby"), "Skříň");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.yes("Označit položky z přípravy pro fakturaci jako vyfakturované ?").click("konec").finish();

    const auto copies = books.opisy.all().rows();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].cis, 212001);
    EXPECT_EQ(documentOf(copies[0]).items[0].znar, "Dub");
    EXPECT_EQ(documentOf(copies[0]).items[1].znar, "Skříň");
    EXPECT_EQ(copies[1].ocastka, 240);
    // The template's 240 and the prepared item's 450 with 20 % VAT, 540, make 780. The row is
    // found under 212001, the corrected document's own number.
    EXPECT_EQ(books.fakturyr.find(Fakturyr::Cisfa == 212001)->casfa, 780);
    EXPECT_EQ(books.vstup.row().faktura, 212001);
    EXPECT_TRUE(books.vstup.row().zsou);
}

TEST_F(Copies, ARefusedCorrectionComesBackWithWhatWasTyped)
{
    issue();
    run("tifakto").click("oprava");
    grid.fill(0, "Množství", "99999");
    grid.fill(0, "Cena/jm", "9999999");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("do opisu nevejde");
    // The cell groups thousands with a plain or a non-breaking space, so both are removed before
    // the comparison.
    EXPECT_EQ(grid.cell(0, "Množství").remove(QChar::Nbsp).remove(u' '), "99999,00");
    grid.fill(0, "Množství", "5");
    grid.fill(0, "Cena/jm", "33,35");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    user.click("konec").finish();
    EXPECT_EQ(documentOf(books.opisy.row()).items[0].zmno, 5);
    EXPECT_EQ(books.fakturyr.row().casfa2, 166.75_d);
}

TEST_F(Copies, AnOlderCopysAdvanceRowWithoutAPriceIsCorrectedAsItWasIssued)
{
    // Before an amount typed on an advance row became its price, the copy kept the amount alone, while the invoice and
    // its print counted the row at its empty price.
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    IssuedDocument document = example();
    document.items[2] = {.znar = "Záloha", .zsaz = 20, .zcastka = -120, .zaloha = "Z"};
    store(document, false);
    // 406 is the example's own total: the -120 of the advance row, which has no price, did not
    // count.
    ASSERT_EQ(books.fakturyr.row().casfa, 406);

    run("tifakto").click("oprava");
    EXPECT_EQ(grid.cell(2, "Částka v Kč"), "");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "405,52");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("konec").finish();
    EXPECT_EQ(books.fakturyr.row().casfa, 406);
    EXPECT_EQ(books.opisy.row().ocastka, 406);
}

TEST_F(Copies, TheFilterTakesNameAndItemsInAnyCase)
{
    issue();
    books.opisy.append({.dru = "F", .cis = 9, .adr1 = "Jiný odběratel", .ozbozi = "PRKNO"});
    run("tifakto");
    user.fill("Název:", "šťastný");
    // A name typed without the filter leaves both copies listed; ticking it narrows them to one.
    EXPECT_EQ(grid.count(), 2);
    user.tick("FILTR");
    EXPECT_EQ(grid.count(), 1);
    user.fill("Název:", "").fill("Položky:", "prkno");
    EXPECT_EQ(grid.count(), 2);
    // Both copies hold the item, so only the name and the items taken together bring the list down
    // to number 9.
    user.fill("Název:", "jiný");
    EXPECT_EQ(grid.count(), 1);
    EXPECT_EQ(grid.cell(0, "Var.symb."), "9");
    user.click("konec").finish();
}

TEST_F(Copies, ACorrectionTakesTheTypeOfDocumentThatItsKindHasNow)
{
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    books.nast_vf.append({.cis = 5, .nazev = "Vratky", .typd = Invoice, .drufa = "OF", .dddfa = "B6"});
    IssuedDocument document = example(UserType + 5);
    document.lltyp = Invoice;
    store(document, false);
    // The type turns from invoice to credit note after the document was stored, so the correction
    // has to take the sign from the type and not from the copy.
    books.nast_vf.edit(books.nast_vf.row(), [](NastVf& type) { type.typd = CreditNote; });

    run("tifakto").click("oprava");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "-405,52");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("konec").finish();
    EXPECT_EQ(books.opisy.row().otyp, CreditNote);
    // The credit note of -405.52 is stored as -405, while the same amounts as an invoice give 406.
    EXPECT_EQ(books.fakturyr.row().casfa, -405);

    // Without its type the credit note stays one, and is not corrected into an invoice of the same amount.
    books.nast_vf.remove(books.nast_vf.row());
    run("tifakto").click("oprava");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "-405,52");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("konec").finish();
    EXPECT_EQ(books.opisy.row().otyp, CreditNote);
    EXPECT_EQ(books.fakturyr.row().casfa, -405);
}

} // namespace

} // namespace obrix::issuing
