#include "support/books/checker.h"
#include "support/sample/sample_books.h"

#include <QDir>

namespace obrix {
namespace {

struct SampleYear : testing::Test, test::Company {};

TEST_F(SampleYear, IsSoundBooks)
{
    const test::SampleYear year = test::writeSampleYear(books);

    EXPECT_EQ(test::faultsOf(books), test::noFaults);
    EXPECT_EQ(books.faktury.all().count(), year.customerInvoices + year.supplierInvoices);
    EXPECT_EQ(year.customerInvoices, 50);
    EXPECT_EQ(books.pokladna.all().count(), year.cashDocuments);
    EXPECT_EQ(books.platby.all().count(), year.bankItems);
    EXPECT_EQ(books.idoklady.all().count(), year.internalDocuments + 1);
    // December is still open, and so are a few invoices of each side.
    EXPECT_EQ(books.dod.row().dobdp, Period(201212));
    EXPECT_GT(books.faktury.where(Faktury::Smefa == "O" && !Faktury::Zrufa).count(), 4);
    EXPECT_GT(books.faktury.where(Faktury::Smefa == "D" && !Faktury::Zrufa).count(), 0);
    // The event log keeps each month's login, and the closing and backup of each closed month.
    const auto events = books.use<Akce>("AKCE");
    EXPECT_EQ(events.where(Akce::Druh == "LOGIN").count(), 12);
    EXPECT_EQ(events.where(Akce::Druh == "UZÁVĚRKA").count(), year.closedMonths);
    EXPECT_EQ(events.where(Akce::Druh == "ZÁLOHA").count(), year.closedMonths);
}

TEST_F(SampleYear, OrdersTheSupplierInvoicesThatTheBankPays)
{
    test::writeSampleYear(books);

    // Each month from February orders last month's invoices in a file of the bank, and archives the run.
    const QDir folder(startFolder.path());
    EXPECT_EQ(QDir(folder.filePath("BANKA")).entryList({"KB_*.TXT"}).size(), 11);
    EXPECT_EQ(QDir(folder.filePath("#PRIKAZY")).entryList({"*.pkb"}).size(), 11);
    EXPECT_TRUE(QFile(folder.filePath("BANKA/KB_0503.TXT")).open(QIODevice::ReadOnly));
    const auto settledByBank = books.faktury.where(Faktury::Smefa == "D" && Faktury::Zpufa == "B");
    EXPECT_GT(settledByBank.count(), 0);
    EXPECT_EQ(settledByBank.where(!Faktury::Plcfa).count(), 0) << "every invoice paid by the bank was ordered first";
    EXPECT_EQ(books.uhradyk.row().ad1fa, "Nájem dílny");
}

TEST_F(SampleYear, ImportsTheLastQuartersStatementsAndSettlesWithDrevostav)
{
    test::writeSampleYear(books);

    // The three statement files were loaded and renamed; each paid what it could, and its rent was posted by the rule.
    const QDir statements(QDir(startFolder.path()).filePath("VYPISY"));
    EXPECT_EQ(statements.entryList({"VYPIS*.bak"}).size(), 3);
    EXPECT_TRUE(statements.entryList({"*.GPC"}).isEmpty());
    const auto rents = books.platby.where(Platby::Uctpl == "2345-678/0800");
    EXPECT_EQ(rents.count(), 3);
    EXPECT_EQ(rents.where(Platby::Zrupl).count(), 3);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 51800 && Hlaknif::Md == 8000).count(), 3);
    const auto imported = books.platby.where(Platby::Cvupl >= 10000 && Platby::Uctpl != "");
    EXPECT_GT(imported.where(Platby::Zrupl).count(), 3);
    // The payment that nobody could place stays open.
    const auto unknown = books.platby.where(Platby::Adrpl == "Platba bez symbolu").rows();
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_FALSE(unknown[0].zrupl);
    EXPECT_EQ(unknown[0].zbypl, 2400);
    // Every supplier invoice of September to November went to the bank as an order and came back through a file.
    const auto ordered = books.faktury.where(Faktury::Smefa == "D" && Faktury::Obdfa >= Period(201209) &&
                                             Faktury::Obdfa <= Period(201211) && Faktury::Casfa >= 2000);
    EXPECT_GT(ordered.count(), 0);
    EXPECT_EQ(ordered.where(Faktury::Zrufa && Faktury::Zpufa == "B" && Faktury::Plcfa).count(), ordered.count());

    // A thousand of a disputed invoice was written off, and the rest is still owed.
    const auto writeOffs = books.plafa.where(Plafa::Zplatba == "U").rows();
    ASSERT_EQ(writeOffs.size(), 1u);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 54600 && Hlaknif::Md == 1000).count(), 1);
    const auto disputed = books.faktury.find(Faktury::Cisfa == writeOffs[0].zcisfa && Faktury::Smefa == "O").value();
    EXPECT_FALSE(disputed.zrufa);
    EXPECT_EQ(disputed.zbyfa, disputed.casfa - 1000);

    // Dřevostav's beams were set off against its kitchen by a posted agreement.
    const auto offsets = books.zapocty.rows();
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_TRUE(offsets[0].zuct);
    const auto beams = books.faktury.find(Faktury::Cisfa == 770192).value();
    EXPECT_TRUE(beams.zrufa);
    EXPECT_EQ(books.plafa.where(Plafa::Zplatba == "Z").count(), 2);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix
