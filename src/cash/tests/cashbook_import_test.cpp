#include "cash/commands.h"
#include "cash/rules/cashbook_import.h"
#include "cash/rules/exchange_files.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "posting/rules/posting_locks.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/ui/user.h"

#include <QFile>

namespace obrix::cash {
namespace {

using test::journalOf;
using testing::ElementsAre;
using testing::IsEmpty;
using Type = FieldType;

/// A row of the other program's cash book.
struct VukwRow {
    int row = 1;
    Decimal receipt, expense;
    QString type = "F";
    QString kind;
    qint64 symbol = 0;
    Decimal vat2;
    Decimal before;
    QString desk = "P1";
    int period = 201203;
    bool exported = false;
};

const Fields vukwFields = {
    {"EXPORT", Type::Logical, 1},    {"OZNPO", Type::Text, 2},        {"OBDPO", Type::Number, 6},
    {"CVUPO", Type::Number, 6},      {"TYPPO", Type::Text, 1},        {"DATPO", Type::Date, 8},
    {"CASPOZ", Type::Number, 12, 2}, {"CASPOP", Type::Number, 12, 2}, {"CASPOV", Type::Number, 12, 2},
    {"CFMPO", Type::Number, 8},      {"NAZPO", Type::Text, 30},       {"NAZ2PO", Type::Text, 30},
    {"DDDPO", Type::Text, 2},        {"CASPO0", Type::Number, 12, 2}, {"CASPO1", Type::Number, 12, 2},
    {"CASPO2", Type::Number, 12, 2}, {"DANPO1", Type::Number, 12, 2}, {"DANPO2", Type::Number, 12, 2},
    {"CISPO", Type::Number, 10},     {"DRUHP", Type::Text, 3},        {"STRVUK", Type::Number, 3},
    {"ZRUPO", Type::Logical, 1},     {"ZBYPO", Type::Number, 12, 2},  {"ZBYPOM", Type::Number, 12, 2},
};

std::vector<Value> valuesOf(const VukwRow& row)
{
    const Decimal amount = row.receipt - row.expense;
    return {row.exported,
            row.desk,
            row.period,
            row.row,
            row.type,
            QDate(2012, 3, 10 + row.row),
            row.before,
            row.receipt,
            row.expense,
            0,
            "Pan Novák",
            "Tržba " + QString::number(row.row),
            "",
            Decimal(),
            Decimal(),
            amount.abs() - row.vat2,
            Decimal(),
            row.vat2,
            row.symbol,
            row.kind,
            7,
            false,
            amount,
            amount};
}

class CashBookImport : public test::FormTest {
public:
    CashBookImport()
    {
        test::useUsualSetting(books);
        books.pokl.all().edit([](Pokl& desk) { desk.cispo = true; });
        books.nastimp.append({.typimp = cashExchange, .soubvf = "vukw\\"});
        QDir().mkpath(folder);
        formats::writeDbf(folder + "/POKLD.DBF",
                          Dataset({{"OZN", Type::Text, 3}, {"UCET", Type::Number, 6}, {"DDD", Type::Text, 2}},
                                  {{"T", 60400, "B1"}, {"X", 0, ""}}));
    }
    ~CashBookImport() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    void writeBook(const std::vector<VukwRow>& rows)
    {
        std::vector<std::vector<Value>> values;
        for (const VukwRow& row : rows)
            values.push_back(valuesOf(row));
        formats::writeDbf(rowFile, Dataset(vukwFields, values));
    }
    test::User& run() { return user.run(addCommands, "imppoklp"); }
    void runAndConfirm(const QString& period = "2012/03")
    {
        run().yes("Přejete si nahrát pokladnu P1 za období " + period).finish();
    }
    std::vector<bool> exportMarks()
    {
        std::vector<bool> marks;
        const Dataset rows = formats::DbfFile(rowFile).dataset();
        for (int row = 0; row < rows.size(); ++row)
            marks.push_back(rows.at(row, u"EXPORT").toLogical());
        return marks;
    }
    Pokl desk() { return books.pokl.find(Pokl::Drupo == "P1").value(); }

    QString folder = startFolder / "vukw";
    QString rowFile = folder + "/POKLADNA.DBF";
};

TEST_F(CashBookImport, PostsByKindPairsAPaymentWithinToleranceAndMarksOnlyThoseBytes)
{
    const Faktury invoice =
        test::addInvoice(books, {.smefa = "D", .cisfa = 55, .casfa = Decimal::fromScaled(199950, 2)});
    writeBook({{.row = 1, .receipt = 120, .type = "D", .kind = "T", .vat2 = 20},
               {.row = 2, .expense = 2000, .symbol = 55, .before = 120}});
    const QByteArray before = test::readFile(rowFile);
    runAndConfirm();

    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 21100 MD 120,00", "2012/03 34320 DAL 20,00", "2012/03 60400 DAL 100,00",
                            "2012/03 21100 DAL 2000,00", "2012/03 32100 MD 1999,50", "2012/03 54800 MD 0,50"));
    const std::vector<Pokladna> rows = books.pokladna.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].zrupo);
    EXPECT_EQ(rows[0].drfpo, "UC");
    EXPECT_EQ(rows[0].dddpo, "B1");
    EXPECT_EQ(rows[0].tip, "VUKw P1 201203 P 1");
    EXPECT_EQ(rows[1].fakpo, invoice.sbofa);
    const Plafa paid = books.plafa.rows().at(0);
    EXPECT_EQ(paid.zcaspl, Decimal(-2000));
    EXPECT_EQ(paid.zcasfa, Decimal::fromScaled(199950, 2));
    EXPECT_TRUE(books.faktury.read(invoice.recno).zrufa);
    EXPECT_EQ(desk().zustpo, Decimal(-1880));
    EXPECT_EQ(desk().cispop, 3);

    // Only the marks changed: EXPORT, and the remainders that were not 0 yet.
    const QByteArray after = test::readFile(rowFile);
    ASSERT_EQ(after.size(), before.size());
    const std::set<QString> marked = {"EXPORT", "ZRUPO", "ZBYPO", "ZBYPOM"};
    const int headerSize = static_cast<unsigned char>(before[8]) | static_cast<unsigned char>(before[9]) << 8;
    const int recordSize = static_cast<unsigned char>(before[10]) | static_cast<unsigned char>(before[11]) << 8;
    for (qsizetype at = 0; at < after.size(); ++at) {
        if (after[at] == before[at])
            continue;
        ASSERT_GE(at, headerSize);
        int offset = static_cast<int>((at - headerSize) % recordSize) - 1;
        const auto field =
            std::ranges::find_if(vukwFields, [&](const Field& each) { return (offset -= each.width) < 0; });
        ASSERT_NE(field, vukwFields.end());
        EXPECT_TRUE(marked.contains(field->name)) << field->name.toStdString();
    }
    EXPECT_THAT(exportMarks(), ElementsAre(true, true));
    const QString read = test::runPython(
        "import dbfread, sys\nprint([(r['EXPORT'], r['ZBYPO']) for r in dbfread.DBF(sys.argv[1])])", {rowFile});
    EXPECT_EQ(read.trimmed(), "[(True, 0.0), (True, 0.0)]");

    run().ok("Nenašel jsem žádné nové pohyby v pokladně.").finish();
    EXPECT_EQ(books.pokladna.rows().size(), 2u);
}

} // namespace
} // namespace obrix::cash
