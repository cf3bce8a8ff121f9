/*
 * Takes postings from outside sources into a work table and from there into a stored document. A
 * setting names the source and a keyword that picks the reader: text file, table, outside program
 * or the spreading of overheads. What was already taken is known either by marks written into the
 * source's rows or by fingerprints of its bytes and rows. Both follow the fate of the lines, so
 * the tests step through import, leave, and then storeWaiting or discardWaiting. That order
 * matters, since lines still waiting from an import come back instead of a new reading.
 */
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/ui/form_window.h"
#include "framework/ui/grid_column.h"
#include "ledger/rules/draft.h"
#include "ledger/rules/posting_import.h"
#include "ledger/tests/document_fixture.h"
#include "ledger/tests/import_sources.table.h"
#include "posting/rules/taken_files.h"

#include <QFile>
#include <ranges>

namespace obrix::ledger {
namespace {

using testing::ElementsAre;

/// One member of each row.
template <class Row, class T>
std::vector<T> each(const std::vector<Row>& rows, T Row::*member)
{
    std::vector<T> values;
    for (const Row& row : rows)
        values.push_back(row.*member);
    return values;
}

/// The automatic input of a company that uses jobs, in 2012/03.
struct PostingImport : DocumentTest {
    PostingImport()
    {
        configure([](Dod& company) { company.dzak = true; });
    }

    void addSetting(const QString& name, const QString& keyword, const QString& path)
    {
        // The path may be relative to the start folder. The keyword is compared without regard to
        // case, and one that is not known is taken as the name of a program to run.
        books.nastimp.append({.nazev = name, .typimp = postingImport, .soubuc = path, .soubex = keyword});
    }

    template <class Row>
    QString writeTable(const QString& name, const std::vector<Row>& rows)
    {
        // Writing under a name used before replaces the table. The tests rely on this to let a
        // source grow, change, or lose its marks between two inputs.
        const QString path = startFolder / name;
        formats::writeDbf(path, Dataset::of(rows));
        return path;
    }

    /// "account centre job MD DAL text" of each line waiting in the work table.
    QStringList waiting()
    {
        QStringList lines;
        // An empty work table still holds one blank row, which reads "0 0  0,00 0,00"; that is
        // what the tests expect when nothing was taken. A line without a job shows two blanks
        // after the centre. The last four values go in with one call of arg, so a percent sign in
        // a text cannot be mistaken for a place to fill.
        for (const Doklad1& line : books.doklad2.rows())
            lines << QString("%1 %2 %3 %4 %5 %6")
                         .arg(line.ucet)
                         .arg(line.str)
                         .arg(line.zak, line.md.toString(2), line.dal.toString(2), line.pozn)
                         .trimmed();
        return lines;
    }

    /// Runs the input on the only setting, answering what comes before the closing message.
    test::User& import() { return user.run(addCommands, "poriz(2)"); }
    // Leaving the form stores nothing. The lines stay in the work table, where waiting() reads
    // them and the next input finds them.
    void leave() { user.press(Qt::Key_Escape).finish(); }

    // Filling with no lines empties the work table without storing. The source then counts as not
    // taken, so the next input can bring the same rows again.
    void discardWaiting() { WorkTables(books, EntryMode::Imported).fill(); }

    void storeWaiting(const QString& text)
    {
        // Storing is the step that makes a source count as taken for good. The document is dated
        // 31 March 2012, and its period follows from that day.
        WorkTables work(books, EntryMode::Imported);
        const QDate day(2012, 3, 31);
        storeDraft(
            books, work,
            {.druh = "OD", .dat = day, .datuskut = day, .obdobi = obdobi(day), .pozn = text, .zauct = 1, .odpoved = 2});
    }
};

/// A line of the text file, in code page 1250.
QByteArray textLine(const char* type, int document, int account, qint64 debit, qint64 credit, const char* text)
{
    // The widths fix the columns the reader cuts at: type in 7-8, document in 9-18, account in
    // 19-24, centre in 25-27, debit in 28-43, credit in 44-59 and the text from 60 on. Amounts are
    // whole hundredths, so 1234500 stands for 12345.00. The type has to be two characters long, or
    // everything behind it moves.
    return formats::encode(QString("%1%2%3%4%5%6%7%8")
                               .arg("      ", type)
                               .arg(document, 10)
                               .arg(account, 6, 10, QChar('0'))
                               .arg(0, 3)
                               .arg(debit, 16)
                               .arg(credit, 16)
                               .arg(QString::fromUtf8(text), -30));
}

TEST_F(PostingImport, TextPostingsAreTakenOnceAndTheirOverheadsSpreadOverJobs)
{
    for (const auto& [job, weight] : {std::pair("A", 1), {"B", 1}, {"C", 3}})
        books.uzakaz.append({.zcis = job, .znaz = QString("Zakázka ") + job, .ntyp = 3, .nvaha = weight});
    // The job REZIE collects overheads from the accounts 500 to 599, and the jobs with ntyp 3
    // receive them by their weight nvaha.
    books.uzakaz.append({.zcis = "REZIE", .znaz = "Režie", .ntyp = 2, .nuct1 = 500, .nuct2 = 599});
    startFolder.write("mzdy.txt", textLine("MZ", 17, 521001, 1234500, 0, "Mzdy") + "\r\n" +
                                      textLine("MZ", 17, 331001, 0, 1234500, "Mzdy") + "\r\n");
    addSetting("MZDY", "txt", "mzdy.txt");

    import().ok("Import byl proveden !").shot("entry");
    EXPECT_EQ(user.value("ROZDÍL"), "0,00");
    leave();
    // Of the six digits 521001 this ledger keeps five, 52100. The text is put together from the
    // type, the document number and the text of the line.
    EXPECT_THAT(waiting(), ElementsAre("52100 0  12345,00 0,00 MZ-D:17/Mzdy", "33100 0  0,00 12345,00 MZ-D:17/Mzdy"));
    // Only the cost line gets the overhead job. Once stored, its 12345.00 on account 52100 is what
    // the distribution below finds to spread.
    books.doklad2.edit(books.doklad2.row(), [](Doklad1& line) { line.zak = "REZIE"; });

    // The waiting lines come back instead of a second reading; once they are stored the file is known.
    import();
    EXPECT_EQ(user.message(), "");
    leave();
    storeWaiting("Mzdy");
    import().ok("Soubor " + (startFolder / "mzdy.txt") + " byl již načten 15.03.2012. Import nebyl proveden");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("0 0  0,00 0,00"));

    // The path stays empty because this input reads the ledger itself. With a second setting
    // present the input no longer starts at once but asks which one to run.
    addSetting("REZIE", "RZAKAZ", "");
    import().shot("choice").choose("Vyberte druh importu", "REZIE").click("import").shot("distribution");
    EXPECT_EQ(user.value("Období (RR/MM)"), "2012/03");
    EXPECT_FALSE(test::GridUser(user).background(0, "Rozp.nákl.").isValid());
    EXPECT_EQ(test::GridUser(user).background(3, "Rozp.nákl."), ui::marks::grey);
    EXPECT_THAT(user.form().unreachable(), testing::IsEmpty());
    // Row 2 is job C, whose weight goes from 3 to 4, so the weights add up to 6. The amounts fit
    // shares rounded to five places: 12345.00 x 0.16667 gives 2057.54 for A and for B. C takes
    // what is left, 12345.00 - 2 x 2057.54 = 8229.92, so that the sum is exact.
    test::GridUser(user).fill(2, "Rozp.nákl.", "4");
    user.click("import").ok("Import byl proveden !");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("69900 0 REZIE 0,00 12345,00 Rozp.nákladů 2012/03",
                                       "59900 0 A 2057,54 0,00 Rozp.nákladů 2012/03",
                                       "59900 0 B 2057,54 0,00 Rozp.nákladů 2012/03",
                                       "59900 0 C 8229,92 0,00 Rozp.nákladů 2012/03"));
    // The weight typed into the form is kept with the job and not just used for this one
    // distribution.
    EXPECT_EQ(books.uzakaz.find(Uzakaz::Zcis == "C")->nvaha, 4);
}

TEST_F(PostingImport, AFileThatGrewBringsOnlyTheLinesBehindThoseTaken)
{
    const QByteArray january =
        textLine("MZ", 1, 521001, 100000, 0, "Mzdy") + "\r\n" + textLine("MZ", 1, 331001, 0, 100000, "Mzdy") + "\r\n";
    // The last line has no break behind it. The whole text must still be recognised later, when
    // other line ends or further lines follow it.
    const QByteArray february =
        textLine("MZ", 2, 521001, 200000, 0, "Mzdy") + "\r\n" + textLine("MZ", 2, 331001, 0, 200000, "Mzdy");
    const QString path = startFolder.write("mzdy.txt", january);
    addSetting("MZDY", "TXT", "mzdy.txt");
    import().ok("Import byl proveden !");
    leave();
    storeWaiting("Leden");

    // The payroll program wrote February's lines behind January's.
    startFolder.write("mzdy.txt", january + february);
    import()
        .shot("grown")
        .ok("Soubor " + path + " byl do řádku 2 načten již 15.03.2012. Načteny jsou jen další řádky.")
        .ok("Import byl proveden !");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("52100 0  2000,00 0,00 MZ-D:2/Mzdy", "33100 0  0,00 2000,00 MZ-D:2/Mzdy"));
    storeWaiting("Únor");
    // The same lines with other line ends are the same file.
    startFolder.write("mzdy.txt", QByteArray(january + february).replace("\r\n", "\n"));
    import().ok("Soubor " + path + " byl již načten 15.03.2012. Import nebyl proveden");
    leave();
    // Written again with a new line before those taken, the file brings only the new one, unless the user takes the
    // others as new too.
    const QByteArray march =
        textLine("MZ", 3, 521001, 100, 0, "Mzdy") + "\r\n" + textLine("MZ", 3, 331001, 0, 100, "Mzdy") + "\r\n";
    startFolder.write("mzdy.txt", march + january);
    const QString question = "Řádků souboru " + path + ", které byly načteny již 15.03.2012: 2.\n\nVynechat je ?";
    import().no(question).ok("Import byl proveden !");
    leave();
    // Refusing to leave the known lines out brings all four, two of March and two of January. They
    // are cleared away unstored so that the next input asks the same question again, this time
    // answered with yes.
    EXPECT_EQ(waiting().size(), 4);
    discardWaiting();
    import().yes(question).ok("Import byl proveden !");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("52100 0  1,00 0,00 MZ-D:3/Mzdy", "33100 0  0,00 1,00 MZ-D:3/Mzdy"));
    storeWaiting("Březen");
    // Written again without its oldest lines, it holds nothing new.
    startFolder.write("mzdy.txt", february + "\r\n" + march);
    import().ok("Soubor " + path + " byl již načten 15.03.2012. Import nebyl proveden");
    leave();
}

// Files stored before their lines were recorded are known by their bytes, which begin the file that grew from them.
TEST_F(PostingImport, AFileKnownByItsBytesAloneThatGrewBringsOnlyTheNewLines)
{
    const QByteArray january =
        textLine("MZ", 1, 521001, 100000, 0, "Mzdy") + "\r\n" + textLine("MZ", 1, 331001, 0, 100000, "Mzdy");
    const QByteArray february = textLine("MZ", 2, 521001, 200000, 0, "Mzdy") + "\r\n";
    // The earlier file is tried both without and with a break behind its last line. In either case
    // its bytes are the beginning of the grown file, and the reading must go on at the third line.
    for (const QByteArray& stored : {january, january + "\r\n"}) {
        // The second turn must not find the fingerprint recorded by the first, or it would not
        // show that its own is enough.
        if (posting::takenFiles(books).exists())
            posting::takenFiles(books).zap();
        // Records only the fingerprint of the whole file, without any of single lines. It is first
        // noted as waiting for the import's work table, and takeWaiting then turns it into a file
        // taken.
        posting::recordWaiting(books, importBuffer, "mzdy.txt", {posting::fingerprintOf(stored)});
        posting::takeWaiting(books, importBuffer);
        const QString path = startFolder.write("mzdy.txt", january + "\r\n" + february);
        const Reading grown = imptxt(books, path);
        EXPECT_EQ(grown.rowsTakenBefore, 2);
        // The reading names the earlier state it continues from by that state's own fingerprint.
        EXPECT_EQ(grown.takenRows, posting::fingerprintOf(stored));
        EXPECT_THAT(each(grown.lines, &Doklad1::pozn), ElementsAre("MZ-D:2/Mzdy"));
    }
}

TEST_F(PostingImport, TablesThatGrewBringOnlyTheRecordsBehindThoseTaken)
{
    const std::vector<PayrollPosting> payroll = {{.csu = "521", .cau = "1", .text = "Mzda", .flmd = true, .castka = 10},
                                                 {.csu = "331", .cau = "1", .text = "Mzda", .castka = 10}};
    const QString path = writeTable("mzdy.dbf", payroll);
    const Reading january = readPayroll({path});
    std::vector<PayrollPosting> grown = payroll;
    grown.push_back({.csu = "521", .cau = "1", .text = "Prémie", .flmd = true, .castka = 5});
    writeTable("mzdy.dbf", grown);
    // The second argument holds the fingerprints already taken. The one of January's whole table
    // is enough here, because its two records stand unchanged at the head of the grown table.
    const Reading february = readPayroll({path}, {january.rows});
    EXPECT_EQ(february.rowsTakenBefore, 2);
    EXPECT_EQ(february.takenRows, january.rows);
    EXPECT_THAT(each(february.lines, &Doklad1::pozn), ElementsAre("Prémie"));
    // In a table whose records taken were changed since, those left as they were are passed over on their own,
    // unless the user takes them again.
    grown[1].castka = 11;
    writeTable("mzdy.dbf", grown);
    std::set<QString> taken = {january.rows};
    // With a changed record inside, the fingerprint of the whole no longer fits the beginning of
    // the table. The records are then compared one by one, which needs the fingerprint of each.
    taken.insert(january.alone.fingerprints.begin(), january.alone.fingerprints.end());
    const Reading changed = readPayroll({path}, taken);
    // One record is unchanged and passed over. Two are new: the one changed from 10 to 11 and the
    // bonus added before.
    EXPECT_EQ(std::pair(changed.alone.again, changed.alone.fresh), std::pair(qint64(1), qint64(2)));
    // The changed record is a credit and shows its 11. The bonus has flmd set and is a debit, so
    // its credit is zero.
    EXPECT_THAT(each(changed.lines, &Doklad1::dal), ElementsAre(Decimal(11), Decimal()));
    EXPECT_THAT(each(readPayroll({path}, taken, false).lines, &Doklad1::pozn), ElementsAre("Mzda", "Mzda", "Prémie"));

    // Sales lines are summed from the new records alone.
    const std::vector<SalesPosting> sales = {{.ucet = 60400, .dal = 10, .pozn = "Tavor(11) a"},
                                             {.ucet = 31100, .md = 10, .pozn = "Tavor(12) FA-1"}};
    writeTable("prodej.dbf", sales);
    const Reading first = readSales({startFolder / "prodej.dbf"}, 10, 20);
    std::vector<SalesPosting> more = sales;
    more.push_back({.ucet = 60400, .dal = 7, .pozn = "Tavor(11) b"});
    more.push_back({.ucet = 31100, .md = 7, .pozn = "Tavor(12) FA-2"});
    writeTable("prodej.dbf", more);
    // The sales line must show 7.00 and not 17.00: the 10.00 read the first time may not enter the
    // sum again.
    const Reading second = readSales({startFolder / "prodej.dbf"}, 10, 20, {first.rows});
    QStringList lines;
    for (const Doklad1& line : second.lines)
        lines << QString("%1 %2 %3 %4").arg(line.ucet).arg(line.md.toString(2), line.dal.toString(2), line.pozn);
    EXPECT_THAT(lines, ElementsAre("60400 0,00 7,00 Prodeje", "31100 7,00 0,00 Tavor(12) FA-2"));
}

TEST_F(PostingImport, RestsOfTheSharesGoToTheLargestShare)
{
    // Costs are spread by nvaha, here 1, 1 and 4, and revenues by vvaha, here 2 for each job, so
    // the two halves of the result have different shares.
    for (const auto& [job, weight] : {std::pair("A", 1), {"B", 1}, {"C", 4}})
        books.uzakaz.append({.zcis = job, .ntyp = 3, .nvaha = weight, .vtyp = 3, .vvaha = 2});
    books.uzakaz.append(
        {.zcis = "REZIE", .ntyp = 2, .nuct1 = 518, .nuct2 = 518, .vtyp = 2, .vuct1 = 602, .vuct2 = 602});
    const Period march(201203);
    // A credit on a cost account makes the overhead negative, -100.00, while the same credit on
    // the revenue account below gives a revenue of 100.00. The range 518 to 518 covers the
    // accounts that begin with these digits.
    books.kniha.append({.obdobi = march, .ucet = 51800, .zak = "REZIE", .dal = 100});
    books.kniha.append({.obdobi = march, .ucet = 60200, .zak = "REZIE", .dal = 100});
    // Neither another period, nor an account outside the range, nor a line without the job counts.
    books.kniha.append({.obdobi = Period(201202), .ucet = 51800, .zak = "REZIE", .md = 5});
    books.kniha.append({.obdobi = march, .ucet = 52100, .zak = "REZIE", .md = 5});
    books.kniha.append({.obdobi = march, .ucet = 51800, .md = 5});

    QStringList lines;
    // The costs round to -16.67, -16.67 and -66.67, which is 0.01 too much, so C, the largest,
    // becomes -66.66. The revenues round to three times 33.33, which is 0.01 too little; the
    // shares are equal, and the first of them, A, gets 33.34.
    for (const Doklad1& line : distribute(books, proposedDistribution(books)))
        lines << QString("%1 %2 %3 %4").arg(line.ucet).arg(line.zak, line.md.toString(2), line.dal.toString(2));
    // A cost of -100.00 leaves no positive share: its rest goes to the share largest by its absolute amount.
    EXPECT_THAT(lines, ElementsAre("69900 REZIE 0,00 -100,00", "59900 A -16,67 0,00", "59900 B -16,67 0,00",
                                   "59900 C -66,66 0,00", "59900 REZIE 100,00 0,00", "69900 A 0,00 33,34",
                                   "69900 B 0,00 33,33", "69900 C 0,00 33,33"));
}

TEST_F(PostingImport, TextLinesAreReadByColumnsAndRefusedWhole)
{
    // Four lines, of which two are read. A lone carriage return ends a line as a line feed does.
    // The third has neither debit nor credit and the fourth stops behind its account, before the
    // amounts; both are passed over without a refusal.
    const QByteArray lines = textLine("FA", 123, 123456, 12345, 0, "Žluťoučký kůň") + "\n" +
                             textLine("FA", 0, 100000, 0, -500, "") + "\r" + textLine("FA", 1, 311000, 0, 0, "nula") +
                             "\n" + "      FA         1311000" + "\n";
    // The last argument decides how much of the account is kept: with 2 the digits 123456 give
    // 12345, with 3 they stay whole.
    std::vector<Doklad1> read = postingTextLines(lines, "f.txt", 2);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(std::tuple(read[0].ucet, read[0].md, read[0].pozn),
              std::tuple(12345, Decimal::fromScaled(12345, 2), QString("FA-D:123/Žluťoučký kůň")));
    // A negative amount keeps its side: -500 hundredths in the credit columns is a credit of -5.00
    // and does not become a debit.
    EXPECT_EQ(std::tuple(read[1].ucet, read[1].dal, read[1].pozn), std::tuple(100000, Decimal(-5), QString("FA-D:0/")));
    EXPECT_EQ(postingTextLines(textLine("FA", 1, 123456, 100, 0, ""), "f.txt", 3).front().ucet, 123456);

    // Each entry pairs the bytes with the exact message. Empty lines count in the line number, and
    // CR LF counts as one break. Cutting a good line at 27 or 43 characters puts what follows
    // exactly into the debit or the credit columns. Cut at 40 or 56 characters, the line ends
    // three columns short of the end of an amount. The text with a NUL gives its length, since
    // QByteArray would otherwise stop at that character.
    const std::vector<std::pair<QByteArray, QString>> refused = {
        {"x\n" + QByteArray(513, ' '), "Soubor f.txt, řádek 2: řádek je delší než 512 znaků."},
        {QByteArray("x\r\n\r\nab\0c", 10), "Soubor f.txt, řádek 3: řádek obsahuje znak NUL."},
        {textLine("FA", 1, 311000, 0, 0, "").left(43) + "9999999999999999", "Soubor f.txt, řádek 1: částka ve "
                                                                            "sloupcích 44-59 se nevejde do pole."},
        {QByteArray(mostTextLines, '\n') + textLine("FA", 1, 311000, 100, 0, ""),
         "Soubor f.txt, řádek 1000001: soubor má víc než 1000000 řádků."},
        // The last line without its break, cut inside the debit or the credit.
        {textLine("FA", 1, 311000, 123456, 0, "").left(40), "Soubor f.txt, řádek 1: řádek končí uprostřed částky."},
        {"\n" + textLine("FA", 1, 311000, 0, 123456, "").left(56),
         "Soubor f.txt, řádek 2: řádek končí uprostřed částky."},
        // Hundredths with a decimal comma or point, or with the minus behind them, would be read short of the
        // amount meant.
        {textLine("FA", 1, 311000, 0, 0, "").left(27) + QByteArray("       123456,78"),
         "Soubor f.txt, řádek 1: částka ve sloupcích 28-43 není celé číslo haléřů."},
        {textLine("FA", 1, 311000, 0, 0, "").left(27) + QByteArray("         1234.00"),
         "Soubor f.txt, řádek 1: částka ve sloupcích 28-43 není celé číslo haléřů."},
        {textLine("FA", 1, 311000, 0, 0, "").left(43) + QByteArray("          12345-"),
         "Soubor f.txt, řádek 1: částka ve sloupcích 44-59 není celé číslo haléřů."},
        {textLine("FA", 1, 311000, 0, 0, "").left(27) + QByteArray("               -"),
         "Soubor f.txt, řádek 1: částka ve sloupcích 28-43 není celé číslo haléřů."},
        // In UTF-8 its texts would be read wrong, and a letter before the amounts would move them.
        {textLine("FA", 1, 311000, 100, 0, "") + "\r\n" + QString("ČD").toUtf8() +
             textLine("FA", 2, 311000, 100, 0, ""),
         "Soubor f.txt, řádek 2: soubor není v kódu Windows-1250."},
        // The mark of UTF-8 moves the first line's amounts, also where the letters behind it are of code page 1250:
        // this credit would be read as none.
        {"\xEF\xBB\xBF" + textLine("FA", 1, 311000, 0, 500, "Žluťoučký kůň"),
         "Soubor f.txt, řádek 1: soubor není v kódu Windows-1250."},
    };
    // The largest amount that the line holds.
    EXPECT_EQ(postingTextLines(textLine("FA", 1, 311000, 999'999'999'999'999, 0, ""), "f.txt", 3).front().md,
              Decimal::fromScaled(999'999'999'999'999, 2));
    // A heading names the columns where the lines hold their amounts, and brings no line.
    const QByteArray heading =
        QByteArray("      Dr") + "Doklad    " + "Ucet  " + "Str" + "   Ma dati      " + "             Dal" + "Text";
    EXPECT_EQ(postingTextLines(heading + "\r\n" + textLine("FA", 1, 311000, 100, 0, ""), "f.txt", 3).size(), 1U);
    // Letters in an amount column do not make a line a heading by themselves. Here a currency
    // stands before the figures of a posting line, and passing it over would lose an amount.
    EXPECT_EQ(test::refusalOf([&] {
                  postingTextLines(textLine("FA", 1, 311000, 0, 0, "").left(27) + "         CZK 100", "f.txt", 3);
              }),
              "Soubor f.txt, řádek 1: částka ve sloupcích 28-43 není celé číslo haléřů.");
    // Whole, it may stop after either amount; blanks behind the last break are no line cut short.
    EXPECT_EQ(postingTextLines(textLine("FA", 1, 311000, 100, 0, "") + "\r\n" + QByteArray(35, ' '), "f.txt", 3).size(),
              1U);
    // 43 is the last column of the debit and 59 that of the credit. A line cut exactly there has
    // whole amounts and is accepted without its text.
    for (const qsizetype end : {43, 59})
        EXPECT_EQ(postingTextLines(textLine("FA", 1, 311000, 123456, 0, "").left(end), "f.txt", 3).front().md,
                  Decimal::fromScaled(123456, 2));
    EXPECT_EQ(postingTextLines(QByteArray(mostTextLines - 1, '\n') + textLine("FA", 1, 311000, 100, 0, ""), "f.txt", 2)
                  .size(),
              1U);
    QFile large(startFolder / "velky.txt");
    // Resizing gives the file its length, one byte above the limit, without content being written.
    // The refusal has to come from the size and not from what the lines hold.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(largestSource + 1));
    EXPECT_EQ(test::refusalOf([&] { imptxt(books, large.fileName()); }),
              "Soubor " + large.fileName() + " je větší než 64 MB. Import nebyl proveden");
    for (const auto& [bytes, refusal] : refused)
        EXPECT_EQ(test::refusalOf([&] { postingTextLines(bytes, "f.txt", 2); }), refusal) << bytes.toStdString();
}

TEST_F(PostingImport, DepreciationHalvesArePairedAndOnlyTheRowsReadAreMarked)
{
    const QDate day(2012, 3, 31);
    // Three rows belong to March, two debits of 1000 and 500 against one credit of 1500. The
    // fourth, of April, lies outside the period offered and must be neither read nor marked.
    std::vector<AssetPosting> rows = {
        {.obdobi = 201203, .datum = day, .ucet = 55100, .md = 1000, .pozn = "Hoblovka/účetní odpis"},
        {.obdobi = 201203, .datum = day, .ucet = 55100, .md = 500, .pozn = "Hoblovka/účetní odpis"},
        {.obdobi = 201203, .datum = day, .ucet = 8200, .dal = 1500, .pozn = "Hoblovka/účetní odpis"},
        {.obdobi = 201204, .datum = day.addDays(1), .ucet = 51800, .md = 10, .pozn = "Dubnová"},
    };
    const QString path = writeTable("majetek.dbf", rows);
    addSetting("MAJETEK", "KVW1", "majetek.dbf");

    import().shot("period");
    EXPECT_EQ(user.value("Období (RRRR/MM)"), "2012/03");
    user.click("OK");
    // The asset program adds a row while the question waits.
    rows.push_back({.obdobi = 201203, .datum = day, .ucet = 51800, .md = 7, .pozn = "Pozdní"});
    rows.push_back({.obdobi = 201203, .datum = day, .ucet = 32100, .dal = 7, .pozn = "Pozdní"});
    writeTable("majetek.dbf", rows);
    // Still three rows are reported, although the table has six by now. The marks go into the
    // table as it stands at this moment, so the rows added in the meantime must survive and stay
    // unmarked.
    user.yes("Bylo nataženo 3 řádků.").ok("Položky byly označeny jako exportované.").ok("Import byl proveden !");
    leave();
    const QString text = "účetní odpisy 2012/03";
    // The text of the single asset gives way to a common one with the period. The three rows
    // become four lines: one with nothing but the text comes first, and the credit stands between
    // the two debits.
    EXPECT_THAT(waiting(), ElementsAre("0 0  0,00 0,00 " + text, "55100 0  1000,00 0,00 " + text,
                                       "8200 0  0,00 1500,00 " + text, "55100 0  500,00 0,00 " + text));
    EXPECT_EQ(books.doklad2.row().dat, day);
    const std::vector<AssetPosting> marked = formats::DbfFile(path).rows<AssetPosting>();
    ASSERT_EQ(marked.size(), 6U);
    EXPECT_EQ(std::ranges::count_if(marked, &AssetPosting::export_), 3);
    EXPECT_FALSE(marked.back().export_);
    // A separate DBF reader in Python looks at the table, to show that other programs read the
    // changed marks too. The slice leaves out the three marked rows and keeps April and the two
    // late ones.
    const QString judged = test::runPython(R"(
import dbfread, sys
print([(row['POZN'], row['EXPORT']) for row in dbfread.DBF(sys.argv[1], encoding='cp1250')][3:]))",
                                           {path});
    EXPECT_EQ(judged.trimmed(), "[('Dubnová', False), ('Pozdní', False), ('Pozdní', False)]");

    // With the depreciation stored, its three rows stay marked, and the next input finds just the
    // two late rows.
    storeWaiting("Odpisy");
    import().click("OK").yes("Bylo nataženo 2 řádků.").ok("označeny").ok("Import byl proveden !");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("51800 0  7,00 0,00 Pozdní", "32100 0  0,00 7,00 Pozdní"));

    // Cleared away unstored, their rows are given back to the next input.
    discardWaiting();
    import().click("OK").yes("Bylo nataženo 2 řádků.").ok("označeny").ok("Import byl proveden !");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("51800 0  7,00 0,00 Pozdní", "32100 0  0,00 7,00 Pozdní"));
    // After this the period has no unmarked row left. The April row is still unmarked but is not
    // offered for March.
    storeWaiting("Pozdní");
    import().click("OK").ok("Nebyly importovány žádné položky.").ok("Import byl proveden !");
    leave();
}

TEST_F(PostingImport, TheWarehouseKeywordReadsSalesUnlessTheTableKeepsLogicalMarks)
{
    writeTable("sklad.dbf", std::vector<SalesPosting>{{.ucet = 60400, .dal = 30, .pozn = "Tavor(11) a"},
                                                      {.ucet = 31100, .md = 30, .pozn = "Tavor(12)    FA-0042"}});
    addSetting("SKLAD", "TAVOR", "sklad.dbf");
    import().ok("Import byl proveden !");
    leave();
    // The warehouse's pairing mark stands from the fourteenth character.
    EXPECT_THAT(waiting(), ElementsAre("60400 0  0,00 30,00 Prodeje", "31100 0  30,00 0,00 Tavor(12)    FA-0042"));
    EXPECT_EQ(books.doklad2.rows().back().sparzn, "FA-0042");
    discardWaiting();

    // The name and the setting stay the same; what changes is that the table now has the logical
    // fields EXPORT and UEXP. This alone makes the keyword read it as a journal with a period, so
    // its texts stay as they are instead of being summed as sales.
    const Fields journal{{.name = "OBDOBI", .type = FieldType::Number, .width = 6},
                         {.name = "UCET", .type = FieldType::Number, .width = 8},
                         {.name = "MD", .type = FieldType::Number, .width = 14, .decimals = 2},
                         {.name = "DAL", .type = FieldType::Number, .width = 14, .decimals = 2},
                         {.name = "POZN", .type = FieldType::Text, .width = 30},
                         {.name = "EXPORT", .type = FieldType::Logical},
                         {.name = "UEXP", .type = FieldType::Logical}};
    formats::writeDbf(
        startFolder / "sklad.dbf",
        Dataset(journal, {{Decimal(201202), Decimal(50100), Decimal(5), Decimal(), QString("výdej"), false, false},
                          {Decimal(201202), Decimal(11200), Decimal(), Decimal(5), QString("výdej"), false, false}}));
    // The journal of the month before the ledger's is offered.
    import().click("import").ok("Import byl proveden !");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("50100 0  5,00 0,00 výdej", "11200 0  0,00 5,00 výdej"));
}

TEST_F(PostingImport, RowsMarkedForLinesClearedAwayUnstoredAreUnmarked)
{
    // The January row is marked from the start. It shows that giving rows back touches only those
    // marked by the import at hand.
    const std::vector<JournalPosting> rows = {
        {.obdobi = 201203, .ucet = 51800, .md = 100, .pozn = "březen"},
        {.obdobi = 201203, .ucet = 32100, .dal = 100, .pozn = "březen"},
        {.obdobi = 201201, .export_ = true, .ucet = 51800, .md = 1, .pozn = "leden"},
    };
    const QString path = writeTable("ucto.dbf", rows);
    addSetting("UCTO", "", "ucto.dbf");
    // Reads the table from the disk at every call, so each expectation sees what the input really
    // wrote.
    const auto marks = [&] { return each(formats::DbfFile(path).rows<JournalPosting>(), &JournalPosting::export_); };

    import().click("OK").yes("Proběhl import bez chyb ?").ok("Import byl proveden !");
    EXPECT_THAT(marks(), ElementsAre(true, true, true));
    // The lines are cleared in the form: their rows are free again at once, and what was marked before stays.
    user.click("vymazat").yes("Smazat všechny zápisy").yes("OPRAVDU vymazat");
    EXPECT_THAT(marks(), ElementsAre(false, false, true));
    leave();

    // Read again and left in the form, they wait marked; cleared one by one, the next input brings them again.
    import().click("OK").yes("Proběhl import bez chyb ?").ok("Import byl proveden !");
    leave();
    // The lines are removed outside the form, so nothing is unmarked yet. The next input has to
    // give the rows back first, or it would find all of them marked and bring nothing.
    discardWaiting();
    import().click("OK").yes("Proběhl import bez chyb ?").ok("Import byl proveden !");
    leave();
    EXPECT_EQ(waiting().size(), 2);
    EXPECT_THAT(marks(), ElementsAre(true, true, true));

    // A source that cannot be written keeps its rows to give back, and nothing is read from it meanwhile. Another
    // source is read after the warning, and storing its lines keeps the rows that still wait.
    const QString other = writeTable("sklad.dbf", std::vector<JournalPosting>{
                                                      {.obdobi = 201203, .ucet = 50100, .md = 5, .pozn = "sklad"},
                                                      {.obdobi = 201203, .ucet = 11200, .dal = 5, .pozn = "sklad"},
                                                  });
    addSetting("SKLAD", "", "sklad.dbf");
    discardWaiting();
    // The bytes are kept with their marks set, as the import left them. Putting them back further
    // down shows that the rows waiting to be given back were remembered all through the damage.
    const QByteArray marked = test::readFile(path);
    formats::writeBytes(path, "damaged");
    import().ok("Položky nebyly vráceny k dalšímu importu").choose("Vyberte druh importu:", "UCTO").click("import");
    user.ok("Import nebyl proveden");
    leave();
    // The source whose rows could not be given back is not read, so the work table keeps just its
    // blank row.
    EXPECT_THAT(waiting(), ElementsAre("0 0  0,00 0,00"));
    import().ok("Položky nebyly vráceny k dalšímu importu").choose("Vyberte druh importu:", "SKLAD").click("import");
    user.click("OK").yes("Proběhl import bez chyb ?").ok("Import byl proveden !");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("50100 0  5,00 0,00 sklad", "11200 0  0,00 5,00 sklad"));
    storeWaiting("Sklad");
    // These lines were stored, so their marks stay, although rows of the other source are still
    // waiting to be given back.
    EXPECT_THAT(each(formats::DbfFile(other).rows<JournalPosting>(), &JournalPosting::export_),
                ElementsAre(true, true));

    // Written again, the source takes its rows back at the next input.
    formats::writeBytes(path, marked);
    import()
        .choose("Vyberte druh importu:", "UCTO")
        .click("import")
        .click("OK")
        .yes("Proběhl import bez chyb ?")
        .ok("Import byl proveden !");
    leave();
    EXPECT_EQ(waiting().size(), 2);
    EXPECT_THAT(marks(), ElementsAre(true, true, true));
    // With one setting left the input starts it directly again, without the form for choosing.
    books.nastimp.where(Nastimp::Nazev == "SKLAD").remove();

    // Stored, they stay marked for good.
    storeWaiting("Účto");
    import().click("OK").ok("Import byl proveden !");
    leave();
    EXPECT_THAT(marks(), ElementsAre(true, true, true));
}

TEST_F(PostingImport, AJournalTableIsMarkedOrKnownByItsBytes)
{
    // The ledger stands in 2012/03, and rows up to that month are taken. February and March
    // therefore come in, April is left for later, and January is passed over because it is already
    // marked.
    const std::vector<JournalPosting> rows = {
        {.obdobi = 201202, .ucet = 51800, .str = 5, .zak = "A1", .md = 100, .pozn = "únor", .sparzn = "S1"},
        {.obdobi = 201203, .ucet = 32100, .dal = 100, .pozn = "březen"},
        {.obdobi = 201204, .ucet = 51800, .md = 9, .pozn = "duben"},
        {.obdobi = 201201, .export_ = true, .ucet = 51800, .md = 1, .pozn = "leden"},
    };
    const QString path = writeTable("ucto.dbf", rows);
    addSetting("UCTO", "", "ucto.dbf");
    books.uzakaz.append({.zcis = "A1"});

    import().click("OK").no("Proběhl import bez chyb ?").ok("Import byl proveden !");
    leave();
    const QStringList taken = {"51800 0 A1 100,00 0,00 únor", "32100 0  0,00 100,00 březen"};
    EXPECT_EQ(waiting(), taken);
    EXPECT_EQ(books.doklad2.row().sparzn, "S1");

    // Unmarked and not stored, it comes again; marked, it is done.
    discardWaiting();
    // Taken before the rows are marked. Answering no in the first input left the table as it was
    // written.
    const QByteArray before = test::readFile(path);
    import().click("OK").yes("Proběhl import bez chyb ?").ok("Import byl proveden !");
    leave();
    EXPECT_EQ(waiting(), taken);
    // The marks change one byte of each row taken, and nothing else.
    const QByteArray after = test::readFile(path);
    ASSERT_EQ(after.size(), before.size());
    // Two rows were taken, so exactly two bytes may differ. Anything more would mean that the
    // table was written anew, not marked in place.
    EXPECT_EQ(
        std::ranges::count_if(std::views::iota(0, int(after.size())), [&](int at) { return after[at] != before[at]; }),
        2);
    EXPECT_THAT(each(formats::DbfFile(path).rows<JournalPosting>(), &JournalPosting::export_),
                ElementsAre(true, true, false, true));
    storeWaiting("Účto");
    import().click("OK").ok("Import byl proveden !");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("0 0  0,00 0,00"));

    // Unmarked and stored, the same bytes are refused.
    writeTable("ucto.dbf", rows);
    import().click("OK").no("Proběhl import bez chyb ?").ok("Import byl proveden !");
    leave();
    storeWaiting("Účto");
    import().click("OK").ok("byl již načten 15.03.2012");
    leave();

    // A diskette is read whole, without a period or the pairing marks.
    QDir(startFolder.path()).mkpath("A");
    std::vector<JournalPosting> copied = rows;
    copied.push_back({.obdobi = 201203, .ucet = 32100, .dal = 10, .pozn = "disketa"});
    writeTable("A/UCTO.DBF", copied);
    books.nastimp.all().edit([](Nastimp& setting) { setting.soubuc = "a:\\ucto.dbf"; });
    discardWaiting();
    import().ok("Import byl proveden !");
    leave();
    // All five rows come, April and the marked January among them, since neither the period nor
    // the marks are looked at. The pairing mark S1 is left out as well.
    EXPECT_EQ(waiting().size(), 5);
    EXPECT_EQ(books.doklad2.row().sparzn, "");
    // Stored, it is known by its rows: written again with one more, it brings that one.
    storeWaiting("Disketa");
    copied.push_back({.obdobi = 201203, .ucet = 32100, .md = 2, .pozn = "další"});
    writeTable("A/UCTO.DBF", copied);
    import().ok("byl do řádku 5 načten již 15.03.2012").ok("Import byl proveden !");
    leave();
    EXPECT_EQ(waiting(), QStringList{"32100 0  2,00 0,00 další"});
}

// The asset program writes its texts in DOS Latin 2, and a table of it may name that code page in its header or not,
// or name code page 1250 when a later version wrote it.
TEST_F(PostingImport, DosTextsReadRightWhetherOrNotTheTableNamesTheirCodePage)
{
    addSetting("MAJETEK", "KV", "kv.dbf");
    const QString text = "Ředitel, odpis zaměstnanců é";
    using formats::CodePage;
    // The mark is what the table's header says, the page is how the text is really written. A
    // table without a mark must be read as DOS text, just like one that names that page.
    for (const auto& [mark, page] :
         {std::pair{'\0', CodePage::Dos852}, {'\x64', CodePage::Dos852}, {'\xC8', CodePage::Windows1250}}) {
        QByteArray bytes = test::readFile(writeTable(
            "kv.dbf", std::vector<JournalPosting>{{.obdobi = 201203, .ucet = 51800, .md = 5, .pozn = text}}));
        // Byte 29 of a DBF header holds the code page mark. Both pages use one byte for a
        // character, so replacing the text keeps the width of the record and the table stays
        // readable.
        bytes[29] = mark;
        bytes.replace(formats::encode(text), formats::encode(text, page));
        formats::writeBytes(startFolder / "kv.dbf", bytes);

        import().click("OK").no("Proběhl import bez chyb ?").ok("Import byl proveden !");
        leave();
        EXPECT_THAT(waiting(), ElementsAre("51800 0  5,00 0,00 " + text)) << int(mark);
        // Each turn writes the table again under the same name. Without clearing, the lines of the
        // turn before would come back instead of a reading.
        discardWaiting();
    }
}

TEST_F(PostingImport, ABadSourceIsRefusedAndLeavesTheWorkTable)
{
    // The row type for sales has no period, so the table lacks the field OBDOBI that a journal
    // needs.
    writeTable("ucto.dbf", std::vector<SalesPosting>{{.ucet = 51800, .md = 5}});
    addSetting("UCTO", "KVW", "ucto.dbf");
    // This line was not left by an import, so it does not keep the input from trying the source.
    // It must still be there after all the refusals, which shows that the work table is not
    // emptied before a source has been read.
    WorkTables(books, EntryMode::Imported).fill({{.ucet = 51800, .pozn = "čeká"}});

    import().click("OK").ok("V souboru " + (startFolder / "ucto.dbf") + " chybí pole OBDOBI.");
    leave();
    books.nastimp.all().edit([](Nastimp& setting) { setting.soubuc = "chybi.dbf"; });
    import().ok("Nenašel jsem soubor " + (startFolder / "chybi.dbf"));
    leave();
    books.nastimp.all().edit([](Nastimp& setting) { setting.soubex = "GESTA"; });
    import().ok("Import z financí se již neprovádí.");
    leave();
    books.nastimp.all().edit([](Nastimp& setting) { setting.soubex = "txt1"; });
    // The keyword is named as it is compared, in capitals.
    import().ok("Soubor TXT1 nenalezen. Import nebyl proveden !");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("51800 0  0,00 0,00 čeká"));
}

// A warehouse journal taken whole from a diskette folder, its last record damaged or holding an amount that a line
// could hold only cut or rounded.
TEST_F(PostingImport, AWarehouseTableIsRefusedAtTheRecordThatDoesNotRead)
{
    const Fields fields{{.name = "OBDOBI", .type = FieldType::Number, .width = 6},
                        {.name = "UCET", .type = FieldType::Number, .width = 8},
                        {.name = "MD", .type = FieldType::Number, .width = 20, .decimals = 3},
                        {.name = "DAT", .type = FieldType::Date},
                        {.name = "UEXP", .type = FieldType::Logical}};
    const QString path = startFolder / "sklad.dbf";
    const auto write = [&](const Decimal& last) {
        // All thirty rows are alike but for the last amount, so a refusal that names record 30
        // must have read through the good ones first.
        std::vector<std::vector<Value>> rows(30,
                                             {Decimal(201203), Decimal(50100), Decimal(5), QDate(2012, 2, 29), false});
        rows.back()[2] = last;
        formats::writeDbf(path, Dataset(fields, rows));
    };
    write(Decimal(7));
    // A plain amount in the last row is read without complaint. The refusals below therefore come
    // from the changes made to that row and not from the layout of the table.
    EXPECT_EQ(readWarehouse({path, true}, {}).lines.size(), 30U);
    const auto refusalOf = [&] {
        try {
            readWarehouse({path, true}, {});
        } catch (const Refusal& refusal) {
            return refusal.text();
        }
        return QString();
    };
    QByteArray bytes = formats::readBytes(path);
    // 2011 is no leap year, so the eight digits are well formed but name no day. The search from
    // the end hits the last record, and the new text is as long as the old.
    bytes.replace(bytes.lastIndexOf("20120229"), 8, "20110229");
    formats::writeBytes(path, bytes);
    EXPECT_THAT(refusalOf().toStdString(), testing::HasSubstr("sklad.dbf: záznam 30 má poškozené pole DAT."));
    // 1.005 has a third decimal place that a line would round away, and the second amount has too
    // many digits. The table's own field holds both, so the refusal must come when they are turned
    // into a line.
    for (const Decimal& amount : {Decimal::fromScaled(1005, 3), Decimal(1'000'000'000'000'000LL)}) {
        write(amount);
        // An empty text comes back when nothing was refused, so a table read without complaint
        // fails this comparison.
        EXPECT_EQ(refusalOf(), "Soubor " + path + ", řádek 30: číslo v poli MD se nevejde do pole MD.")
            << amount.toString().toStdString();
    }
}

TEST_F(PostingImport, PayrollAndSalesTablesKeepTheirOwnRules)
{
    writeTable("mzdy.dbf", std::vector<PayrollPosting>{
                               {.csu = "311", .cau = "5", .str = "2", .zak = "Z", .text = "Mzda", .castka = 10},
                               {.csu = "331", .cau = "", .text = "Nula", .flmd = true}});
    std::vector<Doklad1> payroll = readPayroll({startFolder / "mzdy.dbf"}).lines;
    ASSERT_EQ(payroll.size(), 2U);
    // The two parts of the account are joined with the second filled up to three digits: 311 and 5
    // give 311005, 331 with no second part gives 331000. Without flmd the amount is a credit.
    EXPECT_EQ(std::tuple(payroll[0].ucet, payroll[0].str, payroll[0].zak, payroll[0].dal),
              std::tuple(311005, 2, QString("Z"), Decimal(10)));
    EXPECT_EQ(payroll[1].ucet, 331000);

    writeTable("prodej.dbf", std::vector<SalesPosting>{{.ucet = 60400, .stred = 1, .dal = 10, .pozn = "Tavor(11) a"},
                                                       {.ucet = 31100, .md = 30, .pozn = "Tavor(12)   FA-0042   "},
                                                       {.ucet = 60400, .stred = 1, .dal = 20, .pozn = "Tavor(11) b"},
                                                       {.ucet = 50400, .pozn = "nula"},
                                                       {.ucet = 60400, .dal = 5, .pozn = "Tavor(11) c"}});
    const Reading sales = readSales({startFolder / "prodej.dbf"}, 10, 20);
    QStringList lines;
    for (const Doklad1& line : sales.lines)
        lines << QString("%1/%2 %3 %4 %5 [%6]")
                     .arg(line.ucet)
                     .arg(line.str)
                     .arg(line.md.toString(2), line.dal.toString(2), line.pozn, line.sparzn);
    // Sales are summed by account and centre: 10 and 20 of centre 1 give 30.00, while the 5
    // without a centre stays apart. The row with no amount is dropped, whereas payroll keeps such
    // a row. The customer's line is not summed and keeps its own text and pairing mark.
    EXPECT_THAT(lines, ElementsAre("60400/0 0,00 5,00 Prodeje []", "60400/1 0,00 30,00 Prodeje []",
                                   "31100/0 30,00 0,00 Tavor(12)   FA-0042 [FA-0042]"));

    // With cost centres, an account without them takes the overhead centre.
    configure([](Dod& company) {
        company.dstr = true;
        company.drez = 9;
    });
    books.syucty.where(Syucty::Sucet == 311).edit([](Syucty& account) { account.sstred = false; });
    books.syucty.where(Syucty::Sucet == 604).edit([](Syucty& account) { account.sstred = true; });
    std::vector<Doklad1> centred = sales.lines;
    settleCentres(books, centred);
    // Account 311 keeps no centres and gets the overhead centre 9. Those of 604 stay as read, also
    // the 0, which is not filled in.
    EXPECT_THAT(each(centred, &Doklad1::str), ElementsAre(0, 1, 9));
}

TEST_F(PostingImport, AnOutsideProgramFillsAnEmptyTableOfItsOwn)
{
    const QString given = startFolder / "dostal.dbf";
    const QString lines = writeTable("radky.dbf", std::vector<Doklad1>{{.ucet = 51800, .md = 3, .pozn = "z programu"}});
    startFolder.write("kod", "0");
    // The script stands in for the outside program. It notes its arguments, stops with 5 if it
    // cannot find its source, and puts the empty table it was given aside for inspection. Then it
    // lays ready-made lines over that table and ends with the code read from the file kod, so a
    // later step can change the outcome without a new script.
    const QString script = startFolder.write(
        "Prevod.sh", QString("#!/bin/sh\necho \"$@\" > '%1/argumenty'\n[ -f \"$1\" ] || exit 5\ncp DOKLAD2.DBF '%2'\n"
                             "cp '%3' DOKLAD2.DBF\n"
                             "exit $(cat '%1/kod')\n")
                         .arg(startFolder.path(), given, lines)
                         .toUtf8());
    // The program is started as an executable file, so the owner needs the right to run it and not
    // just to read it.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
    startFolder.write("vstup.txt", "cokoli");
    addSetting("PREVOD", "prevod.sh", "vstup.txt");

    import().ok("Import byl proveden !");
    leave();
    // It works in a folder of its own, and finds its source all the same.
    EXPECT_EQ(test::readFile(startFolder / "argumenty"), (startFolder / "vstup.txt").toUtf8() + "\n");
    const QString judged = test::runPython(R"(
import dbfread, sys
table = dbfread.DBF(sys.argv[1])
print(len(table), table.field_names[6:12]))",
                                           {given});
    EXPECT_EQ(judged.trimmed(), "0 ['UCET', 'DIV', 'STR', 'ZAK', 'MD', 'DAL']");
    EXPECT_THAT(waiting(), ElementsAre("51800 0  3,00 0,00 z programu"));

    discardWaiting();
    // The script still writes its lines and only then ends with 3. The error code alone must keep
    // them out of the work table.
    startFolder.write("kod", "3");
    import().ok("Program prevod.sh skončil s chybou 3. Import nebyl proveden");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("0 0  0,00 0,00"));

    // A program that lays the table out anew may write an amount that our field would round.
    discardWaiting();
    startFolder.write("kod", "0");
    // This table has only three fields and a third decimal in MD. The new layout is accepted, but
    // 3.125 does not fit two decimals and is refused with its row number and field.
    formats::writeDbf(
        lines,
        Dataset({{"UCET", FieldType::Number, 8}, {"MD", FieldType::Number, 16, 3}, {"POZN", FieldType::Text, 30}},
                {{51800, Decimal::fromScaled(3125, 3), "z programu"}}));
    import().ok("Program prevod.sh zapsal chybnou tabulku, řádek 1: číslo v poli MD se nevejde do pole MD. Import "
                "nebyl proveden");
    leave();
    EXPECT_THAT(waiting(), ElementsAre("0 0  0,00 0,00"));
}

TEST_F(PostingImport, SettingsAreKeptInAGridOfTheirOwn)
{
    // A setting of another kind of import. The grid must not show it, so the first row added is
    // row 0, and it must still be in the table at the end.
    books.nastimp.append({.nazev = "BANKA", .typimp = 2});
    test::GridUser grid(user);
    user.run(addCommands, "nastimp").click("přidej");
    // Ten capitals fill the name, and what is typed on goes into the next cell.
    grid.fill(0, "Název", "mzdy-mesictxt").press(Qt::Key_Return);
    EXPECT_EQ(std::pair(grid.cell(0, "Název"), grid.cell(0, "Název EXE")),
              std::pair(QString("MZDY-MESIC"), QString("txt")));
    grid.fill(0, "Název", "mzdy").shot("settings");
    EXPECT_THAT(user.form().unreachable(), testing::IsEmpty());
    // A name that is neither a keyword nor a program that can be found is reported as soon as it
    // is entered. A keyword is accepted in its place.
    grid.fill(0, "Název EXE", "neznamy").ok("Program neznamy nenalezen.");
    grid.fill(0, "Název EXE", "txt");
    const QString picked = startFolder.write("data/mzdy.txt", "");
    grid.click(0, "Cesta k účetnímu deníku");
    user.press(Qt::Key_F4).pick(picked);
    // The second row added is left empty and must not be stored when the form is closed.
    user.click("přidej").click("konec").finish();
    EXPECT_THAT(each(books.nastimp.rows(), &Nastimp::nazev), ElementsAre("BANKA", "MZDY"));
    // The file was picked by its full path, but the setting keeps it relative to the start folder.
    // The keyword stays in small letters as typed, unlike the name.
    EXPECT_EQ(std::pair(books.nastimp.rows().back().soubex, books.nastimp.rows().back().soubuc),
              std::pair(QString("txt"), QString("data/mzdy.txt")));
}

} // namespace
} // namespace obrix::ledger
