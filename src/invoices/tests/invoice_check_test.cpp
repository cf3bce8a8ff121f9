#include "invoices/rules/invoice_check.h"
#include "invoices/tests/entry_fixture.h"
#include "posting/rules/vat_balance.h"

namespace obrix::invoices {
namespace {

using test::refusalOf;
using testing::ElementsAre;

class InvoiceCheck : public EntryTest {
public:
    /// A supplier's invoice of 100,00 as the form would save it, untaxed and pre-posted.
    BufferedInvoice typed(const std::function<void(Fakturyr&)>& change = {})
    {
        BufferedInvoice invoice = newInvoice(books, buffer, EntryDefaults::of(books, buffer));
        Fakturyr& row = invoice.row;
        row.casfa = row.casfa0 = 100;
        row.muc = row.zucfa = true;
        invoice.lines = proposedLines(books, row);
        if (change)
            change(row);
        return invoice;
    }

    const Buffer buffer = Buffer::of(books, "D");
};

/// What the entry form refuses, saving into the buffer refuses alike when it is called alone, and nothing is saved.
TEST_F(InvoiceCheck, SavingRefusesWhatTheFormRefuses)
{
    const struct {
        const char* what;
        std::function<void(Fakturyr&)> change;
        QString refusal;
        InvoiceBox box = InvoiceBox::Unchanged;
    } cases[] = {
        {"a customer's type", [&](Fakturyr& row) { takeType(row, type("OF")); }, "Chybně zadaný druh faktury",
         InvoiceBox::Type},
        {"a type of the other side left blank", [](Fakturyr& row) { row.smefa.clear(), row.drufa = "OF"; },
         "Chybně zadaný druh faktury", InvoiceBox::Type},
        {"an amount changed after the pre-posting", [](Fakturyr& row) { row.casfa = row.casfa0 = 150; },
         "Chybně zaúčtováno       150"},
        {"a split that misses the amount", [](Fakturyr& row) { row.casfa0 = 98.99_d; }, "Chybně zadané daně"},
        {"a negative rate of a currency",
         [](Fakturyr& row) {
             row.cizmfa = true;
             row.menafa = "EUR";
             row.casmfa = -4;
             row.kursfa = -25;
         },
         "Kurs nesmí být záporný !", InvoiceBox::Rate},
        {"VAT counted into a total that holds the bases only",
         [](Fakturyr& row) {
             row.dddfa = "A4";
             row.muc = row.zucfa = false;
             row.casfa = 120;
             row.casfa0 = 0;
             row.casfa2 = 100;
             row.danfa2 = 20;
         },
         "Chybně zadané daně"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const BufferedInvoice invoice = typed(each.change);
        const auto fault = checkInvoice(books, buffer, invoice);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->refusal.text(), each.refusal);
        EXPECT_EQ(fault->box, each.box);
        EXPECT_EQ(refusalOf([&] { saveInvoice(books, buffer, invoice); }), each.refusal);
        EXPECT_EQ(books.fakturyd.all().withDeleted().count() + books.doklfd.all().withDeleted().count(), 0);
    }
}

// The list offers no withdrawn type; another station has withdrawn the one typed while the form was open.
TEST_F(InvoiceCheck, AWithdrawnTypeIsRefusedToAnyInvoiceButThoseThatHaveIt)
{
    const BufferedInvoice typedBefore = typed();
    ASSERT_EQ(typedBefore.row.drufa, "DF");
    const Fakturyr saved = saveInvoice(books, buffer, typed());
    changeType("DF", [](Drufakt& row) { row.zrusena = true; });
    const auto fault = checkInvoice(books, buffer, typedBefore);
    ASSERT_TRUE(fault);
    EXPECT_EQ(std::pair(fault->refusal.text(), fault->box),
              std::pair(QString("Druh faktury DF je zrušen."), InvoiceBox::Type));
    EXPECT_EQ(refusalOf([&] { saveInvoice(books, buffer, typedBefore); }), "Druh faktury DF je zrušen.");
    EXPECT_EQ(books.fakturyd.count(), 1);

    BufferedInvoice again = loadInvoice(books, buffer, saved);
    again.row.ad1fa = "Dodavatel";
    EXPECT_FALSE(checkInvoice(books, buffer, again));
    EXPECT_EQ(saveInvoice(books, buffer, again).ad1fa, "Dodavatel");
}

// Another station made the company a VAT payer while the form, which offered no split, was open: the invoice is not
// stored without its VAT, and the form, now offering the split, stores it once the split is filled in.
TEST_F(InvoiceCheck, AnInvoiceTypedForNoVatPayerIsHeldOnceAnotherStationHasMadeTheCompanyOne)
{
    configure([](Dod& company) { company.ddph = false; });
    BufferedInvoice invoice = typed([](Fakturyr& row) { row.casfa0 = 0; });
    test::Workstation second(*this);
    second.configure([](Dod& company) { company.ddph = true; });
    EXPECT_EQ(refusalOf([&] { saveInvoice(books, buffer, invoice); }), posting::vatSettingsChanged);
    EXPECT_TRUE(books.station.cfdph);
    EXPECT_FALSE(books.fakturyd.all().exists());

    invoice.row.casfa0 = 100;
    EXPECT_EQ(saveInvoice(books, buffer, invoice).casfa0, 100);
}

TEST_F(InvoiceCheck, AnAdvanceInvoiceCarriesNeitherPostingNorSplit)
{
    const BufferedInvoice advance = typed([&](Fakturyr& row) {
        takeType(row, type("ZD"));
        row.casfa = 150;
    });
    EXPECT_FALSE(checkInvoice(books, buffer, advance));
    saveInvoice(books, buffer, advance);
    EXPECT_EQ(books.fakturyd.count(), 1);
}

/// The buffer is stored by the same VAT rule that the form checks by, on either side: a kind that adds the VAT to a
/// total of bases only is balanced without it.
TEST_F(InvoiceCheck, TheFormAndTheStoreCountTheVatAlike)
{
    books.dandok.where(Dandok::Drudd == "B6").edit([](Dandok& kind) { kind.vyp_dph = true; });
    const Buffer customers = Buffer::of(books, "O");
    BufferedInvoice invoice = newInvoice(books, customers, EntryDefaults::of(books, customers));
    takeType(invoice.row, type("OF"));
    invoice.row.dddfa = "B6";
    invoice.row.casfa = invoice.row.casfa2 = 100;
    invoice.row.danfa2 = 20;
    EXPECT_FALSE(checkInvoice(books, customers, invoice));
    saveInvoice(books, customers, invoice);
    EXPECT_FALSE(kontrola(books, customers, Storing::All));
    EXPECT_THAT(store("O"), ElementsAre(testing::Field(&Faktury::casfa2, 100)));
}

} // namespace
} // namespace obrix::invoices
