/*
 * Drives the VAT dialogs through a simulated user and checks what ends up in the bound values or
 * the books. The row made by fmdane is tried in a small host form, correctVat on stored cash
 * documents, bank items and invoices, and dane_id on a record in memory. A typical test starts a
 * dialog, fills and clicks, calls finish and then reads the record again. A second workstation
 * locks, deletes or changes data while a dialog is open. The later tests follow reverse-charge
 * records in pdp_zaz, both in these books and in last year's folder.
 */
#include "framework/ui/form_window.h"
#include "framework/ui/forms.h"
#include "posting/forms/vat_control.h"
#include "posting/forms/vat_dialogs.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"

namespace obrix::posting {
namespace {

class VatForms : public test::FormTest {
protected:
    VatForms() { test::useUsualSetting(books); }

    // Returns while the form is still running, so the form may refer only to members and never to
    // locals of this method.
    void startHost()
    {
        user.start([&] {
            ui::Form form(books, "Doklad");
            form.row("Příjem:", ui::check(isSale, "prodej"), "Částka:", ui::number(total, 12, 2));
            // Total and direction go in as functions, so the row reads what the form holds at the
            // moment of a click and not what it held when it was built.
            form.row(fmdane(books, split, {[&] { return total; }, [&] { return QString(isSale ? "P" : "N"); }}));
            form.buttons(ui::okButton());
            form.run();
        });
    }

    bool isSale = false;
    Decimal total;
    VatSplit split;
};

TEST_F(VatForms, TheKindFollowsTheDirectionAndDecidesTheSplit)
{
    // The default kind is set for one direction only. The purchase takes A4 from here, and the
    // sale, whose default is blank, falls to B0.
    books.dod.edit([](Dod& company) { company.def_ddn = "A4", company.def_ddp = ""; });
    startHost();
    user.fill("Částka", "2500").click("20%");
    // For A4 the amount is the base and the tax comes on top: 20 % of 2500 is 500.
    EXPECT_EQ(split, (VatSplit{"A4", 0, 0, 2500, 0, 500}));

    user.tick("prodej").fill("Částka", "-1000").click("14%");
    // For B0 the tax is inside the amount: -1000 at 14 % splits into -877.19 and -122.81, which
    // add up to the total again.
    EXPECT_EQ(split, (VatSplit{"B0", 0, -877.19_d, 0, -122.81_d}));
    user.choose("Druh", "BP");
    // Even kind BP brings no PDP button in this host form, unlike the correction of an invoice
    // with records offered.
    EXPECT_FALSE(user.has("PDP"));
    user.click("OK").finish();
}

TEST_F(VatForms, TheKeysPressEveryRateButton)
{
    startHost();
    user.fill("Částka", "1140");
    EXPECT_THAT(user.form().unreachable(), testing::IsEmpty());
    user.press(Qt::ALT | Qt::Key_1);
    // Each rate key replaces the whole split. The same 1140 gives 1000 and 140, then 950 and 190,
    // then 1140 without tax.
    EXPECT_EQ(split, (VatSplit{"A1", 0, 1000, 0, 140}));
    user.press(Qt::ALT | Qt::Key_2);
    EXPECT_EQ(split, (VatSplit{"A1", 0, 0, 950, 0, 190}));
    user.press(Qt::ALT | Qt::Key_O);
    EXPECT_EQ(split, (VatSplit{"A1", 1140}));
    user.click("OK").finish();
}

TEST_F(VatForms, EnterJumpsToTheKindsBaseAndLeavingBalancesTheRest)
{
    startHost();
    user.fill("Částka", "121,40").type("\n");
    EXPECT_TRUE(user.isAt("Základ 2"));
    // The proposed base is 121.40 / 1.2 = 101.1666, rounded to 101.17.
    EXPECT_EQ(user.value("Základ 2"), "101,17");
    user.enter("100");
    EXPECT_EQ(user.value("Daň 2"), "20,00");
    user.enter("0");
    // With the tax set to 0, 21.40 of the total is left, and the automatic rest takes it in whole
    // crowns as 21.
    EXPECT_EQ(split, (VatSplit{"A1", 0, 0, 100, 0, 0, 21}));
    // The rest stands outside the tab order, and a key still reaches it to type an advance to the haléř.
    EXPECT_TRUE(user.press(Qt::ALT | Qt::Key_Z).isAt("Záloha, dorovnání"));
    // A typed rest is kept to the last digit, unlike the computed one.
    user.enter("21,40");
    EXPECT_EQ(split, (VatSplit{"A1", 0, 0, 100, 0, 0, 21.40_d}));
    user.click("OK").finish();
}

TEST_F(VatForms, CorrectsACashDocumentUnlessAnotherStationHoldsIt)
{
    const Pokladna plain = test::addCashDocument(books, -50, {.typpo = "U"});
    EXPECT_EQ(test::refusalOf([&] { correctVat(books, plain); }), "Není daňový doklad !");

    // The amount is negative and the stored kind is B6, yet the correction below yields kind A1
    // with a positive base and tax.
    const Pokladna document = test::addCashDocument(books, -1200, {.typpo = "D", .dddpo = "B6"});
    user.start([&] { correctVat(books, document); });
    user.fill("Číslo daňového dokladu", "77").click("20%").click("Řádné v jiném období:").click("ano").finish();
    const Pokladna corrected = books.pokladna.read(document.recno);
    EXPECT_EQ(VatSplit(corrected.vat()), (VatSplit{"A1", 0, 0, 1000, 0, 200}));
    // Choosing another period without entering one is stored as an ordinary return: ddpriz 0 and a
    // blank period.
    EXPECT_EQ(std::tuple(corrected.cispo, corrected.ddpriz, corrected.ddobdpo), std::tuple(77, 0, Period()));
    EXPECT_THAT(user.takeNotices(), testing::Contains("Daně byly opraveny, zkontrolujte zaúčtování !"));

    test::Workstation second(*this);
    // The lock lives until the end of the test, so it still stands when the correction is
    // confirmed.
    const Lock held = second.books.pokladna.lockRecord(document.recno);
    // True does not mean stored: the locked record stays as it was. False is the answer for a
    // document that has been deleted.
    user.start([&] { EXPECT_TRUE(correctVat(books, document)); });
    user.click("Osv.").click("ano").ok("POKLADNA").finish();
    EXPECT_EQ(books.pokladna.read(document.recno), corrected);
}

// The dialog offered the kind from its list; another station has removed it before the correction was confirmed.
TEST_F(VatForms, AKindRemovedMeanwhileIsRefusedAndTheDocumentKeepsItsTaxes)
{
    const Pokladna document = test::addCashDocument(books, -1200, {.typpo = "D", .dddpo = "A1"});
    const Faktury invoice = test::addInvoice(books, {.casfa = 1200, .dddfa = "B6"});
    test::Workstation second(*this);
    // Removing the kind lasts for the rest of the test, so each call needs a kind of its own.
    const auto refused = [&](const auto& correct, const QString& kind) {
        user.start(correct);
        user.choose("Druh", kind).click("20%");
        // The removal must fall between choosing the kind and confirming; earlier, the list could
        // no longer offer it.
        second.books.dandok.where(Dandok::Drudd == kind).remove();
        user.click("ano").ok("Chybně zadané daně").finish();
        EXPECT_THAT(user.takeNotices(),
                    testing::Not(testing::Contains("Daně byly opraveny, zkontrolujte zaúčtování !")));
    };
    refused([&] { correctVat(books, document); }, "A4");
    EXPECT_EQ(books.pokladna.read(document.recno), document);
    refused([&] { correctVat(books, invoice, ReverseChargeRecords::Untouched); }, "B0");
    EXPECT_EQ(books.faktury.read(invoice.recno), invoice);
}

/// A return period cleared in the dialog is the document's own, which is shown there when it opens again; stored blank,

TEST_F(VatForms, ACashDocumentOrBankItemDeletedMeanwhileIsRefused)
{
    const Pokladna document = test::addCashDocument(books, -1200, {.typpo = "D", .dddpo = "A1"});
    const Platby item = test::addBankItem(books, -1200, {.typpl = "D", .dddpl = "A1"});
    test::Workstation second(*this);
    // The deletion runs after the split is made and before the confirmation, so the dialog works
    // on a record that is gone by the time it stores.
    const auto refused = [&](const auto& correct, const auto& remove) {
        user.start(correct);
        user.click("20%");
        remove();
        user.click("ano").ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.").finish();
        EXPECT_THAT(user.takeNotices(),
                    testing::Not(testing::Contains("Daně byly opraveny, zkontrolujte zaúčtování !")));
    };
    // The cash browser then offers no posting of the document to correct.
    refused([&] { EXPECT_FALSE(correctVat(books, document)); }, [&] { second.books.pokladna.remove(document); });
    // A deleted row can still be read with withDeleted, which shows that the refused correction
    // did not write into it either.
    EXPECT_EQ(VatSplit(books.pokladna.all().withDeleted().first()->vat()), VatSplit(document.vat()));
    refused([&] { EXPECT_FALSE(correctVat(books, item)); }, [&] { second.books.platby.remove(item); });
    EXPECT_EQ(VatSplit(books.platby.all().withDeleted().first()->vat()), VatSplit(item.vat()));
}
/// the document would count in no return at all.
TEST_F(VatForms, AClearedReturnPeriodIsTheDocumentsOwn)
{
    const Pokladna document = test::addCashDocument(books, -1200, {.typpo = "D", .dddpo = "A1"});
    const auto corrected = [&](const QString& choice) {
        user.start([&] { correctVat(books, document); });
        user.click("20%").click(choice).fill("Období přiznání", "").click("ano").finish();
        const Pokladna row = books.pokladna.read(document.recno);
        return std::tuple(row.ddpriz, row.ddobdpo);
    };
    EXPECT_EQ(corrected("Řádné v jiném období:"), std::tuple(0, Period()));
    // A supplementary return keeps its mark 2 and needs a period, so the cleared field is stored
    // as the document's own period.
    EXPECT_EQ(corrected("Dodatečné v období:"), std::tuple(2, document.obdpo));
}

TEST_F(VatForms, KeepsTheReverseChargeRecordsInStepWithTheInvoice)
{
    const Faktury invoice = test::addInvoice(books, {.casfa = 900, .dddfa = "BP"});
    const auto correct = [&] { correctVat(books, invoice, ReverseChargeRecords::Offered); };
    const auto records = [&] { return reverseChargeLinesOf(books.pdp_zaz, invoice.id); };

    user.start(correct).click("20%").click("PDP").fill("Základ daně", "599,56").click("Ok");
    // The next record is offered what is left of the base: 900 - 599.56 = 300.44.
    EXPECT_EQ(user.value("Základ daně"), "300,44");
    user.choose("Předmět plnění", "dle").fill("Rozsah (množství)", "12,4").click("Ok").click("Ok").shot("records");
    // The keys reach the list to go back to a record.
    user.press(Qt::ALT | Qt::Key_Z).press(Qt::Key_Home);
    EXPECT_EQ(user.value("Základ daně"), "599,56");
    user.click("Uložit").click("Dodatečné v období:").click("ano").finish();
    Faktury stored = books.faktury.read(invoice.recno);
    // The whole 900 is base and no tax is computed, although the 20 % button was pressed.
    EXPECT_EQ(VatSplit(stored.vat()), (VatSplit{"BP", 0, 0, 900}));
    EXPECT_EQ(std::tuple(stored.pdp_ano, stored.ddpriz, stored.ddobdfa), std::tuple(true, 2, Period(201203)));
    // Stored values are whole numbers: 599.56 becomes 600, 300.44 becomes 300 and the quantity
    // 12.4 becomes 12. The bases still add up to 900.
    EXPECT_EQ(records(), (ReverseChargeLines{{1, 600, 0}, {2, 300, 12}}));

    // Closing the window drops the deletion, so both records are back when it opens again.
    user.start(correct).click("PDP").click("smazat").closeWindow().click("PDP");
    EXPECT_EQ(test::GridUser(user).count(), 2);
    user.click("smazat").click("Uložit").click("ano").finish();
    // The remaining record keeps its number 2; nothing is renumbered.
    EXPECT_EQ(records(), (ReverseChargeLines{{2, 300, 12}}));

    // Kind B6 carries no reverse charge, so changing to it deletes the records and clears pdp_ano
    // on the invoice.
    user.start(correct).choose("Druh", "B6").click("ano").finish();
    EXPECT_TRUE(records().empty());
    EXPECT_FALSE(books.faktury.read(invoice.recno).pdp_ano);
}

/// The year transfer carries an invoice, but its reverse-charge records stay in last year's folder, where January's
/// statement finds them. The dialog shows them, an unrelated correction leaves them there, and they move here only when
/// the user changes them; taken away, they count no more.
TEST_F(VatForms, ShowsAndKeepsLastYearsRecordsOfACarriedInvoice)
{
    Books old(zq, addFolder("2011"));
    configure([](Dod& company) { company.dcknihas = "2011"; });
    // Builds the state after a year transfer: the invoice with its mark is in these books, and the
    // records sit in the old folder under the same ID.
    const auto carried = [&](const ReverseChargeLines& lines) {
        const Faktury invoice = test::addInvoice(books, {.casfa = 900, .dddfa = "BP", .pdp_ano = true});
        storeReverseChargeLines(old.pdp_zaz, invoice.id, lines);
        return invoice;
    };
    const Faktury invoice = carried({{1, 600, 0}, {2, 300, 12}});
    const auto correct = [&](const Faktury& which) { correctVat(books, which, ReverseChargeRecords::Offered); };
    const auto here = [&] { return reverseChargeLinesOf(books.pdp_zaz, invoice.id); };
    // Reads the invoice anew on each call, because a correction may have cleared its pdp_ano.
    const auto counted = [&] { return lastYearsReverseChargeLines(books, books.faktury.read(invoice.recno)); };

    user.start([&] { correct(invoice); });
    EXPECT_EQ(user.value("PDP"), "ANO");
    user.click("Dodatečné v období:").click("ano").finish();
    EXPECT_TRUE(here().empty());
    EXPECT_TRUE(books.faktury.read(invoice.recno).pdp_ano);
    EXPECT_EQ(counted(), (ReverseChargeLines{{1, 600, 0}, {2, 300, 12}}));

    user.start([&] { correct(invoice); }).click("PDP");
    EXPECT_EQ(test::GridUser(user).count(), 2);
    user.fill("Základ daně", "550").click("Ok").click("Uložit").click("ano").finish();
    // One base was changed, but both records are written here. From then on last year's are
    // ignored, so a record left behind would be lost from the count.
    EXPECT_EQ(here(), (ReverseChargeLines{{1, 550, 0}, {2, 300, 12}}));
    EXPECT_TRUE(counted().empty()) << "the records here decide";

    const Faktury cleared = carried({{1, 900, 9}});
    user.start([&] { correct(cleared); }).click("PDP").click("smazat").click("Uložit").click("ano").finish();
    // No record here could also mean that last year's apply, so the cleared mark is what tells
    // that the user removed them.
    EXPECT_FALSE(books.faktury.read(cleared.recno).pdp_ano);
    // Neither invoice draws on last year now: the first has records here and the second has lost
    // its mark.
    EXPECT_THAT(lastYearsReverseChargeRecords(books, books.pdp_zaz.rows()), testing::IsEmpty());
}

// Last year's folder may come from a version that kept no reverse-charge records: it has none to give, and the
// invoice's records are decided here.
TEST_F(VatForms, ALastYearWithoutReverseChargeRecordsGivesNone)
{
    const QString folder = addFolder("2011");
    if (station.store.exists(folder, "PDP_ZAZ"))
        station.store.drop(folder, "PDP_ZAZ");
    configure([](Dod& company) { company.dcknihas = "2011"; });
    const Faktury invoice = test::addInvoice(books, {.casfa = 900, .dddfa = "BP", .pdp_ano = true});
    // A missing table gives an empty list and no error, even for an invoice marked as having
    // records.
    EXPECT_TRUE(lastYearsReverseChargeLines(books, invoice).empty());
    EXPECT_THAT(lastYearsReverseChargeRecords(books, {}), testing::IsEmpty());

    user.start([&] { correctVat(books, invoice, ReverseChargeRecords::Offered); }).click("PDP");
    user.fill("Základ daně", "900").click("Ok").click("Uložit").click("ano").finish();
    EXPECT_EQ(reverseChargeLinesOf(books.pdp_zaz, invoice.id), (ReverseChargeLines{{1, 900, 0}}));
    EXPECT_FALSE(station.store.exists(folder, "PDP_ZAZ")) << "last year's folder is only read";
}

/// Invoices of old years may have no ID. Records of a blank ID belong to none of them, so none is shown any, nor does a
/// correction write or delete them.
TEST_F(VatForms, AnInvoiceWithoutAnIdNeitherTakesNorLeavesRecords)
{
    const Faktury invoice = test::addInvoice(books, {.id = " ", .casfa = 900, .dddfa = "BP"});
    // A plain comparison of blank IDs would hand this record to the invoice above.
    books.pdp_zaz.append({.druh = "F", .did = "", .id_pln = 1, .zaklad = 500});

    user.start([&] { correctVat(books, invoice, ReverseChargeRecords::Offered); });
    EXPECT_FALSE(user.has("PDP"));
    user.choose("Druh", "B6").click("ano").finish();
    // The change to B6, which deletes the records of an invoice with an ID, must spare this one.
    EXPECT_EQ(books.pdp_zaz.count(), 1);
    EXPECT_EQ(test::refusalOf([&] {
                  storeReverseChargeLines(books.pdp_zaz, "", {{1, 100, 0}});
              }),
              "Doklad nemá ID, záznamy režimu přenesení daňové povinnosti k němu nelze uložit.");
    EXPECT_EQ(books.pdp_zaz.count(), 1);
}

TEST_F(VatForms, EditsTheVatRecordOfAnInternalDocument)
{
    Doklad1D record;
    VatRecordAnswer answer{};
    // The dialog writes into the record it is given, so a later edit starts from what the earlier
    // one saved.
    const auto edit = [&] { answer = dane_id(books, record); };
    user.start(edit).fill("Datum UZP", "05042012").fill("Základ 1", "1000").click("uložit").finish();
    EXPECT_EQ(answer, VatRecordAnswer::Saved);
    // The period follows from the date, 5 April 2012 giving 201204, and the tax from the base, 14
    // % of 1000 being 140.
    EXPECT_EQ(std::tuple(record.drudd, record.smedd, record.obdobi, record.dandd1, record.ddobd),
              std::tuple("A1", "N", Period(201204), 140, Period()));

    // The return stands out of the tab order, and a key still reaches it.
    user.start(edit).press(Qt::ALT | Qt::Key_P).press(Qt::Key_Down).press(Qt::Key_Down).click("uložit").finish();
    // Two steps down reach the choice stored as 2, the value that a supplementary return has in
    // the tests above.
    EXPECT_EQ(record.ddpriz, 2);

    user.start(edit).choose("Druh", "B6").click("smazat").no("Vymazat plnění ?");
    // Answering no leaves the dialog open with its edits: B6 has turned the direction to P.
    EXPECT_EQ(user.value("Směr"), "P");
    user.click("smazat").yes("Vymazat plnění ?").finish();
    EXPECT_EQ(answer, VatRecordAnswer::Deleted);
    // Deleting does not write the chosen B6 back, and the record itself remains; the caller has to
    // act on the answer.
    EXPECT_EQ(record.drudd, "A1");
}

} // namespace
} // namespace obrix::posting
