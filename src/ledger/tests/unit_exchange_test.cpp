/*
 * Exercises the transfer of a unit's period totals to its parent through a DBF file, both through
 * the commands and by direct calls. The fixture fills the books so that the expected totals are
 * known; export tests compare the written file with them, and import tests store such a file back
 * into the same books. Document numbers link the tests: the fixture uses 15, so the first import
 * gets 16. Refused files must leave the documents, their lines and the number counter as they
 * were.
 */
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "ledger/rules/unit_exchange.h"
#include "ledger/tests/document_fixture.h"
#include "support/core/files.h"
#include "support/core/printers.h"

namespace obrix::ledger {
namespace {

using testing::ElementsAre;

constexpr Period march(2012, 3);

/// "period|account|centre|debit|credit" of each row.
QStringList textsOf(const std::vector<UnitTotal>& rows)
{
    QStringList texts;
    for (const UnitTotal& row : rows)
        texts << QString("%1|%2|%3|%4|%5")
                     .arg(row.obdobi)
                     .arg(row.ucet)
                     .arg(row.str)
                     .arg(row.md.toString(2), row.dal.toString(2));
    return texts;
}

/// A unit whose March holds two receipts, an expense and an internal document; 60200 and 60400 report as 60100.
struct UnitExchange : DocumentTest {
    UnitExchange()
    {
        // The next internal document number. The document stored below takes 15, which leaves 16
        // for the first import.
        configure([](Dod& company) { company.dcdok = 15; });
        for (const int account : {60200, 60400}) {
            // Edits the account's row if the chart has one already, so that no account ends up
            // with two rows.
            if (books.anucty.find(Anucty::Aucet == account))
                books.anucty.where(Anucty::Aucet == account).edit([](Anucty& row) { row.aucetn = 60100; });
            else
                books.anucty.append({.aucet = account, .aucetn = 60100});
        }
        // Both receipts fall under 60100, so its credit total is 1000 + 500 = 1500, which is also
        // the debit of 21100.
        journal(21100, 60200, 1000);
        journal(21100, 60400, 500);
        journal(50100, 21100, 300);
        journal(50100, 21100, 77);
        // Marks both lines of the 77 entry, which keeps them out of the totals: 50100 shows 300,00
        // and not 377,00.
        books.hlaknif.all().edit([](Hlaknif& line) { line.export_ = line.md == 77 || line.dal == 77; });
        // A line of the month before, which must not count: the March debit of 21100 stays 1500,00
        // and does not become 1509,00.
        books.hlaknif.append({.obdobi = march.previous(), .ucet = 21100, .md = 9});
        const QDate day(2012, 3, 20);
        // 1234500 scaled by 2 places is 12345,00. This document is found again by its text "Mzdy"
        // and must survive each import.
        storeDocument(books, {.druh = "OD", .dat = day, .obdobi = march, .pozn = "Mzdy"},
                      {{.ucet = 52100, .str = 7, .md = Decimal::fromScaled(1234500, 2)},
                       {.ucet = 33100, .dal = Decimal::fromScaled(1234500, 2)}});
    }

    // Adds a balanced pair of lines for March, so the sides of the totals agree however often it
    // is called.
    void journal(int debit, int credit, int amount)
    {
        books.hlaknif.append({.obdobi = march, .ucet = debit, .md = amount, .dtyp = "PP"});
        books.hlaknif.append({.obdobi = march, .ucet = credit, .dal = amount, .dtyp = "PP"});
    }

    // Set after the base fixture is built and before the constructor body runs, so books.station
    // is ready to use here.
    QString file = books.station.path("ns201203.dbf");
};

// Rows come in order of account, and each carries centre 7, the number given to the export, though
// most source lines have no centre. Both sides add up to 14145,00: 1500 + 300 + 12345 in debit and
// 300 + 12345 + 1500 in credit.
const QStringList marchTotals{"201203|21100|7|1500,00|300,00", "201203|33100|7|0,00|12345,00",
                              "201203|50100|7|300,00|0,00", "201203|52100|7|12345,00|0,00",
                              "201203|60100|7|0,00|1500,00"};

TEST_F(UnitExchange, ExportsTheTotalsOfAPeriodByKeys)
{
    user.run(addCommands, "ns_export").type("201203").type("7").press(Qt::Key_Return).press(Qt::Key_Return);
    EXPECT_EQ(grid.rows().size(), 5);
    user.press(Qt::Key_Tab).press(Qt::Key_Tab).press(Qt::Key_Return).ok("Data byla uložena do souboru: ");
    EXPECT_EQ(user.title(), "Export dat z hlavní knihy pro nadřízenou složku");
    user.press(Qt::Key_Escape).finish();

    EXPECT_THAT(textsOf(readUnitFile(file)), testing::ElementsAreArray(marchTotals));
    const formats::DbfFile written(file);
    QStringList layout;
    for (const Field& field : written.fields())
        layout << QString("%1 %2 %3.%4").arg(field.name, QChar(char(field.type))).arg(field.width).arg(field.decimals);
    EXPECT_THAT(layout, ElementsAre("OBDOBI N 6.0", "UCET N 8.0", "STR N 3.0", "MD N 16.2", "DAL N 16.2"));
    // Reads the file with a separate DBF implementation, so an error shared by the program's own
    // writer and reader would not pass unnoticed. It needs Python with the dbfread package.
    const QString read = test::runPython(R"(
import dbfread, sys
for r in dbfread.DBF(sys.argv[1]):
    print(r['OBDOBI'], r['UCET'], r['STR'], r['MD'], r['DAL']))",
                                         {file});
    EXPECT_THAT(read.split('\n', Qt::SkipEmptyParts).first(), "201203 21100 7 1500.0 300.0");
}

TEST_F(UnitExchange, AnImportAgainReplacesItsOwnDocument)
{
    writeUnitFile(file, unitTotals(books, march, 7));
    const Idoklady other = *books.idoklady.find(Idoklady::Pozn == "Mzdy");
    // The expected numbers below, 16 for the import and 17 for the counter, rest on this one.
    ASSERT_EQ(other.doklad, 15);
    // The second round must announce 16 again, since it replaces the document of the first round
    // and takes no new number.
    for (int round = 0; round < 2; ++round) {
        user.run(addCommands, "ns_import").pick(file).click("uložit");
        user.ok("Data za období 2012/03 a středisko   7\nbudou uložena jako doklad číslo:         16.").finish();
    }

    const auto stored = books.idoklady.where(Idoklady::Doklad == 16).rows();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_FALSE(stored[0].id.isEmpty());
    EXPECT_EQ(stored[0].pozn, "Středisko:   7");
    EXPECT_EQ(stored[0].poc, 5);
    // The turnover is one side of the totals, 14145,00.
    EXPECT_EQ(stored[0].obrat, Decimal::fromScaled(1414500, 2));
    // Five lines and not ten: the lines of the first import went with the document they belonged
    // to.
    EXPECT_EQ(linesOf(books, stored[0]).count(), 5);
    EXPECT_EQ(books.dod.row().dcdok, 17);
    EXPECT_EQ(books.idoklady.all().count(), 2);
    EXPECT_EQ(linesOf(books, other).count(), 2);
    // The unit's journal lines stand for cash documents that the fixture does not store.
    using test::Rule;
    EXPECT_THAT(test::faultsOf(books, {Rule::JournalBalances, Rule::JournalNamesDocuments}), testing::IsEmpty());
}

TEST_F(UnitExchange, TellsTheNumberThatTheDocumentGot)
{
    std::vector<UnitTotal> rows = unitTotals(books, march, 7);
    // Raises the credit of the last row, 60100, to 1501,00, so the sides differ by 1.
    rows.back().dal += 1;
    writeUnitFile(file, rows);
    user.run(addCommands, "ns_import").pick(file).click("uložit").ok(unbalancedDocument).finish();

    writeUnitFile(file, unitTotals(books, march, 7));
    // Stops with the message still open. The import has its number by now, which is why the
    // document stored next gets 17.
    user.run(addCommands, "ns_import").pick(file).click("uložit");
    // Another station stores an internal document while the user reads the number.
    test::Workstation other(*this);
    const Idoklady theirs = storeDocument(other.books, {.druh = "OD", .obdobi = march},
                                          {{.ucet = 50100, .md = 1}, {.ucet = 21100, .dal = 1}});
    user.ok("budou uložena jako doklad číslo:         16.").finish();
    // Still 16 after the unbalanced attempt above, so a refused import uses up no number.
    EXPECT_EQ(books.idoklady.find(Idoklady::Pozn == unitDocumentText(7)).value().doklad, 16);
    EXPECT_EQ(theirs.doklad, 17);
}

TEST_F(UnitExchange, AnOpeningPeriodGivesOpeningLinesOfADocumentOfItsOwn)
{
    // Month 0 is the opening period. These two lines are the only ones in it, so the export must
    // give exactly two rows.
    books.kniha.append({.doklad = 0, .obdobi = Period(2012, 0), .ucet = 21100, .md = 5});
    books.kniha.append({.doklad = 0, .obdobi = Period(2012, 0), .ucet = 42800, .dal = 5});
    user.run(addCommands, "ns_export").type("201200").type("7").press(Qt::Key_Return).press(Qt::Key_Return);
    user.press(Qt::Key_Tab).press(Qt::Key_Tab).press(Qt::Key_Return).ok("ns201200.dbf");
    user.press(Qt::Key_Escape).finish();
    const std::vector<UnitTotal> rows = readUnitFile(books.station.path("ns201200.dbf"));
    EXPECT_THAT(textsOf(rows), ElementsAre("201200|21100|7|5,00|0,00", "201200|42800|7|0,00|5,00"));

    // Both files are of centre 7 and differ in their period, so the second import must not replace
    // the first.
    const Idoklady march_ = storeUnitPeriod(books, unitTotals(books, march, 7), unitFileName(march));
    const Idoklady opening = storeUnitPeriod(books, rows, "ns201200.dbf");
    EXPECT_NE(opening.doklad, march_.doklad);
    // Zust marks opening lines: both lines of the opening document have it, and none of March
    // does.
    EXPECT_EQ(linesOf(books, opening).where(Kniha::Zust).count(), 2);
    EXPECT_FALSE(linesOf(books, march_).where(Kniha::Zust).exists());
}

/// A file that is refused, and the words of the refusal.
struct BadFile {
    const char* what;
    Fields fields;
    std::vector<std::vector<Value>> records;
    // A part of the message is enough, since the test looks for it as a substring.
    QString refusal;
};

// GoogleTest calls this to show the parameter; without it a failure would print the raw bytes of
// the struct.
void PrintTo(const BadFile& bad, std::ostream* out)
{
    *out << bad.what;
}

// Must stay above wideAccount and badFiles: objects at namespace scope are initialized from top to
// bottom within a source file, and badFiles copies fields from both.
const Fields layout = UnitTotal::structure().fields();
// Four digits wider than the exported UCET, so that the nine digits of 123456789 fit into the file
// and only the import can refuse them.
const Field wideAccount{.name = "UCET", .type = FieldType::Number, .width = 12};

// Record numbers in the messages count from 1. Where one row alone is given, as for month 13 or
// the negative centre, its sides differ as well, 5 against 0, yet the message must name the field:
// values are checked before the balance.
const BadFile badFiles[] = {
    {"two centres", layout, {{201203, 21100, 7, 5, 0}, {201203, 33100, 8, 0, 5}}, "více středisek nebo období"},
    {"two periods", layout, {{201203, 21100, 7, 5, 0}, {201202, 33100, 7, 0, 5}}, "více středisek nebo období"},
    {"a missing field", Fields(layout.begin(), layout.end() - 1), {{201203, 21100, 7, 5}}, "nesprávnou strukturu"},
    {"a text field",
     {layout[0], layout[1], layout[2], layout[3], {.name = "DAL", .width = 10}},
     {{201203, 21100, 7, 5, "5"}},
     "nesprávnou strukturu"},
    {"an account too wide",
     {layout[0], wideAccount, layout[2], layout[3], layout[4]},
     {{201203, 21100, 7, 5, 0}, {201203, qint64(123456789), 7, 0, 5}},
     "ns201203.dbf, věta 2: pole UCET"},
    {"a period of the next year",
     layout,
     {{201303, 21100, 7, 5, 0}, {201303, 33100, 7, 0, 5}},
     "Data za období 2013/03 nepatří do účetního roku 2012/01 - 2012/12."},
    {"the last month of the year before",
     layout,
     {{201112, 21100, 7, 5, 0}, {201112, 33100, 7, 0, 5}},
     "Data za období 2011/12 nepatří do účetního roku"},
    {"a month 13", layout, {{201213, 21100, 7, 5, 0}}, "věta 1: pole OBDOBI"},
    {"no account", layout, {{201203, 21100, 7, 5, 0}, {201203, 0, 7, 0, 5}}, "věta 2: pole UCET má nepřípustnou"},
    {"a negative centre", layout, {{201203, 21100, -7, 5, 0}}, "věta 1: pole STR má nepřípustnou hodnotu."},
    {"an account that the chart lacks",
     layout,
     {{201203, 21100, 7, 5, 0}, {201203, 99900, 7, 0, 5}},
     "Importní soubor ns201203.dbf, věta 2: účet 99900, středisko 7: Chybný účet !"},
    {"sides that differ", layout, {{201203, 21100, 7, 5, 0}, {201203, 33100, 7, 0, 4}}, unbalancedDocument},
    {"no rows", layout, {}, "Data nebyla uložena."},
};

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added.
class RefusedFile : public UnitExchange, public testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFile, StoresNothing)
{
    {
        // Writes plain records with the case's own fields, since writeUnitFile takes UnitTotal
        // rows and so cannot leave out a field. The block ends the writer's life before the file
        // is read.
        formats::DbfWriter writer(file, GetParam().fields);
        for (const auto& record : GetParam().records)
            writer.append(record);
        writer.commit();
    }
    // Counted beforehand because the fixture has stored a document of its own.
    const qint64 headers = books.idoklady.all().count();
    const qint64 lines = books.kniha.all().count();
    try {
        // Reading and storing share the try block, as some files are refused by their structure
        // and others only against the books.
        storeUnitPeriod(books, readUnitFile(file), file);
        ADD_FAILURE() << "stored";
    } catch (const Refusal& refusal) {
        EXPECT_THAT(refusal.text().toStdString(), testing::HasSubstr(GetParam().refusal.toStdString()));
    }
    EXPECT_EQ(books.idoklady.all().count(), headers);
    EXPECT_EQ(books.kniha.all().count(), lines);
    // The fixture's document moved the counter from 15 to 16, and the refusal must not move it
    // further.
    EXPECT_EQ(books.dod.row().dcdok, 16);
}

// Without a name generator the tests are numbered from 0 in the order of badFiles.
INSTANTIATE_TEST_SUITE_P(UnitExchange, RefusedFile, testing::ValuesIn(badFiles));

TEST_F(UnitExchange, AYearFromJulyTakesItsOpeningAndItsOwnMonthsOnly)
{
    configure([](Dod& company) {
        company.dobdu1 = Period(201207);
        company.dobdu2 = Period(201306);
    });
    // A balanced file for whichever period is given, so that the period alone can cause a refusal.
    const auto fileOf = [](int period) {
        return std::vector<UnitTotal>{{.obdobi = period, .ucet = 21100, .str = 7, .md = 5},
                                      {.obdobi = period, .ucet = 33100, .str = 7, .dal = 5}};
    };
    // March 2012 belongs to the year before; 2013/00 opens none.
    for (const int period : {201203, 201300}) {
        SCOPED_TRACE(period);
        EXPECT_EQ(test::refusalOf([&] { storeUnitPeriod(books, fileOf(period), file); }),
                  "Data za období " + Period(period).toString() +
                      " nepatří do účetního roku 2012/07 - 2013/06. Data nebyla uložena.");
    }
    EXPECT_FALSE(books.idoklady.find(Idoklady::Pozn == unitDocumentText(7)));
    // The opening of this year is 2012/00, named after the year in which it starts, while March
    // belongs to 2013.
    for (const int period : {201200, 201207, 201303})
        EXPECT_EQ(storeUnitPeriod(books, fileOf(period), file).obdobi, Period(period));
}

// The parent keeps each unit as one of its centres: a file of a centre that it lacks is another's, even when none of
// its accounts keeps centres.
TEST_F(UnitExchange, RefusesTheFileOfACentreThatTheParentLacks)
{
    books.station.cfstr = true;
    books.str.append({.scis = 7});
    const auto fileOf = [](int centre) {
        return std::vector<UnitTotal>{{.obdobi = 201203, .ucet = 21100, .str = centre, .md = 5},
                                      {.obdobi = 201203, .ucet = 33100, .str = centre, .dal = 5}};
    };
    EXPECT_EQ(test::refusalOf([&] { storeUnitPeriod(books, fileOf(8), file); }),
              "Importní soubor ns201203.dbf, věta 1: středisko 8 není v číselníku středisek.");
    EXPECT_FALSE(books.idoklady.find(Idoklady::Pozn == unitDocumentText(8)));
    // Centre 0 is accepted as well, though only 7 is added to the list here.
    for (const int centre : {7, 0})
        EXPECT_EQ(storeUnitPeriod(books, fileOf(centre), file).pozn, unitDocumentText(centre));
}

TEST_F(UnitExchange, AFileThatIsNoTableCannotBeOpened)
{
    formats::writeBytes(file, "OBDOBI;UCET\n201203;21100\n");
    EXPECT_THROW(readUnitFile(file), Refusal);
    // The message follows the choice of the file at once; no list is shown that could be saved.
    user.run(addCommands, "ns_import").pick(file).ok("Importní soubor jsem nemohl otevřít.").finish();
}

TEST_F(UnitExchange, ADamagedLastRecordIsRefusedWithItsRecord)
{
    writeUnitFile(file, {{.obdobi = 201203, .ucet = 21100, .str = 7, .md = 5},
                         {.obdobi = 201203, .ucet = 33100, .str = 7, .dal = 5}});
    QByteArray bytes = formats::readBytes(file);
    // The last "5.00" is the DAL of the second record. Turning its point into x gives "5x00",
    // which is no number, and keeps the length, so the records stay in their places.
    bytes[bytes.lastIndexOf("5.00") + 1] = 'x';
    formats::writeBytes(file, bytes);
    try {
        readUnitFile(file);
        ADD_FAILURE() << "read";
    } catch (const Refusal& refusal) {
        EXPECT_THAT(refusal.text().toStdString(), testing::HasSubstr("ns201203.dbf: záznam 2 má poškozené pole DAL"));
    }
}

TEST_F(UnitExchange, LeavingTheListStoresNothing)
{
    writeUnitFile(file, unitTotals(books, march, 7));
    user.run(addCommands, "ns_import").pick(file).press(Qt::Key_Escape).ok("Data nebyla uložena.").finish();
    // Looks for the unit's text, as the fixture's own document is there in any case.
    EXPECT_FALSE(books.idoklady.find(Idoklady::Pozn == unitDocumentText(7)));
}

} // namespace
} // namespace obrix::ledger
