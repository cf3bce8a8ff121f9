#include "invoices/rules/entry.h"
#include "invoices/rules/storing.h"
#include "issuing/forms/posting_confirmation.h"
#include "issuing/rules/copy_codec.h"
#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/invoice_print.h"
#include "issuing/rules/preparation.h"
#include "issuing/rules/preparation_store.h"
#include "issuing/rules/templates.h"
#include "issuing/tests/issuing_fixture.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/vat_balance.h"

namespace obrix::issuing {

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::Gt;

using IssueStore = IssuingTest;

TEST_F(IssueStore, AGoodsInvoiceLeavesItsCopyCounterPendingRowAndLines)
{
    const IssueOutcome stored = store(example());
    const Fakturyr row = stored.pending.value();
    EXPECT_EQ(row.casfa, 406);
    EXPECT_EQ(row.casfa1, 250.40_d);
    EXPECT_EQ(row.casfa2, 100.05_d);
    EXPECT_EQ(row.danfa1, 35.10_d);
    EXPECT_EQ(row.danfa2, 20.10_d);
    EXPECT_EQ(row.ad2fa, "fa 212001");
    EXPECT_EQ(row.obdfa, Period(201203));
    EXPECT_EQ(row.datfa, QDate(2012, 3, 29));
    EXPECT_TRUE(row.muc);
    EXPECT_THAT(linesOf(row),
                ElementsAre(FieldsAre(31100, 406, 0), FieldsAre(34310, 0, 35.10_d), FieldsAre(34320, 0, 20.10_d),
                            FieldsAre(60400, 0, 100.05_d), FieldsAre(60200, 0, 250.75_d)));
    EXPECT_EQ(books.dodf.row().dfak, 212002);

    const Opisy copy = books.opisy.row();
    EXPECT_EQ(copy.ocastka, 406);
    EXPECT_EQ(copy.dru, "F");
    const QStringList lines = copy.ozbozi.split(u'\r', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), blankRows);
    EXPECT_TRUE(std::ranges::all_of(lines, [](const QString& line) { return line.size() == 90; }));
    EXPECT_EQ(encodeItems(documentOf(copy).items), encodeItems(example().items));

    // The invoice ledger takes the pending row into the register, and journals its lines.
    const std::vector<Faktury> registered = invoices::ulozfa(books, invoices::Buffer::of(books, "O"),
                                                             invoices::Storing::All, posting::zamkni_hkf(books, "F"));
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].casfa, 406);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Did == registered[0].id).count(), 5);
    EXPECT_FALSE(books.fakturyr.all().exists());
}

// Another station changes the VAT settings while this one has the document open, whose VAT and rate groups were
// worked out from the settings before: the store refuses rather than issue VAT that the company does not charge, leave
// out VAT that it does or count an item in a group of another rate, and writes nothing.
TEST_F(IssueStore, VatSettingsChangedElsewhereMeanwhileStopTheStore)
{
    using Change = std::function<void(Dod&)>;
    const std::pair<Change, Change> cases[] = {
        {[](Dod& company) { company.ddph = true; }, [](Dod& company) { company.ddph = false; }},
        {[](Dod& company) { company.ddph = false; }, [](Dod& company) { company.ddph = true; }},
        {[](Dod& company) { company.ddph = true; }, [](Dod& company) { company.dsd2 = 21; }},
        {[](Dod& company) { company.ddph = true; }, [](Dod& company) { company.dsd3 = 15; }},
    };
    const Dod initial = books.dod.row();
    for (const auto& [before, meanwhile] : cases) {
        configure(before);
        const IssuedDocument document = example();
        const IssuePlan plan = planIssue(books, document);
        test::Workstation second(*this);
        second.configure(meanwhile);
        EXPECT_EQ(test::refusalOf([&] { storeIssue(books, document, plan); }), posting::vatSettingsChanged);
        EXPECT_FALSE(books.opisy.all().exists());
        EXPECT_FALSE(books.fakturyr.all().exists());
        EXPECT_EQ(books.dodf.row().dfak, 212001);
        second.configure([&](Dod& company) {
            company.dsd2 = initial.dsd2;
            company.dsd3 = initial.dsd3;
        });
    }
}

// The refusal leaves the form open with all that was typed; shown again, it works the document out under the settings
// as they are now, and the store takes it.
TEST_F(IssueStore, AfterTheRefusalTheDocumentIsStoredUnderTheSettingsAsTheyAreNow)
{
    configure([](Dod& company) { company.ddph = false; });
    const IssuedDocument document = example();
    const IssuePlan plan = planIssue(books, document);
    test::Workstation second(*this);
    second.configure([](Dod& company) { company.ddph = true; });
    EXPECT_EQ(test::refusalOf([&] { storeIssue(books, document, plan); }), posting::vatSettingsChanged);

    const Fakturyr row = storeIssue(books, document, planIssue(books, document)).pending.value();
    EXPECT_TRUE(row.mdd);
    EXPECT_EQ(row.danfa1, 35.10_d);
    EXPECT_EQ(row.danfa2, 20.10_d);
}

// The revenue of each account and centre is one line, by account and then centre whatever the order of the items; the
// other lines take the document's centre, and the counter line comes last.
TEST_F(IssueStore, RevenueLinesGoByAccountAndCentre)
{
    configure([](Dod& company) { company.dstr = true; });
    for (const int centre : {3, 5, 7})
        books.str.append({.scis = centre});
    books.dodf.edit([](Dodf& settings) { settings.dstf = 3; });
    books.ccenik.where(Ccenik::Ccis == 1).edit([](Ccenik& item) { item.cstr = 7; });
    books.ccenik.append({.ccis = 2, .cnar = "Lak", .csaz = 14, .ccen = 10, .cucet = 60200, .cstr = 5});
    IssuedDocument document = example();
    document.items[1] = {.zcis = 2, .znar = "Lak", .zmno = 1, .zcen = 10, .zsaz = 14, .cenb = 10, .zcastka = 11.40_d};
    document.items[2] = document.items[0];

    QStringList lines;
    for (const posting::PostingLine& line : planIssue(books, document).proposal)
        lines << QString("%1/%2 %3 %4").arg(line.ucet).arg(line.str).arg(line.md.toString(2), line.dal.toString(2));
    EXPECT_THAT(lines, ElementsAre("31100/3 252,00 0,00", "34310/3 0,00 1,40", "34320/3 0,00 40,10",
                                   "60200/5 0,00 10,00", "60400/7 0,00 200,10", "60200/3 0,00 0,40"));
}

TEST_F(IssueStore, ACreditNoteRoundsItsVatAfterTheSignAndKeepsAPositiveCopy)
{
    const Fakturyr row = store(example(CreditNote)).pending.value();
    EXPECT_EQ(row.danfa1, -35);
    EXPECT_EQ(row.danfa2, -20);
    EXPECT_EQ(row.casfa, -405);
    EXPECT_THAT(linesOf(row).back(), FieldsAre(60200, 0, -249.95_d));
    EXPECT_EQ(books.opisy.row().ocastka, 406);
    EXPECT_EQ(books.opisy.row().otyp, CreditNote);
}

// A company at 15 % and 21 % keeps last year's 14 % and 20 % as its further rates: a credit note of last year's invoice
// charges each item at its own rate, in the column of its kind of rate.
TEST_F(IssueStore, AnItemAtAFurtherRateKeepsItsRateInTheColumnOfItsKind)
{
    configure([](Dod& company) {
        std::tie(company.dsd1, company.dsd2, company.dsd3, company.dsd4) = std::tuple(15, 21, 14, 20);
    });
    IssuedDocument document = example(CreditNote);
    document.items[2] = {.znar = "Lak", .zcen = 100, .zsaz = 15};
    document.items[3] = {.znar = "Štětec", .zcen = 200, .zsaz = 21};
    const Fakturyr row = store(document).pending.value();
    // 250.40 at 14 % and 100 at 15 %; 100.05 at 20 % and 200 at 21 %; each sum of VAT up to tenths after the sign.
    EXPECT_EQ(std::tuple(row.casfa1, row.danfa1, row.casfa2, row.danfa2),
              std::tuple(-350.40_d, -50_d, -300.05_d, -62_d));
}

// The amount to pay goes to the decimals the settings name, halves away from zero on either sign; the print states the
// same figure, and the counter line takes up the rounding, so the proposal balances.
TEST_F(IssueStore, TheAmountIsRoundedToTheSettingsDecimalsAndItsPrintAndLinesAgree)
{
    struct Case {
        int decimals;
        Decimal price, invoiced;
    };
    for (const auto& [decimals, price, invoiced] :
         {Case{0, 234.50_d, 235}, Case{0, 234.49_d, 234}, Case{1, 234.45_d, 234.50_d}, Case{1, 234.44_d, 234.40_d},
          Case{2, 234.45_d, 234.45_d}})
        for (const int kind : {Invoice, CreditNote}) {
            books.dodf.edit([&](Dodf& settings) { settings.dzaokrc = decimals; });
            IssuedDocument document = example(kind);
            document.items[0] = {.znar = "Doprava", .zcen = price, .zsaz = 0, .cenb = price, .zcastka = price};
            document.items[1] = {};
            const Decimal sign = kind == CreditNote ? -1 : 1;
            const IssuePlan plan = planIssue(books, document);
            SCOPED_TRACE(price.toString().toStdString() + " to " + std::to_string(decimals) + ", kind " +
                         std::to_string(kind));
            EXPECT_EQ(plan.pending.row.casfa, invoiced * sign);
            EXPECT_EQ(plan.copy.ocastka, invoiced);
            EXPECT_EQ(prepareInvoicePrint(books, document).values.at("fakc").toNumber(), invoiced * sign);
            EXPECT_EQ(posting::differenceOf(plan.proposal), 0);
            EXPECT_EQ(plan.proposal.back().dal, invoiced * sign);
        }
}

TEST_F(IssueStore, ARowOfNoPriceCountsNothing)
{
    IssuedDocument document = example();
    document.items[0].zcen = 0;
    document.items[2] = {.znar = "Lak", .zmno = 1, .zsaz = 15};
    const Fakturyr row = store(document, false).pending.value();
    EXPECT_EQ(row.casfa2, 0);
    EXPECT_EQ(row.casfa, 286);
    EXPECT_FALSE(row.muc);
    EXPECT_FALSE(books.doklfr.all().exists());
}

// Prices with VAT are split by the coefficient of their rate, a row of no VAT goes to the untaxed base, and the paid
// advance is taken off the amount to pay when the settings say so.
TEST_F(IssueStore, PricesWithVatAreSplitByTheCoefficientAndTheAdvanceIsDeducted)
{
    books.dodf.edit([](Dodf& settings) {
        settings.ddphf = true;
        settings.dodectz = true;
    });
    IssuedDocument document = example();
    document.items[2] = {.znar = "Doprava", .zcen = 50, .zsaz = 0};
    document.llzal = 100;
    const Fakturyr row = store(document, false).pending.value();
    EXPECT_EQ(row.casfa0, 50);
    EXPECT_EQ(row.casfa1, 219.65_d);
    EXPECT_EQ(row.danfa1, 30.80_d);
    EXPECT_EQ(row.casfa2, 83.37_d);
    EXPECT_EQ(row.danfa2, 16.70_d);
    EXPECT_EQ(row.casfa, 301);
}

TEST_F(IssueStore, RefusesADocumentWithoutItsDatesOrWithARateTheCompanyDoesNotCharge)
{
    const auto withoutSupply = [](IssuedDocument& document) { document.datpl = {}; };
    const auto withoutSending = [](IssuedDocument& document) { document.datod = {}; };
    const auto atFifteen = [](IssuedDocument& document) {
        document.items[2] = {.znar = "Lak", .zmno = 1, .zcen = 100, .zsaz = 15};
    };
    for (const auto& [spoil, text] :
         {std::pair<std::function<void(IssuedDocument&)>, QString>{withoutSupply, "Zadejte datum zdanitelného plnění."},
          {withoutSending, "Zadejte datum odeslání."},
          {atFifteen, "Řádek 3 má sazbu DPH 15 %, kterou firma neuplatňuje."}}) {
        IssuedDocument document = example();
        // The store checks again what the plan was made from: the document may have changed since.
        const IssuePlan plan = planIssue(books, document);
        spoil(document);
        try {
            storeIssue(books, document, plan);
            ADD_FAILURE() << text.toStdString();
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.text(), text);
        }
        EXPECT_THROW(planIssue(books, document), Refusal) << text.toStdString();
    }
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());
    EXPECT_EQ(books.dodf.row().dfak, 212001);
}

TEST_F(IssueStore, ADocumentInAnotherCurrencyKeepsTheVatItsPrintStates)
{
    if (!books.meny.where(Meny::Mena == "EUR").exists())
        books.meny.append({.mena = "EUR", .mnozst = 1});
    IssuedDocument document = example();
    document.pp_mena = "EUR";
    document.pp_kurs = 25.14_d;
    const InvoicePrint print = prepareInvoicePrint(books, document);
    const Fakturyr row = store(document, false).pending.value();
    EXPECT_EQ(row.danfa1, 881.41_d);
    EXPECT_EQ(row.danfa2, 503.05_d);
    EXPECT_EQ(row.danfa1, print.values.at("sdan1").toNumber());
    EXPECT_EQ(row.danfa2, print.values.at("sdan2").toNumber());
    // 6 295.06 + 2 515.26 + 881.41 + 503.05, in whole crowns.
    EXPECT_EQ(row.casfa, 10195);

    // At a rate of 1 the document is totalled, and its VAT rounded, as one in crowns.
    document.pp_kurs = 1;
    EXPECT_EQ(store(document, false).pending.value().danfa1, 35.10_d);
}

// The form worked the crowns out under the units that the list then quoted the rate for; once another station has
// changed them, the store refuses rather than write a hundredfold amount, and the document, shown again under the new
// units, stores the crowns that it prints.
TEST_F(IssueStore, ADocumentInACurrencyWhoseUnitsChangedMeanwhileIsRefused)
{
    IssuedDocument document = example();
    document.pp_mena = "EUR";
    document.pp_kurs = 25.14_d;
    document.currencyUnits = 1;
    const IssuePlan plan = planIssue(books, document);
    test::Workstation second(*this);
    second.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    EXPECT_EQ(test::refusalOf([&] { storeIssue(books, document, plan); }), posting::currencyUnitsChanged);
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());

    document.currencyUnits = 100;
    const InvoicePrint print = prepareInvoicePrint(books, document);
    const Fakturyr row = store(document, false).pending.value();
    EXPECT_EQ(row.danfa1, 8.81_d);
    EXPECT_EQ(row.danfa1, print.values.at("sdan1").toNumber());
    EXPECT_EQ(row.danfa2, print.values.at("sdan2").toNumber());
}

// A discount line may bring the total to nothing while the bases in crowns still hang on the units.
TEST_F(IssueStore, ADocumentWhoseItemsNetToNothingIsRefusedOnceItsCurrencyUnitsChanged)
{
    IssuedDocument document = example();
    document.items[1] = {.znar = "Sleva", .zcen = -120.06_d, .cenb = -120.06_d, .zcastka = -120.06_d};
    document.pp_mena = "EUR";
    document.pp_kurs = 25.14_d;
    document.currencyUnits = 1;
    ASSERT_TRUE(amountsOf(books, document).foreign.isZero());
    const IssuePlan plan = planIssue(books, document);
    test::Workstation second(*this);
    second.books.meny.where(Meny::Mena == "EUR").edit([](Meny& euro) { euro.mnozst = 100; });
    EXPECT_EQ(test::refusalOf([&] { storeIssue(books, document, plan); }), posting::currencyUnitsChanged);
    EXPECT_FALSE(books.fakturyr.all().exists());
}

TEST_F(IssueStore, ACorrectionRewritesItsOwnPendingRowAndMovesNoCounter)
{
    books.fakturyr.append(
        {.obdfa = Period(201203), .drufa = "OF", .smefa = "O", .cisfa = 212001, .casfa = 10, .cfmfa = 2002});
    store(example());
    const Opisy copy = books.opisy.row();
    IssuedDocument correction = documentOf(copy);
    correction.items[0].zmno = 5;
    const IssueOutcome corrected = store(correction, true, copy);

    const Fakturyr row = corrected.pending.value();
    EXPECT_EQ(row.cfmfa, 1001);
    EXPECT_EQ(row.casfa2, 166.75_d);
    EXPECT_EQ(row.danfa2, 33.40_d);
    EXPECT_EQ(row.casfa, 486);
    EXPECT_THAT(linesOf(row),
                ElementsAre(FieldsAre(31100, 486, 0), FieldsAre(34310, 0, 35.10_d), FieldsAre(34320, 0, 33.40_d),
                            FieldsAre(60400, 0, 166.75_d), FieldsAre(60200, 0, 250.75_d)));
    EXPECT_EQ(books.fakturyr.all().count(), 2);
    EXPECT_EQ(books.fakturyr.row().casfa, 10);
    EXPECT_EQ(books.dodf.row().dfak, 212002);
    EXPECT_EQ(books.opisy.all().count(), 1);

    books.fakturyr.remove(row);
    correction = documentOf(books.opisy.row());
    correction.items[0].zmno = 1;
    EXPECT_FALSE(store(correction, true, books.opisy.row()).pending);
    EXPECT_EQ(documentOf(books.opisy.row()).items[0].zmno, 1);
    EXPECT_EQ(books.fakturyr.all().count(), 1);
}

TEST_F(IssueStore, ACorrectionLeavesThePendingRowsOfOtherKindsWithTheSameNumberAlone)
{
    const Fakturyr own = store(example(), false).pending.value();
    books.fakturyr.remove(own);
    // The rows that an advance, a tax correction and a foreign-language invoice of the same number, partner and
    // sending date leave.
    const auto otherKind = [&](const QString& purpose, bool foreign) {
        return books.fakturyr.append({.smefa = "O",
                                      .cisfa = own.cisfa,
                                      .casfa = 10,
                                      .prifa = own.prifa,
                                      .ad2fa = purpose,
                                      .cfmfa = own.cfmfa,
                                      .cizmfa = foreign});
    };
    const Opisy copy = books.opisy.row();
    for (const auto& [purpose, foreign] :
         {std::pair("zál.fa 212001", false), {"DD-§44: 212001", false}, {"fa 212001", true}}) {
        const Fakturyr other = otherKind(purpose, foreign);
        EXPECT_FALSE(store(documentOf(copy), false, copy).pending) << purpose;
        EXPECT_EQ(books.fakturyr.read(other.recno).casfa, 10) << purpose;
    }

    // Its own row, renamed in the confirmation, is found again; but not while a penalty of the same number, partner
    // and date has a copy, since the row may then be the penalty's.
    otherKind("Prkna a montáž", false);
    EXPECT_EQ(store(documentOf(copy), false, copy).pending.value().casfa, 406);
    Opisy penalty = copy;
    penalty.dru = "P";
    books.opisy.append(penalty);
    EXPECT_FALSE(store(documentOf(copy), false, copy).pending);
}

TEST_F(IssueStore, ACorrectionTellsItsPendingRowFromAPenaltysOfTheSameNumberByTheirTypes)
{
    books.dodf.edit([](Dodf& settings) { settings.ddrp = "OP"; });
    const Fakturyr own = store(example(), false).pending.value();
    const Opisy copy = books.opisy.row();
    Opisy penalty = copy;
    penalty.dru = "P";
    books.opisy.append(penalty);
    const Fakturyr penaltyRow = books.fakturyr.append(
        {.drufa = "OP", .smefa = "O", .cisfa = own.cisfa, .casfa = 50, .prifa = own.prifa, .cfmfa = own.cfmfa});

    IssuedDocument correction = documentOf(copy);
    correction.items[0].zmno = 5;
    EXPECT_EQ(store(correction, false, copy).pending.value().recno, own.recno);
    EXPECT_EQ(books.fakturyr.read(own.recno).casfa, 486);
    EXPECT_EQ(books.fakturyr.read(penaltyRow.recno).casfa, 50);

    // While both kinds take one type, the row may be either's: the correction changes only the copy.
    books.dodf.edit([](Dodf& settings) { settings.ddrp = "OF"; });
    EXPECT_FALSE(store(documentOf(copy), false, copy).pending);
    EXPECT_EQ(books.fakturyr.read(own.recno).casfa, 486);
}

TEST_F(IssueStore, ACorrectionKeepsWhatTheLedgerAddedToThePendingRow)
{
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    store(example(), false);
    // The bookkeeper gives the pending row a job, a specific symbol, a mark and a pre-posting.
    const invoices::Buffer buffer = invoices::Buffer::of(books, "O");
    invoices::BufferedInvoice entered = invoices::loadInvoice(books, buffer, books.fakturyr.row());
    entered.row.zakfa = "Z1";
    entered.row.spefa = 77;
    entered.row.vyber = entered.row.muc = entered.row.zucfa = true;
    entered.lines = invoices::proposedLines(books, entered.row);
    invoices::saveInvoice(books, buffer, entered);

    IssuedDocument correction = documentOf(books.opisy.row());
    correction.llna2 = "Dílna Vsetín";
    Fakturyr row = store(correction, false, books.opisy.row()).pending.value();
    EXPECT_EQ(std::tie(row.zakfa, row.spefa, row.vyber, row.muc, row.casfa),
              std::tuple(QString("Z1"), 77, true, true, 406_d));
    EXPECT_EQ(linesOf(row).size(), entered.lines.size());

    // Lines that no longer carry the amount go; the rest stays.
    correction = documentOf(books.opisy.row());
    correction.items[0].zmno = 5;
    row = store(correction, false, books.opisy.row()).pending.value();
    EXPECT_EQ(std::tie(row.zakfa, row.spefa, row.muc, row.casfa), std::tuple(QString("Z1"), 77, false, 486_d));
    EXPECT_TRUE(linesOf(row).empty());
}

TEST_F(IssueStore, ThePendingRowCarriesTheDocumentsDateOfTaxableSupplyIntoTheRegister)
{
    books.dod.edit([](Dod& company) { company.duzp_fa = true; });
    IssuedDocument document = example();
    document.datpl = QDate(2012, 3, 10);
    EXPECT_EQ(store(document, false).pending.value().duzpfa, QDate(2012, 3, 10));

    // A correction moves it, and the period with it.
    IssuedDocument correction = documentOf(books.opisy.row());
    correction.datpl = QDate(2012, 2, 28);
    const Fakturyr row = store(correction, false, books.opisy.row()).pending.value();
    EXPECT_EQ(std::tie(row.duzpfa, row.obdfa), std::tuple(QDate(2012, 2, 28), Period(201202)));

    // The ledger, which takes the buffer's own date when the company enters it, stores it untouched.
    const std::vector<Faktury> registered = invoices::ulozfa(books, invoices::Buffer::of(books, "O"),
                                                             invoices::Storing::All, posting::zamkni_hkf(books, "F"));
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(std::tie(registered[0].duzpfa, registered[0].prifa), std::tuple(QDate(2012, 2, 28), QDate(2012, 3, 15)));
}

TEST_F(IssueStore, AUserTypeWithItsOwnSeriesCountsThatSeries)
{
    books.nast_vf.append({.cis = 5, .nazev = "Služby", .typd = 1, .drufa = "OF", .dddfa = "B6", .vl_rada = true});
    IssuedDocument document = example(UserType + 5);
    document.lltyp = Invoice;
    document.fakp = std::max<qint64>(books.nast_vf.row().ncislo, 1);
    store(document);
    EXPECT_EQ(books.opisy.row().cis, 1);
    EXPECT_EQ(books.opisy.row().onast_vf, 5);
    EXPECT_EQ(books.nast_vf.row().ncislo, 2);
    EXPECT_EQ(books.dodf.row().dfak, 212001);
}

// Another station switches a type's own series on or off while a document of the type waits to be stored: the store
// refuses rather than advance the counter of a series that did not give the number, which the next document of the
// other series would then be given again.
TEST_F(IssueStore, ATypesSeriesSwitchedElsewhereMeanwhileStopsTheStore)
{
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    books.nast_vf.append({.cis = 5, .nazev = "Služby", .typd = 1, .drufa = "OF", .dddfa = "B6", .ncislo = 40});
    const auto ownSeries = [this](bool own) {
        test::Workstation(*this).books.nast_vf.edit(books.nast_vf.row(), [own](NastVf& type) { type.vl_rada = own; });
    };
    using Counters = std::pair<qint64, qint64>;
    const auto counters = [this] { return Counters(books.dodf.row().dfak, books.nast_vf.row().ncislo); };
    for (const bool own : {true, false}) {
        ownSeries(own);
        IssuedDocument document = example();
        chooseKind(books, document, UserType + 5);
        const qint64 numbered = own ? 40 : 212001;
        ASSERT_EQ(document.fakp, numbered);
        // Switched before the store asks its questions, or while it does.
        ownSeries(!own);
        EXPECT_THROW(planIssue(books, document), Refusal);
        ownSeries(own);
        const IssuePlan plan = planIssue(books, document);
        ownSeries(!own);
        EXPECT_THROW(storeIssue(books, document, plan), Refusal);
        EXPECT_FALSE(books.opisy.all().exists());
        EXPECT_EQ(counters(), Counters(212001, 40));

        chooseKind(books, document, UserType + 5);
        EXPECT_EQ(document.fakp, own ? 212001 : 40);
        store(document, false);
        EXPECT_EQ(counters(), own ? Counters(212002, 40) : Counters(212001, 41));
        books.transaction([&] {
            books.opisy.zap();
            books.fakturyr.zap();
            books.dodf.edit([](Dodf& settings) { settings.dfak = 212001; });
            books.nast_vf.edit(books.nast_vf.row(), [](NastVf& type) { type.ncislo = 40; });
        });
    }
    // A type deleted meanwhile leaves the number of no series.
    IssuedDocument document = example();
    chooseKind(books, document, UserType + 5);
    ASSERT_EQ(document.fakp, 40);
    books.nast_vf.remove(books.nast_vf.row());
    EXPECT_THROW(planIssue(books, document), Refusal);
}

// A type of the goods invoices' series deleted by another station: a new document of it would enter the books as an
// ordinary invoice of the settings' type and tax kind, its reverse charge kept; a copy issued under it keeps its type.
TEST_F(IssueStore, ATypeDeletedElsewhereStopsANewDocumentAndLeavesACorrectionItsType)
{
    books.drufakt.append({.drufa = "OS",
                          .nazfa = "Služby v přenesení",
                          .uctfa = 31100,
                          .smefa = "O",
                          .prefa = 60100,
                          .ud1fa = 34310,
                          .ud2fa = 34320});
    books.nast_vf.append(
        {.cis = 6, .nazev = "Přenesení", .typd = 1, .drufa = "OS", .dddfa = "B9", .str = 7, .rezim_pdp = true});
    const auto deleteType = [this] {
        test::Workstation(*this).books.nast_vf.remove(books.nast_vf.find(NastVf::Cis == 6).value());
    };
    IssuedDocument document = example();
    chooseKind(books, document, UserType + 6);
    ASSERT_TRUE(document.lbrezim_pdp);
    const IssuePlan plan = planIssue(books, document);
    deleteType();
    EXPECT_THROW(planIssue(books, document), Refusal);
    EXPECT_THROW(storeIssue(books, document, plan), Refusal);
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_EQ(books.dodf.row().dfak, 212001);

    books.nast_vf.append(
        {.cis = 6, .nazev = "Přenesení", .typd = 1, .drufa = "OS", .dddfa = "B9", .str = 7, .rezim_pdp = true});
    const Fakturyr issued = store(document, false).pending.value();
    ASSERT_EQ(issued.drufa, "OS");
    deleteType();
    IssuedDocument correction = documentOf(books.opisy.row());
    correction.items[0].zmno = 5;
    const IssueOutcome corrected = store(correction, true, books.opisy.row());
    EXPECT_EQ(corrected.copy.onast_vf, 6);
    const Fakturyr row = corrected.pending.value();
    EXPECT_EQ(row.drufa, "OS");
    EXPECT_EQ(row.strfa, 7);
    EXPECT_EQ(row.dddfa, "B9");
    EXPECT_NE(row.casfa, issued.casfa);
    // Posted at issue, it goes to the accounts of its own invoice type.
    EXPECT_THAT(linesOf(row), Contains(FieldsAre(60100, 0, Gt(0))));

    // Taken as a template, the copy gives a document of the fixed kind, charged and numbered as the goods invoices.
    IssuedDocument fromTemplate = newGoodsInvoice(books, QDate(2012, 3, 16));
    takeTemplate(books, fromTemplate, books.opisy.row());
    EXPECT_EQ(fromTemplate.lltypp, Invoice);
    EXPECT_FALSE(fromTemplate.lbrezim_pdp);
    EXPECT_EQ(fromTemplate.fakp, books.dodf.row().dfak);
    EXPECT_NO_THROW(planIssue(books, fromTemplate));
}

TEST_F(IssueStore, ReverseChargeChargesNoVat)
{
    IssuedDocument document = newGoodsInvoice(books, QDate(2012, 3, 15));
    document.lbrezim_pdp = true;
    document.items[0] = {.znar = "Dřevo", .zmno = 10, .zcen = 100, .zsaz = 20, .zcastka = 1000};
    const Fakturyr row = store(document, false).pending.value();
    EXPECT_EQ(row.casfa, 1000);
    EXPECT_EQ(row.danfa2, 0);
    EXPECT_TRUE(books.opisy.row().rezim_pdp);
}

TEST_F(IssueStore, AnotherCurrencyCountsInCrownsAtItsRateAndIsRefusedWithoutOne)
{
    IssuedDocument document = newGoodsInvoice(books, QDate(2012, 3, 15));
    document.pp_mena = "EUR";
    document.pp_kurs = 25;
    document.items[0] = {.znar = "Dřevo", .zmno = 1, .zcen = 10, .zsaz = 20, .cenb = 10, .zcastka = 12};
    const IssuePlan plan = planIssue(books, document);

    // A currency without a rate would leave the invoice at nothing in crowns.
    for (const Decimal rate : {Decimal(), Decimal(-25)}) {
        document.pp_kurs = rate;
        EXPECT_THROW(planIssue(books, document), Refusal);
        EXPECT_THROW(storeIssue(books, document, plan), Refusal);
    }
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());
    EXPECT_EQ(books.dodf.row().dfak, 212001);

    document.pp_kurs = 25;
    const Fakturyr row = store(document, false).pending.value();
    EXPECT_EQ(row.casfa2, 250);
    EXPECT_EQ(row.danfa2, 50);
    EXPECT_EQ(row.casfa, 300);
    EXPECT_TRUE(row.cizmfa);
    EXPECT_EQ(row.casmfa, 12);
}

TEST_F(IssueStore, PreparedItemsTakenBackOrBilledMeanwhileAreNotBilledTwice)
{
    const auto prepare = [&] {
        savePrepared(books, 1001,
                     {{.znar = "Skříň", .zmno = 1, .zcen = 450, .zsaz = 20},
                      {.znar = "Police", .zmno = 1, .zcen = 80, .zsaz = 20}});
    };
    const auto taken = [&] {
        IssuedDocument document = example();
        takePrepared(books, document, 1001);
        IssuePlan plan = planIssue(books, document);
        plan.marksPrepared = true;
        return std::pair(document, plan);
    };
    prepare();
    const auto [mine, plan] = taken();
    // The preparation on another station takes the items back and saves them again, unbilled.
    loadPreparedBack(books, 1001);
    prepare();
    EXPECT_EQ(test::refusalOf([&] { storeIssue(books, mine, plan); }), preparedMeanwhile);
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());
    EXPECT_EQ(books.vstup.where(Vstup::Zsou == false).count(), 2);

    // Items that an invoice has billed already are not billed again.
    const auto [first, itsPlan] = taken();
    storeIssue(books, first, itsPlan);
    EXPECT_EQ(test::refusalOf([&] { storeIssue(books, first, itsPlan); }), preparedMeanwhile);
    EXPECT_EQ(books.fakturyr.all().count(), 1);
    EXPECT_EQ(books.dodf.row().dfak, 212002);
}

TEST_F(IssueStore, TheConfirmationPostsByTheEditorWithTheEditedTextOrDeclines)
{
    IssuePlan plan = planIssue(books, example());
    user.start([&] { confirmPosting(books, plan); });
    EXPECT_EQ(user.value("Variabilní symbol:"), "212001");
    user.fill("Text:", "fa 212001 prkna").shot("confirmation").click("Zaúčtovat");
    user.press(Qt::CTRL | Qt::Key_Return).finish();
    EXPECT_TRUE(plan.pending.row.muc);
    EXPECT_EQ(plan.pending.lines, plan.proposal);
    const Fakturyr row = storeIssue(books, example(), plan).pending.value();
    EXPECT_EQ(row.ad2fa, "fa 212001 prkna");
    EXPECT_TRUE(row.zucfa);
    EXPECT_EQ(linesOf(row).size(), 5);

    user.start([&] { confirmPosting(books, plan); });
    user.press(Qt::Key_Escape).finish();
    EXPECT_FALSE(plan.pending.row.muc);
    EXPECT_TRUE(plan.pending.lines.empty());
}

TEST(CopyCodec, ReadsBackWhatItWroteWithEitherSeparatorAndOlderShortLines)
{
    const std::vector<IssuedItem> items = {{.zcis = 999,
                                            .znar = "Žluťoučký kůň",
                                            .zmno = 1.125_d,
                                            .zcen = -12.5_d,
                                            .zjme = "m",
                                            .zsaz = 14,
                                            .zcastka = 99999999.99_d,
                                            .zaloha = "Z"},
                                           {}};
    EXPECT_EQ(decodeItems(encodeItems(items), 7), items);
    // An indented text keeps its indent.
    EXPECT_EQ(decodeItems(encodeItems({{.znar = "  - řezání na míru"}}), 7).front().znar, "  - řezání na míru");
    const QString old = QString("Stará položka").leftJustified(40) + "       2.000  ks       10.50 20       25.20";
    const auto oldItem = ElementsAre(
        IssuedItem{.znar = "Stará položka", .zmno = 2, .zcen = 10.5_d, .zjme = "ks", .zsaz = 20, .zcastka = 25.2_d});
    EXPECT_THAT(decodeItems(old + "\r\rkrátká\r", 7), oldItem);
    // Lines ended by CR LF or LF alone, the last one without its end.
    EXPECT_THAT(decodeItems("krátká\r\n" + old + "\r\n", 7), oldItem);
    EXPECT_THAT(decodeItems("krátká\n" + old, 7), oldItem);
    EXPECT_EQ(decodeItems(encodeItems(items).replace("\r", "\r\n"), 7), items);
}

TEST(CopyCodec, RefusesAValueTooWideAndALineThatDoesNotRead)
{
    EXPECT_THROW(encodeItems({{.znar = QString(41, u'x')}}), Refusal);
    EXPECT_THROW(encodeItems({{.zmno = 1234567}}), Refusal);
    EXPECT_THROW(encodeItems({{.zcen = 1.005_d}}), Refusal);

    const QString good = encodeItems({{.znar = "A", .zmno = 1, .zcen = 2, .zsaz = 20, .zcastka = 2.4_d}});
    const auto changed = [&](int at, const QString& with) { return QString(good).replace(at, with.size(), with); };
    for (const QString& bad :
         {changed(45, "x"), changed(48, " 1"), changed(69, "-1"), changed(87, "x"), changed(81, ","),
          QString(good).insert(85, "12345"), good.left(45), good.left(80), good.left(87)}) {
        try {
            decodeItems("\r" + bad, 212001);
            ADD_FAILURE() << bad.toStdString();
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.text(), "Opis dokladu 212001 má chybný řádek 2.");
        }
    }
}

} // namespace

} // namespace obrix::issuing
