/*
 * Checks the rules behind foreign invoices and proformas without any form: a document is built
 * from a form and prepared items, changed in memory and passed to storeForeign, and then the
 * outcome and the books are compared. foreignRun reads the currency and settings, newForeign
 * starts the document, and takeForeignPartner and takeGroup fill it. For a correction foreignOf
 * rebuilds the document from its stored copy, and that copy goes to storeForeign as well. Several
 * tests change the books between building and storing, as another station could.
 */
#include "invoices/rules/storing.h"
#include "issuing/rules/copy_codec.h"
#include "issuing/rules/foreign_invoice.h"
#include "issuing/tests/documents_fixture.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/vat_balance.h"

namespace obrix::issuing {

namespace {

// Gives each test a form in euros and two prepared items of customer 2001. They differ in their
// quantity, so that an item without one is covered wherever the items are taken over.
class ForeignInvoices : public DocumentsTest {
public:
    ForeignInvoices()
    {
        form = books.faktvz.append({.oznfak = "Rakousko",
                                    .drufak = "OF",
                                    .napfak = "RECHNUNG",
                                    .napmena = "EUR",
                                    .danfak = "B1",
                                    .faktfrx = "EN"});
        // The amounts include 20 % of tax: 4 × 200 × 1.2 = 960, and 200 × 1.2 = 240 for the item
        // with no quantity, which counts as one piece.
        for (const Decimal& quantity : {Decimal(4), Decimal()})
            books.vstup.append({.zcfm = 2001,
                                .znar = "Montage",
                                .zmno = quantity,
                                .zcen = 200,
                                .zjme = "h",
                                .zsaz = 20,
                                .zcas = quantity.isZero() ? Decimal(240) : Decimal(960)});
    }

    // Builds a document ready to be stored but writes no invoice. The group {2001, 0} is the
    // customer's items that belong to no proforma; items that come from one are found under its
    // number, as in {2001, 1}.
    ForeignDocument prepared()
    {
        ForeignDocument document = newForeign(books, foreignRun(books, form), today);
        takeForeignPartner(document, books.afm.find(Afm::Fcis == 2001).value());
        takeGroup(books, document, {2001, 0});
        return document;
    }

    // The form as it was when appended, with its record number. Changing this object affects
    // documents prepared afterwards, while the stored row changes through books.faktvz.
    Faktvz form;
};

// Tax is taken out of the prepared amounts, 960 / 1.2 = 800 and 240 / 1.2 = 200, and the rate
// becomes 0, so recalculating the line adds none again. With an advance of 150 the invoice asks
// for 850, or 21,369 crowns at 25.14; casfa0 keeps the 25,140 from before the deduction.
TEST_F(ForeignInvoices, PreparedItemsComeInWithoutVatAndTheAdvanceIsDeductedAtTheInvoicesRate)
{
    ForeignDocument document = prepared();
    EXPECT_EQ(document.head.pp_kurs, 25.14_d);
    EXPECT_EQ(document.head.items[0].zcas, 800);
    EXPECT_EQ(document.head.items[1].zcas, 200);
    EXPECT_EQ(document.head.items[0].zsaz, 0);
    foreignLine(books.dodf.row(), document.head.items[0]);
    EXPECT_EQ(document.head.items[0].zcas, 800);
    document.head.llzal = 150;
    EXPECT_EQ(foreignPrintTotal(books.dodf.row(), document.head), 1000);

    // Prepared for the same customer after the document took its items. Storing must mark the
    // items the document holds and not whatever the customer has by then, so this one stays free
    // for a later invoice.
    books.vstup.append({.zcfm = 2001, .znar = "Später", .zmno = 1, .zcen = 50});
    const IssueOutcome stored = storeForeign(books, document);
    EXPECT_EQ(stored.copy.dru, "C");
    EXPECT_EQ(stored.copy.ocastka, 850);
    EXPECT_EQ(stored.copy.onapfak, "RECHNUNG");
    EXPECT_EQ(stored.copy.ofaktfrx, "EN");
    EXPECT_EQ(stored.copy.ozbozi.split(u'\r', Qt::SkipEmptyParts).front().size(), 83);
    const Fakturyr row = stored.pending.value();
    EXPECT_EQ(row.casmfa, 850);
    EXPECT_EQ(row.casfa, 21369);
    EXPECT_EQ(row.zalfa, -3771);
    EXPECT_EQ(row.casfa0, 25140);
    EXPECT_TRUE(row.cizmfa);
    EXPECT_EQ(row.menafa, "EUR");
    EXPECT_EQ(row.dddfa, "B1");
    EXPECT_FALSE(invoices::kontr_dd(books, row).wrongSum);
    EXPECT_EQ(books.vstup.where(Vstup::Faktura == 1).count(), 2);
    EXPECT_FALSE(books.vstup.find(Vstup::Znar == "Später")->zsou);
    EXPECT_EQ(books.dodf.row().dfac, 2);
}

// Storing marks the prepared items whose rows are still in the document. The first row is erased
// here, so its item stays unmarked and can be invoiced later, while the second is marked with
// invoice 1.
TEST_F(ForeignInvoices, ARowDeletedGivesItsPreparedItemBack)
{
    ForeignDocument document = prepared();
    document.head.items.erase(document.head.items.begin());
    storeForeign(books, document);
    const auto items = books.vstup.rows();
    EXPECT_FALSE(items[0].zsou);
    EXPECT_TRUE(items[1].zsou);
    EXPECT_EQ(items[1].faktura, 1);
}

TEST_F(ForeignInvoices, AnInvoiceAtRateZeroOrBelowOrWithoutItsSendingDateIsNotStored)
{
    // With the currency list emptied the document gets a rate of zero. The same document is then
    // tried with a negative rate and finally with a good rate but no date, so each refusal has a
    // single cause.
    books.meny.zap();
    ForeignDocument document = prepared();
    EXPECT_TRUE(document.head.pp_kurs.isZero());
    EXPECT_THROW(storeForeign(books, document), Refusal);
    document.head.pp_kurs = -25.14_d;
    EXPECT_THROW(storeForeign(books, document), Refusal);
    // Nor one without the date it is sent, which dates the pending invoice.
    document.head.pp_kurs = 25.14_d;
    document.head.datod = {};
    EXPECT_THROW(storeForeign(books, document), Refusal);
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());
}

// The pending row's crowns come from the units that the form took; once another station has changed them, the store
// refuses, and the form, shown again under the new units, stores what they give.
TEST_F(ForeignInvoices, AnInvoiceWhoseCurrencyUnitsChangedMeanwhileIsNotStored)
{
    ForeignDocument document = prepared();
    document.head.llzal = 150;
    test::Workstation second(*this);
    second.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    // The document remembers the units it was begun with in run.units, and storing compares them
    // with the list. Taking over the new count of 100 lets it pass, and the crowns follow: 850 ×
    // 25.14 / 100 = 213.69 and −150 × 25.14 / 100 = −37.71.
    EXPECT_EQ(test::refusalOf([&] { storeForeign(books, document); }), posting::currencyUnitsChanged);
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());

    document.run.units = 100;
    const Fakturyr row = storeForeign(books, document).pending.value();
    EXPECT_EQ(row.casfa, 213.69_d);
    EXPECT_EQ(row.zalfa, -37.71_d);
}

// A unit count below zero, left in an old currency list, would turn the sign of the invoice's crowns.
// The form showed the fields of a VAT payer and took its rates; another station has unticked the payer since.
TEST_F(ForeignInvoices, AnInvoiceIsNotStoredOnceAnotherStationHasChangedTheVatSettings)
{
    const ForeignDocument document = prepared();
    test::Workstation second(*this);
    second.configure([](Dod& company) { company.ddph = false; });
    EXPECT_EQ(test::refusalOf([&] { storeForeign(books, document); }), posting::vatSettingsChanged);
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());
}

TEST_F(ForeignInvoices, AnInvoiceInACurrencyCountedBelowZeroIsNotBegun)
{
    books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = -1; });
    // The refusal comes from foreignRun, before a document exists, so nobody fills in an invoice
    // that could not be stored.
    EXPECT_EQ(test::refusalOf([&] { foreignRun(books, form); }), "Množství měny EUR v číselníku měn je záporné !");
}

// A proforma uses up the prepared items and leaves one row named PROFORMAFAKTURA in vstup, with
// its number in zcis. The next invoice finds the proforma by that marker and reads the items from
// its copy.
TEST_F(ForeignInvoices, AProformaLeavesAMarkerFromWhichTheNextInvoiceTakesItsItems)
{
    ForeignDocument proforma = prepared();
    proforma.proforma = true;
    proforma.head.llzal = 500;
    storeForeign(books, proforma);
    const Vstup marker = books.vstup.find(Vstup::Znar == "PROFORMAFAKTURA").value();
    EXPECT_EQ(marker.zcis, 1);
    // The advance asked for is in the proforma's currency, and in crowns at its rate.
    const Fakturyr row = books.fakturyr.row();
    // The pending row stands for the advance of 500 and not for the items: 500 in euros and 500 ×
    // 25.14 = 12,570 in crowns.
    EXPECT_EQ(std::tie(row.casmfa, row.casfa, row.casfa0, row.cizmfa, row.menafa, row.kursfa),
              std::tuple(500_d, 12570_d, 12570_d, true, QString("EUR"), 25.14_d));
    EXPECT_EQ(row.ad2fa, "zál.fa 1");
    EXPECT_FALSE(invoices::kontr_dd(books, row).wrongSum);
    EXPECT_FALSE(invoices::kontrola(books, invoices::Buffer::of(books, "O"), invoices::Storing::All));

    ForeignDocument invoice = newForeign(books, foreignRun(books, form), today);
    EXPECT_EQ(invoice.head.fakp, 2);
    // One group is left to offer, the proforma's. The original items no longer appear under number
    // 0, so they cannot be invoiced a second time beside it.
    ASSERT_EQ(preparedGroups(books), (std::vector<PreparedGroup>{{2001, 1}}));
    takeGroup(books, invoice, {2001, 1});
    EXPECT_EQ(invoice.head.items.size(), std::size_t(blankRows));
    EXPECT_EQ(invoice.head.items[0].zcas, 800);
    storeForeign(books, invoice);
    // Once the invoice is stored, the marker counts as used and carries the invoice's number 2, so
    // the proforma is not offered again.
    EXPECT_TRUE(books.vstup.read(marker.recno).zsou);
    EXPECT_EQ(books.vstup.read(marker.recno).faktura, 2);
}

// The corrected advance is counted at the corrected rate, 600 × 25 = 15,000, while the reference
// to the proforma and the fields zalohova and drufa stay as they were before.
TEST_F(ForeignInvoices, ACorrectedProformaStaysAnAdvanceOfWhatItAsks)
{
    ForeignDocument proforma = prepared();
    proforma.proforma = true;
    proforma.head.llzal = 500;
    const Opisy copy = storeForeign(books, proforma).copy;
    const Fakturyr before = books.fakturyr.row();

    ForeignDocument correction = foreignOf(books, copy);
    correction.head.llzal = 600;
    // Its advance is counted in crowns at its rate, which it cannot do without.
    correction.head.pp_kurs = 0;
    EXPECT_THROW(storeForeign(books, correction, copy), Refusal);
    correction.head.pp_kurs = 25;
    const Fakturyr row = storeForeign(books, correction, copy).pending.value();
    EXPECT_EQ(std::tie(row.casfa, row.casfa0, row.casmfa, row.cizmfa, row.ad2fa, row.zalohova, row.drufa),
              std::tuple(15000_d, 15000_d, 600_d, true, QString("zál.fa 1"), before.zalohova, before.drufa));
    EXPECT_EQ(books.opisy.row().ozal, 600);

    // Without the advances kept among the unsaved invoices a proforma has no row to find.
    books.fakturyr.zap();
    books.dodf.edit([](Dodf& settings) { settings.dulozf = false; });
    const IssueOutcome copyOnly = storeForeign(books, foreignOf(books, books.opisy.row()), books.opisy.row());
    // Neither a changed row nor a request to look for one may come back, since under this setting
    // a missing pending row is the normal state.
    EXPECT_FALSE(copyOnly.pending || copyOnly.seeksPending);
}

TEST_F(ForeignInvoices, AProformaCorrectedToAnotherCustomerAndNumberStaysAProformaOfThatCustomer)
{
    ForeignDocument proforma = prepared();
    proforma.proforma = true;
    proforma.head.llzal = 500;
    const Opisy copy = storeForeign(books, proforma).copy;

    ForeignDocument correction = foreignOf(books, copy);
    takeForeignPartner(correction, books.afm.find(Afm::Fcis == 1002).value());
    correction.head.fakp = 9;
    const Opisy corrected = storeForeign(books, correction, copy).copy;

    // Reprinted and corrected again, it is still the proforma that asks for the advance, and the next invoice of
    // that customer takes it over under its new number.
    EXPECT_TRUE(foreignOf(books, corrected).proforma);
    // The second correction starts from the copy that the first one returned, so it depends on the
    // new customer and number having reached the pending row and the marker too. If either had
    // kept number 1, the row would not be found or the group would be offered under the old
    // number.
    ForeignDocument again = foreignOf(books, corrected);
    again.head.llzal = 700;
    const IssueOutcome second = storeForeign(books, again, corrected);
    ASSERT_TRUE(second.pending);
    EXPECT_EQ(std::tie(second.pending->casmfa, second.pending->cfmfa, second.pending->ad2fa),
              std::tuple(700_d, qint64(1002), QString("zál.fa 9")));
    EXPECT_EQ(books.fakturyr.all().count(), 1);
    EXPECT_EQ(preparedGroups(books), (std::vector<PreparedGroup>{{1002, 9}}));
}

TEST_F(ForeignInvoices, AProformaCopyThatDoesNotReadLeavesTheInvoiceAsItWas)
{
    // The line has a text padded to 40 characters followed by letters where a number is expected.
    // The marker with the same number 7 makes the proforma one that can be chosen.
    books.opisy.append({.dru = "C", .cis = 7, .ozbozi = QString("Montage").leftJustified(40) + "  x,yz\r"});
    books.vstup.append({.zcfm = 2001, .zcis = 7, .znar = "PROFORMAFAKTURA"});
    ForeignDocument document = prepared();
    const QString before = encodeForeignItems(document.head.items);
    try {
        takeGroup(books, document, {2001, 7});
        // FAIL returns from the test at once, so the comparison at the end is reached through the
        // catch. It shows that the copy is read completely before any item of the document is
        // replaced.
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Opis dokladu 7 má chybný řádek 1.");
    }
    EXPECT_EQ(encodeForeignItems(document.head.items), before);
}

TEST_F(ForeignInvoices, ACorrectionKeepsTheCaptionsAndFindsItsRowByTheNumberItHad)
{
    form.nappat1 = "Ausgestellt von: J. Novák";
    form.nappat3 = "Tel. 777 123 456";
    ForeignDocument document = prepared();
    const Opisy copy = storeForeign(books, document).copy;
    // The stored form gets another title after the invoice was issued. The correction must still
    // carry RECHNUNG, because its captions come from the copy and not from the form as it is now.
    books.faktvz.edit(form.recno, [](Faktvz& changed) { changed.napfak = "INVOICE"; });

    ForeignDocument correction = foreignOf(books, copy);
    EXPECT_EQ(correction.head.items[0].zcas, 800);
    // A reprint gives a user's layout the title line and the footer lines of the first print.
    const auto first = foreignPrintValues(books, document), again = foreignPrintValues(books, correction);
    for (const char* value : {"lltxt", "pp_pat1", "pp_pat2", "pp_pat3"})
        EXPECT_EQ(again.at(value), first.at(value)) << value;
    correction.head.items[0].zmno = 5;
    correction.head.items[0].zcas = 1000;
    correction.head.fakp = 9;
    correction.head.datpl = correction.head.datpl.addDays(-1);
    // The document now has number 9, so its pending row can be found only by the number in the
    // copy passed along. The new sum is 5 × 200 + 200 = 1,200, and the row takes over the new
    // number and date.
    const IssueOutcome corrected = storeForeign(books, correction, copy);
    EXPECT_EQ(corrected.copy.cis, 9);
    EXPECT_EQ(corrected.copy.onapfak, "RECHNUNG");
    EXPECT_EQ(corrected.pending.value().casmfa, 1200);
    EXPECT_EQ(corrected.pending->cisfa, 9);
    EXPECT_EQ(corrected.pending->duzpfa, correction.head.datpl);
    // The counter still stands where issuing left it, although the correction was given number 9
    // by hand.
    EXPECT_EQ(books.dodf.row().dfac, 2);
}

} // namespace

} // namespace obrix::issuing
