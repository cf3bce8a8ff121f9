/*
 * Feeds invoice files of three kinds (text, a pair of tables, a converter's output) to their
 * readers and checks the rows, lines and refusals that come back. What is read ties each line to
 * its invoice by koddo equal to kodfa. storeImport then leaves out invoices the books already know
 * and puts the rest into the imported buffer, from where ulozfa takes them into the register. Many
 * tests read a file a second time, after a correction, a storing or a change of year, to see that
 * nothing comes twice. The last group does the same work through the menu's command and its
 * windows.
 */
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "invoices/rules/invoice_import.h"
#include "invoices/rules/taken_invoices.h"
#include "invoices/tests/entry_fixture.h"
#include "support/core/files.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <sqlite3.h>

namespace obrix::invoices {
namespace {

using namespace testing;

/// A line of the text file, built column by column (counted from 1, as the file's description counts them).
class TextLine {
public:
    // The first column holds the kind of the line: 1 for a header, 2 for a posting line.
    explicit TextLine(char kind) : bytes_(1, kind) {}

    // Places may be filled in any order. The line is first padded with blanks as far as the text
    // will reach: at(26) with a date of 8 makes it 33 bytes long. Text placed over columns already
    // filled replaces them.
    TextLine& at(int column, const QByteArray& text)
    {
        if (bytes_.size() < column - 1 + text.size())
            bytes_ = bytes_.leftJustified(column - 1 + text.size(), ' ');
        // Columns count from 1 and bytes from 0, hence the minus one.
        bytes_.replace(column - 1, text.size(), text);
        return *this;
    }
    /// A number right-aligned in its field.
    TextLine& number(int column, int width, qint64 value)
    {
        // rightJustified pads but doesn't cut, so a value with more digits than the width would
        // run into the next field.
        return at(column, QByteArray::number(value).rightJustified(width, ' '));
    }
    // The line end is added to the copy given back, so the built line itself can still be
    // extended.
    QByteArray bytes() const { return bytes_ + "\r\n"; }

private:
    QByteArray bytes_;
};

// The amount is taken as a total with 20 % tax in it: 120000 cents give a base of 100000 and a tax
// of 20000.
QByteArray header(const QByteArray& designation, qint64 symbol, qint64 cents, const QByteArray& issued = "01032012")
{
    // The firm is put in as Windows-1250, where each letter is one byte, so the columns behind it
    // stay where they belong. Its 29 characters fit between columns 55 and 84.
    return TextLine('1')
        .at(2, designation)
        .number(16, 10, symbol)
        .at(26, issued)
        .at(34, "15032012")
        .number(45, 10, 7)
        .at(55, formats::encode(u"Truhlářství Novák s.r.o. Brno"))
        .at(85, "Stoly")
        .number(115, 16, cents)
        .number(163, 16, cents * 5 / 6)
        .number(195, 16, cents / 6)
        .bytes();
}

// Amounts are whole cents, so 120000 is read as 1200,00. The account is given with six digits, of
// which the reader keeps as many as the company uses.
QByteArray line(const QByteArray& designation, int account, qint64 debit, qint64 credit, int centre = 0)
{
    return TextLine('2')
        .at(2, designation)
        .number(16, 6, account)
        .number(22, 3, centre)
        .number(25, 16, debit)
        .number(41, 16, credit)
        .bytes();
}

/// Two invoices: 20120300000017 of 1,200.00, whose lines balance, and one of 500.00 with its debit alone.
QByteArray twoInvoices()
{
    // The first invoice balances: 1200 against 200 + 600 + 400. Between its lines stands one that
    // names 20120300000019, a designation no header here has, and behind them a line of an unknown
    // kind and a blank one, which have to be passed over.
    const QByteArray first = "20120300000017", second = "20120300000018";
    return header(first, 17, 120000) + line(first, 311000, 120000, 0) + line(first, 343020, 0, 20000) +
           line(first, 602000, 0, 60000) + line("20120300000019", 602000, 0, 99900) + line(first, 602000, 0, 40000) +
           "3 a note of another kind\r\n\r\n" + header(second, 18, 50000) + line(second, 311000, 50000, 0);
}

// TXT as the converter's name chooses the text reader. The type OF and the kind B6 are what the
// rows read from the text get.
Nastimp textSetting()
{
    return {.nazev = "TXT", .typimp = invoiceImport, .drf0 = "OF", .drd0 = "B6", .soubex = "TXT"};
}

// Gives an invoice's lines in the order they were read, each as account, debit and credit, so that
// a whole posting can be compared at once.
std::vector<std::string> linesOf(const ImportedInvoices& read, const Fakturyr& row)
{
    std::vector<std::string> lines;
    for (const Doklfr& line : read.lines)
        if (line.koddo == row.kodfa)
            lines.push_back(
                QString("%1 %2 %3").arg(line.ucet).arg(line.md.toString()).arg(line.dal.toString()).toStdString());
    return lines;
}

class InvoiceImport : public EntryTest {
public:
    InvoiceImport() { books.open(books.fakturyn, books.doklfn, books.pdp_fn, books.nastimp); }

    // Gives back the full path, ready to be used in a setting.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        formats::writeBytes(path, bytes);
        return path;
    }

    // The bytes are read from memory; the file name is there for the texts of the refusals.
    ImportedInvoices readText(const QByteArray& bytes, const ImportCompany& company = {})
    {
        return readInvoiceText(bytes, "faktury.txt", textSetting(), company);
    }

    // The folder and its files go away with the test.
    QTemporaryDir folder;
};

TEST_F(InvoiceImport, TextFileGivesBalancedInvoicesPostedAndOthersWaiting)
{
    // The default company has two digits of analytics, so 311000 becomes 31100 here.
    const ImportedInvoices read = readText(twoInvoices());
    ASSERT_EQ(read.rows.size(), 2u);
    const Fakturyr& first = read.rows[0];
    EXPECT_EQ(first.obdfa, Period(201203));
    EXPECT_EQ(first.cisfa, 17);
    EXPECT_EQ(first.casfa, Decimal(1200));
    EXPECT_EQ(first.casfa2, Decimal(1000));
    EXPECT_EQ(first.danfa2, Decimal(200));
    EXPECT_EQ(first.prifa, QDate(2012, 3, 1));
    EXPECT_EQ(first.datfa, QDate(2012, 3, 15));
    // The name is cut to its first 20 characters.
    EXPECT_EQ(first.ad1fa, "Truhlářství Novák s.");
    EXPECT_EQ(first.drufa, "OF");
    EXPECT_EQ(first.dddfa, "B6");
    // Debit and credit are equal, so the invoice counts as posted. The second one has a debit
    // alone and is left waiting with its line kept.
    EXPECT_TRUE(first.muc && first.zucfa && first.plcfa);
    // Two digits of analytics: the last digit goes; the two lines of 602000 become one; the line of another
    // designation stays out.
    EXPECT_THAT(linesOf(read, first), ElementsAre("31100 1200,00 0,00", "34302 0,00 200,00", "60200 0,00 1000,00"));

    const Fakturyr& second = read.rows[1];
    EXPECT_FALSE(second.muc || second.zucfa);
    EXPECT_THAT(linesOf(read, second), ElementsAre("31100 500,00 0,00"));
    // Lines find their invoice by this code, so two rows sharing it would share their lines as
    // well.
    EXPECT_NE(first.kodfa, second.kodfa);
}

TEST_F(InvoiceImport, TextFileKeepsSixDigitsWhereTheCompanyHasThreeAndBlankDatesStayEmpty)
{
    const QByteArray designation = "20120300000020";
    // Three analytic digits keep 311000 whole. Zero equals zero, but a posting without any amount
    // still leaves muc unset.
    const ImportedInvoices read = readText(header(designation, 20, 0, "        ") + line(designation, 311000, 0, 0),
                                           {.centres = false, .analyticDigits = 3});
    EXPECT_TRUE(read.rows.front().prifa.isNull());
    EXPECT_FALSE(read.rows.front().muc) << "lines that sum to nothing are no posting";
    EXPECT_THAT(linesOf(read, read.rows.front()), ElementsAre("311000 0,00 0,00"));
}

TEST_F(InvoiceImport, TextFileTakesARealDateOrZerosAndRefusesAnyOther)
{
    // A blank may stand for the leading zero of the day, 29 February 2012 is a real date, and
    // eight zeros mean none.
    const std::pair<QByteArray, QDate> taken[] = {
        {" 1032012", QDate(2012, 3, 1)}, {"29022012", QDate(2012, 2, 29)}, {"00000000", QDate()}};
    for (const auto& [issued, read] : taken)
        EXPECT_EQ(readText(header("20120300000017", 17, 0, issued)).rows.front().prifa, read) << issued.toStdString();
    // The signs would let a careless conversion read -201 or +201 as a year. The others name days
    // that don't exist: 31 February, 29 February of 2023, and a month without its day.
    for (const QByteArray issued : {"0103-201", "0103-001", "0103+201", "31022012", "29022023", "  032012"}) {
        try {
            readText(header("20120300000017", 17, 0, "01032012") + header("20120300000018", 18, 0, issued));
            ADD_FAILURE() << issued.toStdString() << " was taken";
        } catch (const Refusal& refusal) {
            // Column 26 is where the issue date starts; its eight columns end at 33.
            EXPECT_EQ(refusal.text(), "Soubor faktury.txt, řádek 2: chybné datum ve sloupcích 26-33.")
                << issued.toStdString();
        }
    }
}

TEST_F(InvoiceImport, TextFileRefusesWhatItCannotTakeWhole)
{
    const QByteArray good = header("20120300000017", 17, 120000);
    // The long line has 513 bytes, one over the limit. Sixteen digits of an amount fill their
    // columns and still don't fit the field. Cut lines end inside a number: 125 bytes within
    // columns 115 to 130, 170 within 163 to 178, 36 within 25 to 40. Byte 24 in a replace is
    // column 25.
    const struct {
        const char* fault;
        QByteArray bytes;
        const char* refusal;
    } cases[] = {
        {"long line", good + QByteArray(513, '1') + "\r\n", "Soubor faktury.txt, řádek 2: řádek je delší než 512"},
        {"NUL byte", good + QByteArray("2\0x\r\n", 5), "Soubor faktury.txt, řádek 2: řádek obsahuje nulový bajt"},
        {"amount too long", TextLine('1').number(115, 16, 9999999999999999).bytes(),
         "Soubor faktury.txt, řádek 1: číslo ve sloupcích 115-130 se nevejde do pole CASFA"},
        {"an amount with its decimal comma", TextLine('1').at(2, "20120300000017").at(115, "         1200,00").bytes(),
         "Soubor faktury.txt, řádek 1: částka ve sloupcích 115-130 není celé číslo haléřů."},
        {"a debit with its decimal point",
         good + QByteArray(line("20120300000017", 311000, 0, 0)).replace(24, 16, "         1200.00"),
         "Soubor faktury.txt, řádek 2: částka ve sloupcích 25-40 není celé číslo haléřů."},
        {"credit too long", good + line("20120300000017", 311000, 0, 1000000000000000),
         "Soubor faktury.txt, řádek 2: číslo ve sloupcích 41-56 se nevejde do pole DAL"},
        {"a header of its kind alone", good + "1\r\n",
         "Soubor faktury.txt, řádek 2: hlavička faktury končí před koncem částky ve sloupcích 115-130."},
        {"a header that stops before its amount", good + TextLine('1').at(2, "20120300000018").at(114, "x").bytes(),
         "Soubor faktury.txt, řádek 2: hlavička faktury končí před koncem částky"},
        // Numbers stand to the right of their columns: what is left of a cut one is its highest digits alone.
        {"a header cut inside its amount", good + good.left(125),
         "Soubor faktury.txt, řádek 2: hlavička faktury končí před koncem částky ve sloupcích 115-130."},
        {"a header cut inside a VAT base", good + good.left(170) + "\r\n" + line("20120300000017", 311000, 0, 0),
         "Soubor faktury.txt, řádek 2: řádek končí uprostřed čísla ve sloupcích 163-178."},
        {"a last line cut inside its debit", good + line("20120300000017", 311000, 120000, 0).left(36),
         "Soubor faktury.txt, řádek 2: řádek končí uprostřed čísla ve sloupcích 25-40."},
        {"a byte order mark", "\xEF\xBB\xBF" + good, "Soubor faktury.txt, řádek 1: soubor není v kódu Windows-1250."},
        // Each letter with a diacritic takes two bytes in UTF-8 and would move every column behind it.
        {"a firm in UTF-8",
         "3 a note\r\n" +
             QByteArray(good).replace(formats::encode(u"Truhlářství Novák"), QString("Truhlářství Novák").toUtf8()),
         "Soubor faktury.txt, řádek 2: soubor není v kódu Windows-1250."},
    };
    for (const auto& test : cases) {
        try {
            readText(test.bytes);
            ADD_FAILURE() << test.fault << " was taken";
        } catch (const Refusal& refusal) {
            // The texts are compared by their beginning, as some cases give the opening words
            // alone.
            EXPECT_THAT(refusal.text().toStdString(), StartsWith(test.refusal)) << test.fault;
        }
    }
}

TEST_F(InvoiceImport, TextFileReadsTheSameWhateverEndsItsLines)
{
    // Reduces a reading to texts of its rows and their lines, so that three readings can be
    // compared whole. The codes in kodfa stay out of it.
    const auto summary = [&](const QByteArray& bytes) {
        const ImportedInvoices read = readText(bytes);
        std::vector<std::string> rows;
        for (const Fakturyr& row : read.rows)
            rows.push_back(QString("%1 %2 %3 %4 ")
                               .arg(row.cisfa)
                               .arg(row.casfa.toString(), row.casfa2.toString(), row.danfa2.toString())
                               .toStdString() +
                           testing::PrintToString(linesOf(read, row)));
        return rows;
    };
    const QByteArray file = twoInvoices();
    const std::vector<std::string> expected = summary(file);
    ASSERT_EQ(expected.size(), 2u);
    QByteArray lf = file, cr = file;
    lf.replace("\r\n", "\n");
    cr.replace("\r\n", "\r");
    // Takes off the very last CR, so this file also ends without a line end.
    cr.chop(1);
    EXPECT_EQ(summary(lf), expected);
    EXPECT_EQ(summary(cr), expected) << "CR alone, and a last line without its end";

    // A header that stops where a field ends leaves the fields after it at zero.
    const QByteArray designation = "20120300000017";
    const QByteArray whole = header(designation, 17, 120000);
    // The cuts fall exactly at the ends of fields: 162 is the last column before the base, 130 the
    // last of the amount. Such lines are taken, unlike those that end inside a number.
    const ImportedInvoices cut = readText(whole.left(162) + "\r\n" + whole.left(130));
    ASSERT_EQ(cut.rows.size(), 2u);
    for (const Fakturyr& row : cut.rows)
        EXPECT_TRUE(row.casfa == Decimal(1200) && row.casfa2.isZero());
}

TEST_F(InvoiceImport, TextFileHoldsNoMoreInvoicesAndLinesThanItsBounds)
{
    // The shortest line still taken as a header: blanks up to the last column it needs, and a 1
    // there.
    const QByteArray shortest = TextLine('1').at(2, "20120300000017").at(shortestTextHeader, "1").bytes();
    EXPECT_EQ(readText(shortest).rows.size(), 1u);

    QByteArray invoices = shortest.repeated(mostTextInvoices);
    // The bound itself is still taken; the next header is refused, and the refusal names its line.
    // The headers share one designation, so repeated ones count too.
    EXPECT_EQ(readText(invoices).rows.size(), std::size_t(mostTextInvoices));
    invoices += shortest;
    EXPECT_THAT([&] { readText(invoices); },
                ThrowsMessage<Refusal>(StrEq(QString("Soubor faktury.txt, řádek %1: soubor má víc než 100000 faktur.")
                                                 .arg(mostTextInvoices + 1)
                                                 .toStdString())));

    // Lines of one account and centre become one, so only lines of new places count.
    QByteArray lines = shortest + line("20120300000017", 311000, 100, 0).repeated(mostTextLines + 1);
    // One line more than the bound, yet they merge into a single one and the file passes.
    EXPECT_EQ(readText(lines, {.analyticDigits = 3}).lines.size(), 1u);
    lines = shortest;
    // The loop makes one place more than the bound. Accounts run from 100000 for up to 800000
    // places before the centre goes up by one, so each place is different. With fewer than three
    // analytic digits the last digit would go and ten places would merge into one.
    for (int place = 0; place <= mostTextLines; ++place)
        lines += line("20120300000017", 100000 + place % 800'000, 100, 0, place / 800'000);
    EXPECT_THAT(
        [&] { readText(lines, {.analyticDigits = 3}); },
        ThrowsMessage<Refusal>(StrEq(QString("Soubor faktury.txt, řádek %1: soubor má víc než 400000 účetních řádků.")
                                         .arg(mostTextLines + 2)
                                         .toStdString())));
}

TEST_F(InvoiceImport, TextFileThatIsMissingIsRefused)
{
    // The inner catch checks the wording and throws again, so EXPECT_THROW still fails when no
    // refusal comes.
    EXPECT_THROW(
        {
            try {
                readInvoiceTextFile(folder.filePath("zadny.txt"), textSetting(), {});
            } catch (const Refusal& refusal) {
                EXPECT_EQ(refusal.text(), "Nenašel jsem soubor " + folder.filePath("zadny.txt"));
                throw;
            }
        },
        Refusal);
}

TEST_F(InvoiceImport, TheSettingNamesItsReader)
{
    // Blanks around the name and its case don't count. An empty name and F both mean the pair of
    // tables, and a name that is neither F nor TXT is taken for a program.
    const std::pair<const char*, InvoiceReader> cases[] = {{"", InvoiceReader::Tables},
                                                           {" F ", InvoiceReader::Tables},
                                                           {"txt", InvoiceReader::Text},
                                                           {"PREVOD.EXE", InvoiceReader::Converter}};
    for (const auto& [soubex, reader] : cases)
        EXPECT_EQ(readerOf({.soubex = soubex}), reader) << soubex;
}

/// A table pair as another program writes it.
class TablePair : public InvoiceImport {
public:
    // The order here has to match the values that invoice gives, as a record is filled by
    // position.
    static Fields invoiceFields()
    {
        return {{"VFCIS", FieldType::Number, 10},     {"VFCAS", FieldType::Number, 14, 2},
                {"VFDAV", FieldType::Date, 8},        {"VFDAS", FieldType::Date, 8},
                {"VFNA1", FieldType::Text, 30},       {"VFNA2", FieldType::Text, 30},
                {"VFUCT", FieldType::Text, 30},       {"VFSPE", FieldType::Number, 10},
                {"VFTYP", FieldType::Number, 2},      {"VFPLA", FieldType::Number, 2},
                {"VFESO", FieldType::Number, 2},      {"VFZUC", FieldType::Logical, 1},
                {"VFCPR", FieldType::Number, 3},      {"VFCFM", FieldType::Number, 10},
                {"VFCAS0", FieldType::Number, 14, 2}, {"VFCAS1", FieldType::Number, 14, 2},
                {"VFCAS2", FieldType::Number, 14, 2}, {"VFSDA1", FieldType::Number, 14, 2},
                {"VFSDA2", FieldType::Number, 14, 2}};
    }
    /// Symbol, amount, kind, VFPLA, VFESO and whether it has lines.
    static std::vector<Value> invoice(int symbol, int amount, int kind = 1, int pla = 0, int eso = 0, bool lines = true)
    {
        // Nineteen values for the nineteen fields. The whole amount goes into the untaxed base as
        // well, and the taxed bases and taxes stay 0.
        return {symbol,
                amount,
                QDate(2012, 3, 1),
                QDate(2012, 3, 15),
                "Odběratel",
                "Zboží",
                "123-456/0100",
                0,
                kind,
                pla,
                eso,
                Value(lines),
                5,
                7,
                amount,
                0,
                0,
                0,
                0};
    }

    // Writes both tables anew on each call and reads them back. The setting carries two pairs of
    // type and kind: OF with B6 for ordinary invoices, OT with B7 for auxiliary ones.
    ImportedInvoices read(std::vector<std::vector<Value>> invoices, std::vector<std::vector<Value>> lines,
                          const QString& soubex = {})
    {
        // The line values in the tests follow this order: symbol, kind, account, centre, debit,
        // credit.
        const Fields lineFields{{"UCIS", FieldType::Number, 10},    {"UTYP", FieldType::Number, 2},
                                {"UUCT", FieldType::Number, 8},     {"USTR", FieldType::Number, 3},
                                {"UMDA", FieldType::Number, 14, 2}, {"UDAL", FieldType::Number, 14, 2}};
        formats::writeDbf(folder.filePath("VF.DBF"), Dataset(invoiceFields(), std::move(invoices)));
        formats::writeDbf(folder.filePath("UC.DBF"), Dataset(lineFields, std::move(lines)));
        Nastimp setting{.typimp = invoiceImport, .drf0 = "OF", .drd0 = "B6", .drf9 = "OT", .drd9 = "B7"};
        setting.soubex = soubex;
        return readInvoiceTables(folder.filePath("VF.DBF"), folder.filePath("UC.DBF"), setting, {.centres = true});
    }
};

TEST_F(TablePair, InvoicesTakeTheFirstRunOfTheirLines)
{
    // Invoice 1 owns the first line; the next belongs to invoice 2 and ends the run. The later
    // lines of symbol 1 are therefore not picked up, although they carry the same number.
    const ImportedInvoices pair = read({invoice(1, 100), invoice(2, 200, 6, 9, 9), invoice(3, 300)},
                                       {{1, 0, 31100, 1, 100, 0},
                                        {2, 6, 31100, 0, 200, 0},
                                        {1, 1, 60200, 2, 0, 60},
                                        {1, 1, 60200, 2, 0, 40},
                                        {2, 6, 60200, 0, 0, 200},
                                        {1, 1, 60400, 0, 0, 5}},
                                       "F");
    // The second invoice is skipped by its VFPLA under "F"; the third has no line, so it counts as unposted.
    ASSERT_EQ(pair.rows.size(), 2u);
    // The invoice counts as posted with a debit of 100 and no credit. The table says so itself,
    // and unlike in the text file the lines aren't summed to decide it.
    EXPECT_TRUE(pair.rows[0].muc);
    EXPECT_EQ(pair.rows[0].strfa, 5);
    EXPECT_THAT(linesOf(pair, pair.rows[0]), ElementsAre("31100 100,00 0,00"))
        << "the run ends at the line of the second invoice";
    // The table marks the third invoice as having lines too, but none is there.
    EXPECT_FALSE(pair.rows[1].muc || pair.rows[1].zucfa);
    EXPECT_TRUE(linesOf(pair, pair.rows[1]).empty());
}

TEST_F(TablePair, AuxiliaryInvoicesGetTheirOwnTypeAndSameAccountsStayApart)
{
    // The two lines differ in their kind, 0 and 6, and are both taken for this invoice of kind 6.
    // They share an account and still stay two, where the text reader would add them up.
    const ImportedInvoices pair =
        read({invoice(2, 200, 6, 9, 9)}, {{2, 0, 60200, 0, 0, 100}, {2, 6, 60200, 0, 0, 100}});
    ASSERT_EQ(pair.rows.size(), 1u) << "VFPLA 9 counts only under F";
    EXPECT_EQ(pair.rows[0].drufa, "OT");
    EXPECT_EQ(pair.rows[0].dddfa, "B7");
    EXPECT_TRUE(pair.rows[0].plcfa);
    EXPECT_THAT(linesOf(pair, pair.rows[0]), ElementsAre("60200 0,00 100,00", "60200 0,00 100,00"));
}

TEST_F(TablePair, RefusesATableWithoutAFieldOrWithAValueTooLarge)
{
    // The tables written here have a single field each; the first one the reader looks for in vain
    // is VFCAS.
    formats::writeDbf(folder.filePath("VF.DBF"), Dataset({{"VFCIS", FieldType::Number, 10}}, {{1}}));
    formats::writeDbf(folder.filePath("UC.DBF"), Dataset({{"UCIS", FieldType::Number, 10}}, {{1}}));
    try {
        readInvoiceTables(folder.filePath("VF.DBF"), folder.filePath("UC.DBF"), {}, {});
        ADD_FAILURE() << "a table without VFCAS was read";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "V souboru " + folder.filePath("VF.DBF") + " chybí pole VFCAS.");
    }
    std::vector<Value> huge = invoice(1, 100);
    // Position 1 is VFCAS, 14 wide with two decimals. The number is 123456789012345,67, which is
    // too long for it.
    huge[1] = Decimal::fromScaled(12345678901234567, 2);
    EXPECT_THROW(read({huge}, {}), Refusal);
}

TEST_F(TablePair, ADamagedTableIsRefusedByItsRecordNotAsAFieldMissing)
{
    // Writes a sound pair first; the damage is then done to the bytes of its invoice table.
    read({invoice(1, 100), invoice(2, 200), invoice(3, 300)}, {{1, 0, 31100, 1, 100, 0}});
    const QString path = folder.filePath("VF.DBF");
    const QByteArray good = formats::readBytes(path, 1 << 20);
    QByteArray leapless = good;
    // Each record holds this date, so the last occurrence lies in record 3. The replacement is
    // just as long, which keeps the layout intact and spoils nothing but the day: 2023 has no 29
    // February.
    leapless.replace(good.lastIndexOf("20120301"), 8, "20230229");
    // Taking 20 bytes off the end breaks the last record, so the file is shorter than its header
    // says.
    const std::pair<QByteArray, QString> cases[] = {{good.left(good.size() - 20), "Soubor " + path + ": je neúplný."},
                                                    {leapless, "záznam 3 má poškozené pole VFDAV."}};
    for (const auto& [bytes, refusal] : cases) {
        // Each case starts from the good bytes, so the damages don't add up.
        formats::writeBytes(path, bytes);
        try {
            readInvoiceTables(path, folder.filePath("UC.DBF"), {}, {});
            ADD_FAILURE() << refusal.toStdString();
        } catch (const Refusal& error) {
            // The text has to name the file and the damage, and must not claim that a field isn't
            // there.
            EXPECT_THAT(error.text().toStdString(),
                        AllOf(HasSubstr(path.toStdString()), EndsWith(refusal.toStdString()), Not(HasSubstr("chybí"))));
        }
    }
}

/// The stand-in for another firm's converter: it notes its arguments and the tables it was given, and leaves rows.
TEST_F(InvoiceImport, ConverterFillsTheTablesItIsGiven)
{
    // No program is run under this path; the function passed to runConverter plays its part and
    // gives back an exit code.
    const Converter converter{"/prevod", {"faktury.dbf", "predkont.dbf", "0"}};
    QStringList given;
    const ImportedInvoices read = runConverter(converter, [&](const Converter& run, const QString& scratch) {
        given = run.arguments;
        // An outside reader takes both tables as empty ones of our layouts.
        EXPECT_EQ(test::runPython(R"(
import sys, dbfread
for path in sys.argv[1:]:
    table = dbfread.DBF(path)
    print(len(table), table.field_names[-1] if "FAKTURYN" in path else table.field_names[-3])
)",
                                  {scratch + "/FAKTURYN.DBF", scratch + "/DOKLFN.DBF"}),
                  "0 ULOZENO\n0 KODDO\n");
        // The converter leaves its result by writing over the two tables in the scratch folder.
        formats::writeDbf(scratch + "/FAKTURYN.DBF",
                          Dataset::of(std::vector<Fakturyr>{{.drufa = "OF", .cisfa = 5, .casfa = 300, .kodfa = "K1"}}));
        formats::writeDbf(scratch + "/DOKLFN.DBF",
                          Dataset::of(std::vector<Doklfr>{{.ucet = 31100, .md = 300, .koddo = "K1"}}));
        return std::optional<int>(0);
    });
    // The arguments have to arrive unchanged and in the same order.
    EXPECT_EQ(given, converter.arguments);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.lines.size(), 1u);

    // An empty optional stands for a program that ended without an exit code, and it is refused
    // like a failure.
    EXPECT_THROW(runConverter(converter, [](const Converter&, const QString&) { return std::optional<int>(); }),
                 Refusal)
        << "a converter that crashed";
}

TEST_F(InvoiceImport, ConverterLinesMustNameOneInvoiceEach)
{
    const Converter converter{"/prevod", {}};
    // Builds a converter that leaves one invoice for each code and at most one line.
    const auto leaving = [&](const std::vector<QString>& codes, const QString& lineCode) {
        // The codes are captured by value, because the function given back outlives this call.
        return [&, codes, lineCode](const Converter&, const QString& scratch) {
            std::vector<Fakturyr> rows;
            for (const QString& code : codes)
                rows.push_back({.drufa = "OF", .cisfa = qint64(rows.size() + 1), .casfa = 300, .kodfa = code});
            formats::writeDbf(scratch + "/FAKTURYN.DBF", Dataset::of(rows));
            std::vector<Doklfr> lines;
            // A null string means no line at all, while an empty one means a line with an empty
            // code; isEmpty would mix the two up.
            if (!lineCode.isNull())
                lines.push_back({.ucet = 31100, .md = 300, .koddo = lineCode});
            formats::writeDbf(scratch + "/DOKLFN.DBF", Dataset::of(lines));
            return std::optional<int>(0);
        };
    };
    // Invoices without lines need no code of their own.
    EXPECT_EQ(runConverter(converter, leaving({"", ""}, QString())).rows.size(), 2u);
    // A line is refused when its code fits two invoices, be it K1 or the empty one, and when it
    // fits none, as K3 does.
    for (const auto& [codes, lineCode] :
         {std::pair<std::vector<QString>, QString>{{"K1", "K1"}, "K1"}, {{"", ""}, ""}, {{"K1", "K2"}, "K3"}}) {
        try {
            runConverter(converter, leaving(codes, lineCode));
            ADD_FAILURE() << "a line of code " << lineCode.toStdString() << " was taken";
        } catch (const Refusal& refusal) {
            // The program itself ended with 0, so the refusal quotes 0: what it left behind is
            // judged by the same text as a failed run.
            EXPECT_EQ(refusal.text(), "Program prevod skončil s chybou 0. Import nebyl proveden");
        }
    }
}

TEST_F(InvoiceImport, RealConverterRunsWithItsArgumentsInTheScratchFolder)
{
    // The script copies ready tables into its working folder, and keeps its arguments beside them.
    formats::writeDbf(folder.filePath("ready_f.dbf"),
                      Dataset::of(std::vector<Fakturyr>{{.drufa = "OF", .cisfa = 9, .casfa = 90, .kodfa = "K9"}}));
    // An invoice without lines is enough here, so this table is left empty.
    formats::writeDbf(folder.filePath("ready_d.dbf"), Dataset::of(std::vector<Doklfr>{}));
    // The script writes each argument followed by a bar, then puts the ready invoices into its
    // working folder. It ends with 4 if the table of lines wasn't laid out there, and with 5 if
    // its second argument isn't a file it can see.
    const QString script =
        write("PREVOD.SH", "#!/bin/sh\nprintf '%s|' \"$@\" > " + folder.filePath("args").toUtf8() + "\ncp " +
                               folder.filePath("ready_f.dbf").toUtf8() +
                               " FAKTURYN.DBF\n[ -f DOKLFN.DBF ] || exit 4\n[ -f \"$2\" ] || exit 5\nexit 0\n");
    // Without the right to execute, the script couldn't be started.
    QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Nastimp setting = textSetting();
    // The setting names the script in small letters while the file is called PREVOD.SH, so it has
    // to be found whatever the case.
    setting.soubex = script.toLower();
    // The blanks and the semicolon must stay inside one argument. The recorded arguments below
    // show the name whole, so no shell took it apart.
    setting.soubvf = "fa; rm -rf x";
    setting.soubuc = "uc.dbf";
    // The script tests its second argument for a real file, so this one is laid into the start
    // folder.
    startFolder.write("uc.dbf", "");
    setting.str = 4;
    const ImportedInvoices read = readImport(books, setting);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows.front().cisfa, 9);
    // It works in a folder of its own, so the setting's files are named as seen from the start folder.
    EXPECT_EQ(formats::readBytes(folder.filePath("args")),
              (startFolder / "fa; rm -rf x") + "|" + (startFolder / "uc.dbf") + "|4|");

    // The tables could still be copied, but the exit code 3 alone decides, and the refusal quotes
    // it.
    formats::writeBytes(script, "#!/bin/sh\nexit 3\n");
    try {
        readImport(books, setting);
        ADD_FAILURE() << "a converter that failed was read";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(),
                  "Program " + QFileInfo(script).fileName() + " skončil s chybou 3. Import nebyl proveden");
    }
}

TEST_F(InvoiceImport, StoredOnceAndHeldInvoicesAreLeftOut)
{
    ImportedInvoices read = readText(twoInvoices());
    // The first storing finds empty books, so both invoices come in.
    const ImportStored stored = storeImport(books, read);
    EXPECT_EQ(stored.added, 2);
    const Buffer buffer = Buffer::imported(books);
    const std::vector<Fakturyr> rows = buffer.rows.rows();
    ASSERT_EQ(rows.size(), 2u);
    // The reader left these fields to the storing, which fills in the names of the type and the
    // kind and the customers' side.
    EXPECT_EQ(rows[0].nazdfa, type("OF").nazfa);
    EXPECT_FALSE(rows[0].ddnfa.isEmpty());
    EXPECT_EQ(rows[0].smefa, "O");
    // Three lines of the first invoice and one of the second; the unbalanced line waits in the
    // buffer as well.
    EXPECT_EQ(buffer.lines.all().count(), 4);

    try {
        // A buffer with rows in it is refused as a whole, before any single invoice is compared,
        // and its two rows stay.
        storeImport(books, read);
        ADD_FAILURE() << "a full buffer was filled again";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Soubor faktur obsahuje data.#Nebyly importovány nové.");
    }
    EXPECT_EQ(buffer.rows.all().count(), 2);

    const std::vector<Faktury> register_ = ulozfa(books, buffer, Storing::All, posting::zamkni_hkf(books, "F"));
    ASSERT_EQ(register_.size(), 2u);
    EXPECT_EQ(register_.front().obdfa, Period(201203));
    std::vector<std::string> journal;
    // Collects the journal in the same form as the lines read, account with debit and credit, to
    // compare them directly.
    books.hlaknif.all().forEach([&](const Hlaknif& line) {
        journal.push_back(
            QString("%1 %2 %3").arg(line.ucet).arg(line.md.toString()).arg(line.dal.toString()).toStdString());
    });
    EXPECT_THAT(journal, ElementsAre("31100 1200,00 0,00", "34302 0,00 200,00", "60200 0,00 1000,00"))
        << "only the balanced invoice is posted";
    // The buffer is empty again after the storing. Both invoices are now in the register, the
    // unposted one too, and so both are left out.
    const ImportStored again = storeImport(books, readText(twoInvoices()));
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.skipped, 2);
}

TEST_F(InvoiceImport, AnInvoiceCorrectedBeforeItWasStoredComesNoMoreFromTheFileReadAgain)
{
    // The storing also notes what was taken from the file, and the later readings are judged by
    // that.
    ASSERT_EQ(storeImport(books, readText(twoInvoices())).added, 2);
    Buffer buffer = Buffer::imported(books);
    // The user moves both due dates and renames the purpose of the first, as the other program had them wrong.
    for (const Fakturyr& row : buffer.rows.rows()) {
        BufferedInvoice invoice = loadInvoice(books, buffer, row);
        // The file says 15 March, so the register alone would no longer recognise these invoices
        // by their due date.
        invoice.row.datfa = QDate(2012, 4, 2);
        invoice.row.ad2fa = "Stoly a židle";
        saveInvoice(books, buffer, invoice);
    }
    ASSERT_EQ(ulozfa(books, buffer, Storing::All, posting::zamkni_hkf(books, "F")).size(), 2u);

    // The file grows by an invoice: that one alone comes, however often the file is read.
    const QByteArray grown = twoInvoices() + header("20120300000019", 19, 70000);
    // Two are known in spite of the corrections, and the one added to the file is new.
    const ImportStored again = storeImport(books, readText(grown));
    EXPECT_EQ(std::tuple(again.added, again.skipped), std::tuple(1, 2));
    ASSERT_EQ(buffer.rows.count(), 1);
    EXPECT_EQ(buffer.rows.rows().front().cisfa, 19);
    // Deleted unstored, it comes again.
    emptyBuffer(buffer);
    // The deleted invoice never reached the register, so its earlier reading doesn't keep it out.
    // The two stored ones are still left out, and the register holds two.
    const ImportStored afterDeleting = storeImport(books, readText(grown));
    EXPECT_EQ(std::tuple(afterDeleting.added, afterDeleting.skipped), std::tuple(1, 2));
    EXPECT_EQ(books.faktury.count(), 2);
}

/// The indexes that an older version gave the records' table.
class OlderTakenRecords : public InvoiceImport, public WithParamInterface<std::vector<Index>> {};

// Runs once for each older set of indexes: the records must still do their work, and the next
// import must bring the table's indexes up to date.
TEST_P(OlderTakenRecords, LeaveOutWhatTheyTookAndGetTheIndexesOfNewBooks)
{
    // The records' indexes as SQLite keeps them.
    const auto takenIndexes = [&] {
        sqlite3* file = nullptr;
        // Opened for reading, beside the store's own connection, to see what is really in the
        // database file.
        sqlite3_open_v2(QDir(books.folder).filePath(Store::databaseFileName).toUtf8().constData(), &file,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        // Sorted by name, so two lists can be compared without regard to the order in which the
        // indexes were made.
        sqlite3_prepare_v2(
            file, "SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'TAKEN_INVOICES' ORDER BY name",
            -1, &statement, nullptr);
        QStringList indexes;
        while (sqlite3_step(statement) == SQLITE_ROW)
            indexes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(file);
        return indexes;
    };
    const std::vector<Index>& indexes = GetParam();
    // The table is made before any import touches these books, with the older indexes given by the
    // parameter.
    books.station.store.create(books.folder, "TAKEN_INVOICES", TakenInvoice::structure().fields(), indexes);
    Buffer buffer = Buffer::imported(books);
    ImportedInvoices read = readText(twoInvoices());
    // The first invoices are put in and recorded by hand instead of by storeImport, so that the
    // indexes stay old until they have been listed. The rows go in before recordTaken notes them,
    // all in one transaction.
    books.transaction([&] {
        buffer.rows.appendAll(read.rows);
        buffer.lines.appendAll(read.lines);
        recordTaken(books, buffer, "faktury.txt", read.rows, read.sources);
    });
    const QStringList before = takenIndexes();
    // Shows that the older indexes are really there, so the comparison at the end means something.
    ASSERT_EQ(before.size(), std::ssize(indexes));
    for (const Fakturyr& row : buffer.rows.rows()) {
        BufferedInvoice invoice = loadInvoice(books, buffer, row);
        // The moved due date makes the records the thing that recognises the invoices.
        invoice.row.datfa = QDate(2012, 4, 2);
        saveInvoice(books, buffer, invoice);
    }
    ASSERT_EQ(ulozfa(books, buffer, Storing::All, posting::zamkni_hkf(books, "F")).size(), 2u);

    // Two are left out and one is added, whose record makes three.
    const ImportStored again = storeImport(books, readText(twoInvoices() + header("20120300000019", 19, 70000)));
    EXPECT_EQ(std::tuple(again.added, again.skipped), std::tuple(1, 2));
    EXPECT_EQ(books.use<TakenInvoice>("TAKEN_INVOICES").count(), 3);
    const QStringList upgraded = takenIndexes();
    // Builds the indexes afresh from the present structure. If the import had already done the
    // same, the list doesn't change.
    books.station.store.reindex(books.folder, "TAKEN_INVOICES", indexesOf(TakenInvoice::structure()));
    EXPECT_EQ(upgraded, takenIndexes());
    EXPECT_NE(upgraded, before);
}

// Bare at first, and later with the buffer's name beside the fingerprint.
INSTANTIATE_TEST_SUITE_P(InvoiceImport, OlderTakenRecords,
                         Values(std::vector<Index>{}, std::vector<Index>{Index{"SHA256", "BUFFER"}, Index{"ID"}}));

TEST_F(InvoiceImport, AHeldInvoiceLeavesOutOneOnlyBesideAnotherOfItsSymbol)
{
    // The register holds one invoice with the symbol, date and amount of the first two in the
    // file.
    test::addInvoice(
        books,
        {.sbofa = 1, .drufa = "OF", .smefa = "O", .cisfa = 17, .casfa = 1200, .datfa = QDate(2012, 3, 15), .cfmfa = 7});
    // Twice the held invoice, and one of its symbol and date for another amount.
    const QByteArray bytes = header("20120300000017", 17, 120000) + header("20120300000018", 17, 120000) +
                             header("20120300000019", 17, 50000);
    // The held invoice accounts for one of the twins and no more: the other 1200 is added, and so
    // is the 500, whose amount differs.
    const ImportStored stored = storeImport(books, readText(bytes));
    EXPECT_EQ(stored.skipped, 1);
    EXPECT_EQ(stored.added, 2);
    std::vector<Decimal> amounts;
    for (const Fakturyr& row : Buffer::imported(books).rows.rows())
        amounts.push_back(row.casfa);
    EXPECT_THAT(amounts, ElementsAre(Decimal(1200), Decimal(500)));
}

TEST_F(InvoiceImport, HeldInvoicesAreFoundAtTheEdgesOfEachReadOfALargeFile)
{
    // The register is read for a few hundred symbols at a time: these sit where one read ends and the next begins,
    // and at the file's last symbol.
    for (const int symbol : {500, 501, 1200})
        test::addInvoice(books, {.sbofa = symbol,
                                 .drufa = "OF",
                                 .smefa = "O",
                                 .cisfa = symbol,
                                 .casfa = 1200,
                                 .datfa = QDate(2012, 3, 15),
                                 .cfmfa = 7});
    QByteArray bytes;
    // Makes 1200 invoices with symbols 1 to 1200; the symbol, padded to eight digits, also ends
    // the designation.
    for (int symbol = 1; symbol <= 1200; ++symbol)
        bytes += header("201203" + QByteArray::number(symbol).rightJustified(8, '0'), symbol, 120000);
    const ImportStored stored = storeImport(books, readText(bytes));
    // Of the 1200 three are held, which leaves 1197.
    EXPECT_EQ(std::tuple(stored.added, stored.skipped), std::tuple(1197, 3));
    // The counts alone could hide a mix-up, so the three held symbols are looked for in the buffer
    // by name.
    EXPECT_FALSE(Buffer::imported(books).rows.find(oneOf(Fakturyr::Cisfa, std::vector<qint64>{500, 501, 1200})));
}

TEST_F(InvoiceImport, AnInvoiceThatLastYearTookIsLeftOutInTheNewYear)
{
    // The file of late December was taken into last year's register; the new year's folder knows nothing of it.
    const QDate december(2011, 12, 30);
    {
        // Last year's books are a folder of their own, and the block closes them before the import
        // opens this year's.
        Books lastYear{zq, addFolder("R2011")};
        // The periods are set to 2011, so that the December invoice belongs to the year.
        lastYear.dod.edit([](Dod& company) {
            company.dobdu1 = Period(201101);
            company.dobdu2 = Period(201112);
        });
        test::addInvoice(lastYear,
                         {.sbofa = 1, .drufa = "OF", .smefa = "O", .cisfa = 5, .casfa = 300, .datfa = december});
    }
    // This names the folder of last year's books, which is where the import learns of invoices
    // stored there.
    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    const ImportStored stored =
        storeImport(books, {{{.drufa = "OF", .cisfa = 5, .casfa = 300, .datfa = december, .kodfa = "K1"},
                             {.drufa = "OF", .cisfa = 6, .casfa = 300, .datfa = december, .kodfa = "K2"}},
                            {{.ucet = 31100, .md = 300, .koddo = "K1"}, {.ucet = 31100, .md = 300, .koddo = "K2"}}});
    // Symbol 5 is held last year and left out; symbol 6, alike in the rest, comes in.
    EXPECT_EQ(std::tuple(stored.skipped, stored.added), std::tuple(1, 1));
    const std::vector<Fakturyr> rows = Buffer::imported(books).rows.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cisfa, 6);
}

TEST_F(InvoiceImport, AnInvoiceCorrectedAndStoredLastYearComesNoMoreInTheNewYear)
{
    // Last December the file's first invoice was read, given another amount and due date, and stored.
    const ImportedInvoices read = readText(twoInvoices());
    {
        Books lastYear{zq, addFolder("R2011")};
        // The amount of 1300 and the date of 31 January differ from the 1200 and 15 March in the
        // file, so comparing the register can't recognise it.
        const Faktury stored = test::addInvoice(
            lastYear,
            {.sbofa = 1, .drufa = "OF", .smefa = "O", .cisfa = 17, .casfa = 1300, .datfa = QDate(2012, 1, 31)});
        const Buffer buffer = Buffer::imported(lastYear);
        // Nothing was imported into these books through storeImport, so the records' table is
        // prepared before it is written to.
        prepareTakenInvoices(lastYear);
        lastYear.transaction([&] {
            // The first call notes the invoice as the file had it, the second ties its code to the
            // register's row. Together they lead from the file to the corrected invoice.
            recordTaken(lastYear, buffer, "faktury.txt", {read.rows[0]}, {read.sources[0]});
            recordStored(lastYear, buffer, {{read.rows[0].kodfa, stored.id}});
        });
    }
    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    const ImportStored stored = storeImport(books, readText(twoInvoices()));
    // Only the first invoice was recorded, so the second, with symbol 18, is added.
    EXPECT_EQ(std::tuple(stored.added, stored.skipped), std::tuple(1, 1));
    EXPECT_EQ(Buffer::imported(books).rows.rows().front().cisfa, 18);
}

TEST_F(InvoiceImport, AnInvoiceThatWaitedAtTheYearsEndAndWasCorrectedInTheNewYearComesNoMore)
{
    // Last December the file was read; its invoices still waited in the buffer when the year came over.
    std::vector<Fakturyr> waiting;
    std::vector<Doklfr> lines;
    {
        Books lastYear{zq, addFolder("R2011")};
        // This leaves the record of the reading in last year's books, while the storing will take
        // place in this year's.
        ASSERT_EQ(storeImport(lastYear, readText(twoInvoices())).added, 2);
        const Buffer buffer = Buffer::imported(lastYear);
        // The rows are copied with their codes, which tie the lines to them.
        waiting = buffer.rows.rows();
        lines = buffer.lines.rows();
    }
    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    Buffer buffer = Buffer::imported(books);
    // Carries the waiting invoices over by hand into the new year's buffer, without a new reading
    // of the file.
    buffer.rows.appendAll(waiting);
    buffer.lines.appendAll(lines);
    // In January the user moves a due date and stores both.
    BufferedInvoice invoice = loadInvoice(books, buffer, buffer.rows.rows().front());
    // The new due date is one the file doesn't have, so the invoice has to be known by its reading
    // last year.
    invoice.row.datfa = QDate(2012, 4, 2);
    saveInvoice(books, buffer, invoice);
    ASSERT_EQ(ulozfa(books, buffer, Storing::All, posting::zamkni_hkf(books, "F")).size(), 2u);

    const ImportStored again = storeImport(books, readText(twoInvoices()));
    // Both are recognised, the corrected one and the one left as it was.
    EXPECT_EQ(std::tuple(again.added, again.skipped), std::tuple(0, 2));
}

TEST_F(InvoiceImport, AnInvoiceThatTheYearTransferBroughtOverCountsOnce)
{
    // Unpaid, the invoice of December came over into the new year's register as well; the file brings it and a twin.
    const QDate december(2011, 12, 30);
    // One and the same invoice is put into both registers below.
    const Faktury invoice{.sbofa = 1, .drufa = "OF", .smefa = "O", .cisfa = 5, .casfa = 300, .datfa = december};
    {
        Books lastYear{zq, addFolder("R2011")};
        test::addInvoice(lastYear, invoice);
    }
    test::addInvoice(books, invoice);
    books.dod.edit([](Dod& company) { company.dcknihas = "R2011"; });
    const ImportStored stored =
        storeImport(books, {{{.drufa = "OF", .cisfa = 5, .casfa = 300, .datfa = december, .kodfa = "K1"},
                             {.drufa = "OF", .cisfa = 5, .casfa = 300, .datfa = december, .kodfa = "K2"}},
                            {{.ucet = 31100, .md = 300, .koddo = "K1"}, {.ucet = 31100, .md = 300, .koddo = "K2"}}});
    // One of the twins is left out and the other added. Adding up the two registers would count
    // two held invoices and lose the second twin.
    EXPECT_EQ(std::tuple(stored.skipped, stored.added), std::tuple(1, 1));
}

TEST_F(InvoiceImport, AConvertersInvoiceWithoutItsSideIsKnownAsHeld)
{
    const QDate day(2012, 3, 15);
    // The held invoice has its side set, while the rows below come without one, as a converter may
    // leave them.
    test::addInvoice(books, {.sbofa = 1, .drufa = "OF", .smefa = "O", .cisfa = 5, .casfa = 300, .datfa = day});
    const ImportStored stored =
        storeImport(books, {{{.drufa = "OF", .cisfa = 5, .casfa = 300, .datfa = day, .kodfa = "K1"},
                             {.drufa = "OF", .cisfa = 6, .casfa = 300, .datfa = day, .kodfa = "K2"}},
                            {{.ucet = 31100, .md = 300, .koddo = "K1"}, {.ucet = 31100, .md = 300, .koddo = "K2"}}});
    // The side has to be filled in before the comparison, or symbol 5 would pass for new.
    EXPECT_EQ(stored.skipped, 1);
    EXPECT_EQ(stored.added, 1);
    const std::vector<Fakturyr> rows = Buffer::imported(books).rows.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::tuple(rows[0].cisfa, rows[0].smefa), std::tuple(qint64(6), QString("O")));
    // The line of the invoice left out is left out with it.
    EXPECT_EQ(Buffer::imported(books).lines.all().count(), 1);
}

TEST_F(InvoiceImport, LinesKeepTheirOrderAndFollowTheFirstInvoiceOfTheirCode)
{
    const QDate day(2012, 3, 15);
    // Makes the invoice with code K1 a held one, so its line of 2 must not reach the buffer.
    test::addInvoice(books, {.sbofa = 1, .drufa = "OF", .smefa = "O", .cisfa = 5, .casfa = 300, .datfa = day});
    // K1 is held already, K9 names no invoice, and a second invoice says it is K2 as well.
    const auto lineOf = [](const char* code, int debit) { return Doklfr{.ucet = 31100, .md = debit, .koddo = code}; };
    const ImportStored stored =
        storeImport(books, {{{.drufa = "OF", .cisfa = 5, .casfa = 300, .datfa = day, .kodfa = "K1"},
                             {.drufa = "OF", .cisfa = 6, .casfa = 300, .datfa = day, .kodfa = "K2"},
                             {.drufa = "OF", .cisfa = 7, .casfa = 300, .datfa = day, .kodfa = "K3"},
                             {.drufa = "OF", .cisfa = 8, .casfa = 300, .datfa = day, .kodfa = "K2"}},
                            {lineOf("K2", 1), lineOf("K1", 2), lineOf("K9", 3), lineOf("K2", 4), lineOf("K2", 5),
                             lineOf("K3", 6), lineOf("K9", 7), lineOf("K2", 8)}});
    // Three are added: symbol 8 comes in too, though it shares the code K2 with symbol 6 and gets
    // no line.
    ASSERT_EQ(std::tuple(stored.skipped, stored.added), std::tuple(1, 3));
    std::map<QString, qint64> symbols;
    for (const Fakturyr& row : Buffer::imported(books).rows.rows())
        symbols[row.kodfa] = row.cisfa;
    std::vector<std::string> lines;
    // The lookup by at throws if a line in the buffer names an invoice that isn't there.
    for (const Doklfr& line : Buffer::imported(books).lines.rows())
        lines.push_back(QString("%1 %2").arg(symbols.at(line.koddo)).arg(line.md.toString()).toStdString());
    EXPECT_THAT(lines, ElementsAre("6 1,00", "6 4,00", "6 5,00", "7 6,00", "6 8,00"));
}

/// The books' setting counts, not this station's copy of it, which another station may have changed since.
TEST_F(InvoiceImport, LinesGetTheCentresThatTheCompanyKeeps)
{
    const QByteArray designation = "20120300000030";
    const QByteArray bytes = header(designation, 30, 10000) + line(designation, 311000, 10000, 0, 7) +
                             line(designation, 602000, 0, 10000, 7);
    // 9 is the overhead centre, given to lines whose account keeps no centres.
    books.dod.edit([](Dod& company) { company.drez = 9; });
    // After this 602 is the one account known to keep centres, so 311 doesn't.
    books.syucty.zap();
    books.syucty.append({.sucet = 602, .sstred = true});
    const struct {
        bool keeps;
        std::vector<int> centres;
    } cases[] = {
        {false, {0, 0}},
        // 311 keeps no centres, so it gets the overhead one.
        {true, {9, 7}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.keeps);
        // A buffer left over from the case before would make storeImport refuse.
        emptyBuffer(Buffer::imported(books));
        // The station's copy is set to the opposite of what the books will say, so an import that
        // went by it would give the wrong centres.
        books.station.cfstr = !each.keeps;
        const ImportedInvoices read = readText(bytes, ImportCompany::of(books));
        // The setting is changed after the reading, so the centres have to be settled when the
        // invoices are stored.
        books.dod.edit([&](Dod& company) { company.dstr = each.keeps; });
        storeImport(books, read);
        std::vector<int> centres;
        for (const Doklfr& line : Buffer::imported(books).lines.rows())
            centres.push_back(line.str);
        EXPECT_EQ(centres, each.centres);
    }
}

/// The command of the customers' menu, worked as a user works it.
class ImportCommand : public InvoiceImport {
public:
    ImportCommand()
    {
        // A single setting is in the table, so the command has nothing to choose from and goes
        // straight to its question.
        Nastimp setting = textSetting();
        setting.soubvf = write("f.txt", twoInvoices());
        books.nastimp.append(setting);
    }
};

TEST_F(ImportCommand, FillsTheBufferOnceAndOpensItForCorrection)
{
    // The buffer is empty, so the command offers the import and then shows the two invoices it
    // brought.
    run("vstfakt(true, 'O')").yes("Přejete si importovat počítačem vydané faktury ?");
    EXPECT_EQ(user.title(), "ODBĚRATELÉ - Oprava importovaných faktur");
    EXPECT_EQ(grid.count(), 2);
    user.shot("imported").press(Qt::Key_Escape).finish();

    // With rows waiting, nothing is read again: the command says so and opens the same list of
    // two.
    run("vstfakt(true, 'O')").ok("Soubor faktur obsahuje data.");
    EXPECT_EQ(user.title(), "ODBĚRATELÉ - Oprava importovaných faktur");
    EXPECT_EQ(grid.count(), 2);
    user.press(Qt::Key_Escape).finish();
}

TEST_F(ImportCommand, SeveralSettingsAreChosenByName)
{
    // A second setting makes the command show a choice. Its file doesn't exist, which the test
    // relies on.
    books.nastimp.append({.nazev = "DRUHY", .typimp = invoiceImport, .soubvf = "zadny.txt", .soubex = "TXT"});
    // The import fails on the absent file, and the list still opens, empty.
    run("vstfakt(true, 'O')").shot("choice").choose("Vyberte druh importu:", "DRUHY").click("import");
    user.ok("Nenašel jsem soubor ");
    EXPECT_EQ(grid.count(), 0) << "a file that is not there fills nothing";
    user.press(Qt::Key_Escape).finish();

    // Leaving the choice imports nothing either, and the list opens after the notice.
    run("vstfakt(true, 'O')").click("konec").ok("Import nebyl proveden");
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(Buffer::imported(books).rows.count(), 0);
}

TEST_F(ImportCommand, AConverterThatDoesNotEndIsStoppedByTheWindowsButton)
{
    // The script sleeps for 60 seconds, twice the time the test allows, so a pass means that it
    // was stopped.
    const QString script = write("VISI.SH", "#!/bin/sh\nsleep 60\n");
    QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Turns the setting prepared for the text file into one that runs this script.
    books.nastimp.all().edit([&](Nastimp& setting) { setting.soubex = script; });
    // The user presses the window's button as soon as it shows.
    QTimer press;
    // The command blocks the test while it waits, so the press has to come from a timer running in
    // its event loop. The window is found by its object name, and until it shows the timer does
    // nothing.
    QObject::connect(&press, &QTimer::timeout, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "progress" && window->isVisible())
                if (auto* button = window->findChild<QPushButton*>())
                    button->click();
    });
    // Looks every 50 milliseconds, since the window appears only after the question has been
    // answered.
    press.start(50);
    QElapsedTimer clock;
    clock.start();
    run("vstfakt(true, 'O')").yes("Přejete si importovat počítačem vydané faktury ?");
    EXPECT_LT(clock.elapsed(), 30'000);
    // After the stop the list opens as usual, without a row.
    EXPECT_EQ(user.title(), "ODBĚRATELÉ - Oprava importovaných faktur");
    EXPECT_EQ(grid.count(), 0);
    user.press(Qt::Key_Escape).finish();
}

TEST_F(ImportCommand, SettingsDropUnnamedRowsAndRefuseAMissingConverter)
{
    run("natfan");
    EXPECT_EQ(user.title(), "ODBĚRATELÉ - Nastavení importů vystavených faktur");
    EXPECT_THAT(grid.heads(),
                ElementsAre("Název", "Název EXE", "Soubor faktur", "Soub.předkont.", "FA", "DA", "FaV", "DaV", "Stř."));
    // Ten capitals fill the name, and what is typed on goes into the next cell.
    grid.fill(0, "Název", "faktury-v1txt").press(Qt::Key_Return);
    // The name takes ten characters, FAKTURY-V1, and the remaining three go on into the next cell
    // as TXT.
    EXPECT_EQ(std::pair(grid.cell(0, "Název"), grid.cell(0, "Název EXE")),
              std::pair(QString("FAKTURY-V1"), QString("TXT")));
    user.click("nový").shot("settings");
    grid.click(1, "Název EXE");
    // A program that can't be found is refused at once, and the cursor stays in its cell.
    user.type("NENI.EXE\n").ok("Soubor NENI.EXE nenalezen !");
    EXPECT_EQ(grid.currentHead(), "Název EXE");
    // Eight backspaces wipe the eight characters of NENI.EXE before a valid name is typed.
    user.type("\b\b\b\b\b\b\b\bTXT\n");
    const QString other = write("g.txt", {});
    grid.click(0, "Soubor faktur");
    // F4 opens the choice of a file, and the path picked goes into the cell.
    user.press(Qt::Key_F4).pick(other);
    EXPECT_EQ(grid.cell(0, "Soubor faktur"), other);
    // Closing the window saves the settings, and the row without a name is dropped then.
    user.click("konec").finish();
    EXPECT_EQ(invoiceImports(books).front().soubvf, other);
    EXPECT_EQ(books.nastimp.where(Nastimp::Typimp == invoiceImport).count(), 1)
        << "the new setting had no name, so it went";
}

} // namespace
} // namespace obrix::invoices
