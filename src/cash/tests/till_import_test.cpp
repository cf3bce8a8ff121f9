#include "cash/commands.h"
#include "cash/rules/till_import.h"
#include "framework/formats/dbf.h"
#include "posting/rules/posting_locks.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/ui/user.h"

namespace obrix::cash {
namespace {

using test::journalOf;
using testing::ElementsAre;
using testing::IsEmpty;
using Type = FieldType;

/// A closing of a till, with the goods sold in it.
struct Closing {
    int key;
    QDate date;
    Decimal takings, vat1, vat2;
    int till = 1;
    bool exported = false;
    /// Goods and the amount without VAT.
    std::vector<std::pair<int, Decimal>> sales;
};

class TillImportTest : public test::FormTest {
public:
    TillImportTest()
    {
        test::useUsualSetting(books);
        QDir().mkpath(folder);
        books.nastimp.append({.typimp = tillImport, .soubvf = "vendix\\"});
        formats::writeDbf(folder + "/KASY.DBF",
                          Dataset({{"ID", Type::Number, 4}, {"CISLO", Type::Number, 3}, {"POPIS", Type::Text, 30}},
                                  {{1, 2, "Kasa u vchodu"}, {2, 1, "Kasa v patře"}, {3, 3, "Kasa venku"}}));
        // Goods 1 has no account of its own and is taxed at 14 %, goods 2 lies in a group with an account.
        formats::writeDbf(folder + "/CENIK.DBF", Dataset({{"ID", Type::Number, 6},
                                                          {"ID_SKUP", Type::Number, 4},
                                                          {"TRZ_UCT", Type::Number, 6},
                                                          {"TRZ_STR", Type::Number, 3},
                                                          {"SAZBA_DPH", Type::Number, 2}},
                                                         {{1, 0, 0, 0, 14}, {2, 5, 0, 0, 20}, {3, 0, 0, 0, 20}}));
        formats::writeDbf(folder + "/SKUPINY.DBF",
                          Dataset({{"ID", Type::Number, 4}, {"TRZ_UCT", Type::Number, 6}, {"TRZ_STR", Type::Number, 3}},
                                  {{5, 60420, 0}}));
    }
    ~TillImportTest() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    void writeClosings(const std::vector<Closing>& closings)
    {
        std::vector<std::vector<Value>> rows, sales;
        for (const Closing& closing : closings) {
            rows.push_back({closing.key, closing.till, closing.date, closing.takings, Decimal(), Decimal(), Decimal(),
                            closing.vat1, closing.vat2, closing.exported});
            for (const auto& [goods, amount] : closing.sales)
                sales.push_back({closing.key, goods, amount});
        }
        formats::writeDbf(closingFile, Dataset({{"ID_UZAV", Type::Number, 8},
                                                {"ID_POKL", Type::Number, 4},
                                                {"DATUM", Type::Date, 8},
                                                {"TRZBA", Type::Number, 12, 2},
                                                {"CASTKA_0", Type::Number, 12, 2},
                                                {"CASTKA_1", Type::Number, 12, 2},
                                                {"CASTKA_2", Type::Number, 12, 2},
                                                {"DAN_1", Type::Number, 12, 2},
                                                {"DAN_2", Type::Number, 12, 2},
                                                {"EXPORT", Type::Logical, 1}},
                                               rows));
        formats::writeDbf(
            folder + "/DATA_ZB.DBF",
            Dataset({{"ID_UZAV", Type::Number, 8}, {"ID_ZBOZI", Type::Number, 6}, {"PRODEJ_BD", Type::Number, 12, 2}},
                    sales));
    }
    void setUp(const TillSettings& settings)
    {
        books.nastimp.where(Nastimp::Typimp == tillImport).edit([&](Nastimp& row) {
            row.popis = settingsText(settings);
        });
    }
    test::User& open() { return user.run(addCommands, "imppo_vendix"); }
    std::vector<bool> exportMarks()
    {
        std::vector<bool> marks;
        const Dataset rows = formats::DbfFile(closingFile).dataset();
        for (int row = 0; row < rows.size(); ++row)
            marks.push_back(rows.at(row, u"EXPORT").toLogical());
        return marks;
    }
    Pokl desk() { return books.pokl.find(Pokl::Drupo == "P1").value(); }

    QString folder = startFolder / "vendix";
    QString closingFile = folder + "/DATA_KAS.DBF";
};

TEST_F(TillImportTest, TurnsAClosingIntoOneReceiptOfTheEntryPeriodWithRoundingAndMarksIt)
{
    setUp({.pw_trz1 = 60410});
    configure([](Dod& company) {
        company.dpokl_por = true;
        company.dobdp_por = Period(201202);
    });
    writeClosings({{.key = 7,
                    .date = QDate(2012, 3, 10),
                    .takings = 1770,
                    .vat1 = 70,
                    .vat2 = 200,
                    .sales = {{1, Decimal::fromScaled(49980, 2)}, {2, 600}, {2, 400}}}});
    const QByteArray before = test::readFile(closingFile);
    open().shot("imppo_vendix").click("importovat").finish();

    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 21100 MD 1770,00", "2012/03 34310 DAL 70,00", "2012/03 34320 DAL 200,00",
                            "2012/03 60410 DAL 499,80", "2012/03 60420 DAL 1000,00", "2012/03 64800 DAL 0,20"));
    const Pokladna receipt = books.pokladna.rows().at(0);
    EXPECT_EQ(receipt.obdpo, Period(201203));
    EXPECT_EQ(receipt.typpo, "D");
    EXPECT_EQ(receipt.datpo, QDate(2012, 3, 14));
    EXPECT_EQ(receipt.nazpo, "Tržba pokladny 10.03.2012");
    EXPECT_EQ(receipt.naz2po, "Kasa u vchodu");
    EXPECT_EQ(receipt.dddpo, "B6");
    EXPECT_EQ(receipt.tip, "Vendix 7");
    EXPECT_TRUE(receipt.zrupo);
    EXPECT_EQ(desk().zustpo, Decimal(1770));

    // Only the mark changed.
    const QByteArray after = test::readFile(closingFile);
    ASSERT_EQ(after.size(), before.size());
    qsizetype changed = 0;
    for (qsizetype at = 0; at < after.size(); ++at)
        changed += after[at] != before[at];
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(
        test::runPython("import dbfread, sys\nprint([r['EXPORT'] for r in dbfread.DBF(sys.argv[1])])", {closingFile})
            .trimmed(),
        "[True]");

    open().click("importovat").finish();
    EXPECT_EQ(books.pokladna.rows().size(), 1u);
}

} // namespace
} // namespace obrix::cash
