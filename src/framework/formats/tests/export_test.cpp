/*
 * Exports one small list in each format and checks the result with an outside reader, xlrd or
 * xmllint, or against the exact text. The fixture's list has a full row and an empty one, so every
 * format shows both how it writes a type and what it makes of a missing value. Free workbooks, the
 * guarding of texts that a spreadsheet would run as formulas, and the bytes sent to a printer are
 * tested on data of their own.
 */
#include "framework/formats/code_page.h"
#include "framework/formats/printer_text.h"
#include "framework/formats/table_export.h"
#include "framework/formats/xls.h"
#include "framework/values/errors.h"
#include "support/core/files.h"
#include "support/core/printers.h"

#include <gmock/gmock.h>

namespace obrix::formats {
namespace {

using namespace testing;

struct Export : Test {
    const test::TempFolder folder;
    const QDate day{2012, 3, 15};
    const Dataset rows{{{"NAZEV"},
                        Field::of<Decimal>("castka"),
                        Field::of<QDate>("datum"),
                        Field::of<bool>("zruseno"),
                        Field::of<Period>("obdobi")},
                       {{"Žák \"A\", <b>", -1234.5_d, day, true, Period(2012, 3)}, {"", 0, QDate(), false, Period()}}};

    QString exported(const QString& name, const ExportOptions& options = {})
    {
        EXPECT_TRUE(exportTable(folder / name, rows, options));
        // One decoder serves all the text formats, as CSV and TXT are in code page 1250, XML in
        // UTF-8. For a workbook the result has no meaning and the call is made for the file.
        return decodeUtf8Or1250(test::readFile(folder / name));
    }

    /// What an outside reader prints about `book`.
    QString judged(const QString& script)
    {
        return test::runPython("import sys, xlrd\nbook = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n" +
                                   script,
                               {folder / "a.xls"})
            .trimmed();
    }
};

TEST_F(Export, AWorkbookHasTypedCellsUnderBoldHeads)
{
    // One head for five fields: the others fall back on the fields' own names, in capitals.
    exported("a.xls", {.heads = {"Název"}});
    EXPECT_EQ(judged(R"(
sheet = book.sheet_by_index(0)
style = lambda cell: book.xf_list[cell.xf_index]
print(sheet.row_values(0), [book.font_list[style(c).font_index].weight for c in sheet.col(0)[:2]])
print(sheet.row_values(1), [book.format_map[style(c).format_key].format_str for c in sheet.row(1)[1:3]])
print(sheet.row_values(2)))"),
              R"(['Název', 'CASTKA', 'DATUM', 'ZRUSENO', 'OBDOBI'] [700, 400]
['Žák "A", <b>', -1234.5, 40983.0, 'PRAVDA', 201203.0] ['#,##0.00', 'm/d/yy']
['', 0.0, '', 'NEPRAVDA', ''])");
}

TEST_F(Export, ALongListContinuesOnAFurtherSheet)
{
    const QString filling = QString("ř").repeated(40);
    // A sheet has 65,536 rows, one of them for the heads, so 65,535 records go on the first and
    // 4,465 on the second, which repeats the heads and has 4,466 rows.
    writeXls(folder / "a.xls", Dataset({Field::of<int>("n"), {"TEXT"}}, 70'000, [&](int row, int field) {
                 return field == 0 ? Value(row) : Value(filling + QString::number(row));
             }));
    EXPECT_EQ(judged(R"(
rows = [s.row_values(r) for s in book.sheets() for r in range(1, s.nrows)]
print([(s.name, s.nrows, s.cell_value(0, 0)) for s in book.sheets()])
print(rows == [[n, 'ř' * 40 + str(n)] for n in range(70000)]))"),
              "[('List1', 65536, 'N'), ('List1 (2)', 4466, 'N')]\nTrue");
}

TEST_F(Export, AFreeSheetTakesCellsInAnyOrder)
{
    Workbook workbook;
    workbook.addSheet("Tržby 2012/03");
    // Rows and columns count from 1 here and from 0 in xlrd. The width is in characters, stored in
    // 256ths: 7 * 256 = 1792.
    workbook.setWidth(2, 7);
    // 21,000 characters, more than a single record of the file format can take, so the text has to
    // be continued in further records.
    workbook.set(3, 2, QString("dlouhý ").repeated(3000));
    workbook.set(1, 1, QDate(1900, 3, 1));
    workbook.set(1, 2, QDateTime(day, {18, 0}));
    workbook.addSheet("Prázdný");
    workbook.save(folder / "a.xls");
    EXPECT_EQ(judged(R"(
sheet = book.sheet_by_index(0)
print(book.sheet_names(), sheet.row_values(0), sheet.cell_value(2, 1) == 'dlouhý ' * 3000, sheet.colinfo_map[1].width))"),
              "['Tržby 2012_03', 'Prázdný'] [61.0, 40983.75] True 1792");
}

TEST_F(Export, DelimitedTextQuotesItsTexts)
{
    // "|" stands for the separator, so the same lines serve for commas and tabs. The empty row
    // keeps its places: an empty text is a pair of quotes, an empty date is nothing at all.
    const QString lines = "\"Žák \"\"A\"\", <b>\"|-1234.50|15.03.2012|ANO|201203\r\n\"\"|0.00||NE|0\r\n";
    EXPECT_EQ(exported("a.CSV", {.heads = {"a,b"}}),
              "\"a,b\",CASTKA,DATUM,ZRUSENO,OBDOBI\r\n" + QString(lines).replace('|', ','));
    EXPECT_EQ(exported("a.txt"), QString(lines).replace('|', '\t'));
}

TEST_F(Export, TextsAreKeptFromRunningAsFormulas)
{
    // A sign in front of digits alone is a figure or a telephone number, which runs nothing and needs no apostrophe.
    const QStringList texts{"=HYPERLINK(\"x\")", "+420 603 123", "-5",  "-1 234,50", "+420-603", "-2+3", "-A-",
                            "@SUM(A1)",          "\tx",          "A=B", "  =1+1",    "−2+3",     "≠1+1", "−5"};
    std::vector<std::vector<Value>> values;
    for (const QString& text : texts)
        values.push_back({text});
    const Dataset names({{"NAZEV"}}, values);
    writeTabSeparated(folder / "a.txt", names);
    // The apostrophe depends on how a text begins and on what follows: "A=B" has its sign further
    // on, and "-5" is a plain number. The last, empty item comes from the line end after the last
    // row.
    EXPECT_EQ(decodeUtf8Or1250(test::readFile(folder / "a.txt")).split("\r\n"),
              QStringList({"\"'=HYPERLINK(\"\"x\"\")\"", "\"+420 603 123\"", "\"-5\"", "\"-1 234,50\"", "\"'+420-603\"",
                           "\"'-2+3\"", "\"'-A-\"", "\"'@SUM(A1)\"", "\"'\tx\"", "\"A=B\"", "\"  =1+1\"",
                           // Signs that the code page writes as "-" or "=" are guarded as those.
                           "\"'-2+3\"", "\"'=1+1\"", "\"-5\"", ""}));

    // A spreadsheet that opens a page runs a cell that begins with "=" after its blanks, and nothing else.
    exp_htm(folder / "a.htm", names, "A");
    const QString page = QString::fromUtf8(test::readFile(folder / "a.htm"));
    const QString joiner(QChar(0x2060));
    EXPECT_THAT(page.toStdString(), HasSubstr(("<td>" + joiner + "=HYPERLINK(&quot;x&quot;)</td>").toStdString()));
    EXPECT_THAT(page.toStdString(), HasSubstr(("<td>" + joiner + "=1+1</td>").toStdString()));
    // Two of the fourteen texts. "≠1+1" is not among them, because UTF-8 keeps its sign as it is,
    // where code page 1250 made "=" of it.
    EXPECT_EQ(page.count(joiner), 2);
}

TEST_F(Export, XmlIsValidByItsSchemaWhateverTheHeads)
{
    // Heads that cannot be names of elements as they stand: one begins with a digit and has a
    // blank, two are equal and one is empty. The equal ones are told apart by a number, "kč" and
    // "kč_2".
    exported("a.xml", {.heads = {"1. název", "Kč", "Kč", ""}, .schema = XmlSchema::Beside});
    EXPECT_EQ(test::runProgram("xmllint", {"--schema", folder / "a.xsd", "--xpath",
                                           "concat(//_1__název, //kč, ' ', //kč_2)", folder / "a.xml"})
                  .trimmed(),
              "Žák \"A\", <b>-1234.50 2012-03-15");
}

TEST_F(Export, HtmlIsEscaped)
{
    const std::string page = exported("a.htm", {.title = "A & B"}).toStdString();
    EXPECT_THAT(page, HasSubstr("<h1>A &amp; B</h1>\r\n"));
    EXPECT_THAT(page, HasSubstr("<td>Žák &quot;A&quot;, &lt;b&gt;</td> <td align=\"right\">-1234,50</td> "
                                "<td>15.03.2012</td> <td>ANO</td> "));
}

TEST_F(Export, AFailureLeavesNoFile)
{
    EXPECT_FALSE(exportTable(folder / "a.doc", rows));
    EXPECT_THROW(exportTable(folder / "missing/a.xls", rows), FileError);
    // Neither call left a file, and the second did not create the folder that was missing.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(PrinterText, IsConvertedAndWrappedInCodes)
{
    const QString slip = "Příjem 5 Kč\r\n";
    // The codes are decimal numbers of bytes: 27 67 24 becomes 1B 43 18. The first group goes
    // before the text, and the second after the form feed that ends the page.
    EXPECT_EQ(printerJob(slip, {"L", "27 67 24", "27 67 72"}), "\x1B\x43\x18P\xFD\xA1jem 5 K\x9F\r\n\f\x1B\x43\x48");
    EXPECT_EQ(printerJob(slip, {"K", " ", " "}), "P\xA9\xA1jem 5 K\x87\r\n\f");
    EXPECT_EQ(printerJob(slip, {"W"}), encode(slip) + '\f');
    // Of these codes only 27 is sent: 300 and 99999999999 do not fit into a byte, and the comma,
    // the "x" and the blanks merely separate. With "N" the letters lose their accents.
    EXPECT_EQ(printerJob(slip, {"N", " 300,27x 99999999999 ", "", true}), "\r\n\x1B\r\nPrijem 5 Kc\r\n\f");
}

} // namespace
} // namespace obrix::formats
