/*
 * Checks how customers' payment lists in four text formats are read and written off against
 * invoices. parseRemittance turns the bytes into lines or refuses the file, matchInvoices looks up
 * the invoices, and writeOffRemittance posts the lines and records what was taken. The
 * RemittanceFiles tests need no books and compare lines flattened to text; the BulkWriteOff tests
 * drive the window or call the rules directly on a small set of invoices. Much of the second group
 * turns on that record: a list sent again is known by its content, not by its name or by what is
 * open on its invoices.
 */
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "posting/rules/posting_locks.h"
#include "posting/rules/taken_files.h"
#include "saldo/commands.h"
#include "saldo/rules/remittance.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QFile>

namespace obrix::saldo {

namespace {

using namespace test;
using testing::ElementsAre;

// Flattens each line to side, symbol, date, amount, paid amount and discount. The text is encoded
// first because the parser takes bytes. A line without a date shows two blanks in a row, as in "O
// 123  100,00", and the expectations below have to keep them.
QStringList linesOf(RemittanceKind kind, const QString& text)
{
    QStringList read;
    for (const RemittanceLine& line : parseRemittance(kind, formats::encode(text), "f.csv").lines)
        read << QString("%1 %2 %3 %4 %5 %6")
                    .arg(line.smer)
                    .arg(line.vs)
                    .arg(line.datum.toString("dd.MM.yyyy"))
                    .arg(line.castka.toString(2), line.zapoc.toString(2), line.pl_skonto.toString(2));
    return read;
}

// Gives an empty text when the file is accepted, so that a refusal expected in vain fails the
// comparison. The name hides test::refusalOf, which takes an action, and so the tests below have
// to call that one with its namespace.
QString refusalOf(RemittanceKind kind, QByteArrayView bytes)
{
    try {
        parseRemittance(kind, bytes, "f.csv");
    } catch (const Refusal& refusal) {
        return refusal.text();
    }
    return {};
}

TEST(RemittanceFiles, ReadTheFourKinds)
{
    // Letters before the symbol are dropped, and so is what follows a slash: 123/2012 is 123.
    // Comma and point both serve as the decimal sign, and blanks may group the thousands. The line
    // of AB12345 and the last one, a semicolon short, give neither a payment nor a refusal.
    EXPECT_THAT(linesOf(RemittanceKind::AholdPayment, "Odesilatel: AHOLD\r\n"
                                                      "AB1234567890;;15.03.2012;;1 000.50;;30;970,50;;\r\n"
                                                      "123/2012;;;;100;;;100;;\n"
                                                      "AB12345;;15.03.2012;;100;;;100;;\n"
                                                      "77;;15.03.2012;;100;;;100;\n"),
                ElementsAre("O 1234567890 15.03.2012 1000,50 970,50 30,00", "O 123  100,00 100,00 0,00"));
    // The heading above a line decides its side: what the sender owes is our issued invoice, O,
    // and what it claims is a received one, D. The line before the first heading and the totals
    // are no payments.
    EXPECT_THAT(linesOf(RemittanceKind::AholdOffset, "Oznameni o provedeni vzajemneho zapoctu\n"
                                                     "5;2012-03-01;1;1;\n"
                                                     "Nase zavazky\n"
                                                     "9001;2012-03-01;10000,00;7500,00;\n"
                                                     "Celkem;;;7500;\n"
                                                     "Nase pohledavky\n"
                                                     "4711;2012-03-02;7500;7500;\n"
                                                     "Celkem\n"),
                ElementsAre("O 9001 01.03.2012 10000,00 7500,00 0,00", "D 4711 02.03.2012 7500,00 7500,00 0,00"));
    // A list in fixed columns: 10 characters of symbol, 4 blanks, 10 characters of the payment's
    // number, 42 of filler and 14 of amount, right-aligned. A comma groups the thousands here. The
    // line whose payment number is zeros only is left out.
    const QString tesco = "Prehled plateb\nHrazeno firmou Tesco Stores\n"
                          "0000009002    0000555123" +
                          QString(42, ' ') + "      1,234.50\n" + "0000009003    0000000000" + QString(42, ' ') +
                          "        100.00\n";
    EXPECT_THAT(linesOf(RemittanceKind::TescoPayment, tesco), ElementsAre("O 9002  1234,50 1234,50 0,00"));
    // The payment's number without its leading zeros becomes the pairing mark of the whole file.
    EXPECT_EQ(parseRemittance(RemittanceKind::TescoPayment, formats::encode(tesco), "t.txt").pairingMark, "555123");
    // A name in capitals whose letters in code page 1250 happen to be valid UTF-8 is no file in UTF-8.
    EXPECT_THAT(linesOf(RemittanceKind::TescoPayment, QString(tesco).replace(70, 6, "RŮŽENA")),
                ElementsAre("O 9002  1234,50 1234,50 0,00"));
    // The symbol is read without the blanks around it, and the amounts may use a point in one
    // field and a comma in the next.
    EXPECT_THAT(linesOf(RemittanceKind::VukPayment, "Type of Record;10\n"
                                                    "20;15.03.2012; 2012015 ;;;;;2480.00;2400,00;\n"),
                ElementsAre("O 2012015 15.03.2012 2480,00 2400,00 0,00"));
}

TEST(RemittanceFiles, ReadAMinusBehindTheAmountAsItsSign)
{
    // What is written and how it is read. A dash without digits counts as nothing, a currency
    // behind the amount is ignored, and either side of the decimal comma may be empty. A minus
    // counts in front or behind, with a blank before it or not.
    const std::pair<QString, QString> cases[] = {
        {"1234,50-", "-1234,50"}, {"1 234.50 -", "-1234,50"}, {"-1234,50", "-1234,50"},
        {"1234,50", "1234,50"},   {"1234,50 Kč", "1234,50"},  {"-", "0,00"},
        {"--", "0,00"},           {"1234,", "1234,00"},       {",5", "0,50"},
        {",50-", "-0,50"}};
    // The same text goes into both amount fields, so each case checks the two of them at once.
    for (const auto& [amount, read] : cases) {
        EXPECT_THAT(
            linesOf(RemittanceKind::VukPayment, "Type of Record;10\n20;;77;;;;;" + amount + ";" + amount + ";\n"),
            ElementsAre(QString("O 77  %1 %1 0,00").arg(read)))
            << amount.toStdString();
    }
    // Each field has its own sign: the amount stays positive while the payment and the discount
    // turn negative.
    EXPECT_THAT(linesOf(RemittanceKind::AholdPayment, "Odesilatel: AHOLD\n77;;;;1000,00;;30,00-;970,00-;;\n"),
                ElementsAre("O 77  1000,00 -970,00 -30,00"));
    EXPECT_THAT(linesOf(RemittanceKind::AholdOffset,
                        "Oznameni o provedeni vzajemneho zapoctu\nNase zavazky\n77;2012-03-01;500-;500-;\n"),
                ElementsAre("O 77 01.03.2012 -500,00 -500,00 0,00"));
    // There is one blank fewer before the amount than in the other samples, so that with the minus
    // the field still fills its 14 characters.
    const QString tesco = "Hrazeno Tesco\n0000000077    0000555123" + QString(42, ' ') + "     1,234.50-\n";
    EXPECT_THAT(linesOf(RemittanceKind::TescoPayment, tesco), ElementsAre("O 77  -1234,50 -1234,50 0,00"));
}

TEST(RemittanceFiles, TakeARealDateOrNoneAndRefuseAnyOther)
{
    // A date that is written but is no date must not be shown as none.
    const std::pair<QString, QString> cases[] = {
        {" 1.3.2012 ", "01.03.2012"}, {"29.2.2012", "29.02.2012"}, {"  ", ""},
        {"1.3.-2012", "refused"},     {"1.3.+2012", "refused"},    {"-1.3.2012", "refused"},
        {"1.3.2012x", "refused"},     {"31.02.2012", "refused"},   {"29.02.2023", "refused"}};
    for (const auto& [date, read] : cases) {
        for (const RemittanceKind kind : {RemittanceKind::AholdPayment, RemittanceKind::VukPayment}) {
            const QString text = kind == RemittanceKind::AholdPayment
                                     ? "Odesilatel: AHOLD\n77;;" + date + ";;1;;;1;;\n"
                                     : "Type of Record;10\n20;" + date + ";77;;;;;1;1;\n";
            // The word "refused" in the table stands for a refusal and is not a text that the
            // parser gives.
            if (read == "refused")
                EXPECT_EQ(refusalOf(kind, formats::encode(text)), "Soubor f.csv, řádek 2: chybné datum.")
                    << date.toStdString();
            else
                EXPECT_THAT(linesOf(kind, text), ElementsAre(QString("O 77 %1 1,00 1,00 0,00").arg(read)))
                    << date.toStdString();
        }
    }
    const QString offset = "Oznameni o provedeni vzajemneho zapoctu\nNase zavazky\n77;%1;500;500;\n";
    EXPECT_THAT(linesOf(RemittanceKind::AholdOffset, offset.arg("")), ElementsAre("O 77  500,00 500,00 0,00"));
    for (const char* date : {"2012-02-31", "2012-1a-05", "2012-03-+5", "20x2-03-05"})
        EXPECT_EQ(refusalOf(RemittanceKind::AholdOffset, formats::encode(offset.arg(date))),
                  "Soubor f.csv, řádek 3: chybné datum.")
            << date;
    // A time behind the date is dropped, while other characters among its digits are refused
    // above.
    EXPECT_THAT(linesOf(RemittanceKind::AholdOffset, offset.arg("2012-03-05 10:30")),
                ElementsAre("O 77 05.03.2012 500,00 500,00 0,00"));
    // A line that names no invoice, such as a row of column titles or totals, is skipped whatever its date field and
    // amounts hold.
    EXPECT_THAT(linesOf(RemittanceKind::VukPayment, "Type of Record;10\nZaznam;Datum;VS;;;;;Castka;Uhrazeno;\n"
                                                    "20;1.3.2012;77;;;;;1;1;\nCelkem;;;;;;;1.500,00;1.500,00;\n"),
                ElementsAre("O 77 01.03.2012 1,00 1,00 0,00"));
    EXPECT_THAT(
        linesOf(RemittanceKind::AholdPayment, "Odesilatel: AHOLD\n77;;;;1;;;1;;\nCelkem;;;;1.500,00;;;1.500,00;;\n"),
        ElementsAre("O 77  1,00 1,00 0,00"));
}

TEST(RemittanceFiles, RefuseWhatIsNotTheirKind)
{
    using K = RemittanceKind;
    // Kind, content and the refusal expected. Amounts are refused when they are too long, have
    // more than two decimals, carry two signs or mix in letters, since a guess would write off a
    // wrong sum. The explicit length 19 keeps the zero byte at the end, where a plain literal
    // would stop. In the last case the three accented letters take two bytes each: counted in
    // bytes, the amount would move three columns and end as 11,234 instead of 11,234.50.
    const std::tuple<K, QByteArray, QString> cases[] = {
        {K::AholdPayment, "Odesilatel: BILLA\n1;;;;1;;;1;;\n",
         "První řádek souboru neobsahuje texty 'Odesilatel:' a 'AHOLD'."},
        {K::AholdOffset, "Zapocet\n", "První řádek souboru neobsahuje text 'Oznameni o provedeni vzajemneho zapoctu'."},
        {K::TescoPayment, QByteArray("x\n").repeated(20) + "Hrazeno Tesco\n",
         "Soubor neobsahuje v hlavičce texty 'Hrazeno' a 'Tesco'."},
        {K::VukPayment, "Type of Record;11\n", "První řádek souboru neobsahuje texty 'Type of Record' a '10'."},
        {K::VukPayment, "", "Soubor je prázdný."},
        {K::AholdPayment, QByteArray("Odesilatel: AHOLD\n\0", 19), "Soubor f.csv nelze načíst."},
        {K::AholdPayment, "Odesilatel: AHOLD\n1;;;;1;;;123456789012,00;;\n", "Soubor f.csv, řádek 2: chybná částka."},
        {K::AholdPayment, "Odesilatel: AHOLD\n1;;;;1,005;;;1;;\n", "Soubor f.csv, řádek 2: chybná částka."},
        {K::AholdPayment, "Odesilatel: AHOLD\n1;;;;1;;;5.0002222222222222222222222222;;\n",
         "Soubor f.csv, řádek 2: chybná částka."},
        {K::AholdPayment, "Odesilatel: AHOLD\n1;;;;1;;;-1-;;\n", "Soubor f.csv, řádek 2: chybná částka."},
        // A point that groups thousands was read as the decimal one: 1.50 written off an invoice of 1500.
        {K::AholdPayment, "Odesilatel: AHOLD\n1;;;;1;;;1.500,00;;\n", "Soubor f.csv, řádek 2: chybná částka."},
        {K::VukPayment, "Type of Record;10\n20;;77;;;;;1;2.000.000,00;\n", "Soubor f.csv, řádek 2: chybná částka."},
        // A letter among the digits would end the amount before it: 28 written off an invoice of 280.80.
        {K::AholdPayment, "Odesilatel: AHOLD\n1;;;;1;;;28O,80;;\n", "Soubor f.csv, řádek 2: chybná částka."},
        {K::VukPayment, "Type of Record;10\n20;;77;;;;;12-34;1;\n", "Soubor f.csv, řádek 2: chybná částka."},
        {K::AholdOffset, "Oznameni o provedeni vzajemneho zapoctu\nNase zavazky\n1;;1 2#4,50;1;\n",
         "Soubor f.csv, řádek 3: chybná částka."},
        {K::TescoPayment, "Hrazeno Tesco\n0000009002    0000555123" + QByteArray(42, ' ') + "      1,5O0.00\n",
         "Soubor f.csv, řádek 2: chybná částka."},
        {K::TescoPayment, "Hrazeno Tesco\n0000009002    0000555123" + QByteArray(42, ' ') + "      1.500.00\n",
         "Soubor f.csv, řádek 2: chybná částka."},
        {K::VukPayment, "Type of Record;10\n20;15.03.2012;2012001201515;;;;;1;1;\n",
         "Soubor f.csv, řádek 2: chybný variabilní symbol."},
        {K::TescoPayment,
         "Hrazeno Tesco\n0000009002    0000555123 Truhl\xC3\xA1\xC5\x99stv\xC3\xAD" + QByteArray(30, ' ') +
             "     11,234.50\n",
         "Soubor f.csv, řádek 2: soubor není v kódu Windows-1250."},
    };
    // The first 40 bytes are printed with a failure, to tell which entry of the table it was.
    for (const auto& [kind, bytes, message] : cases)
        EXPECT_EQ(refusalOf(kind, bytes), message) << bytes.left(40).toStdString();

    // A TESCO file cut inside the amount of its last line; whole, the line may lack its break.
    const QByteArray tesco = "Hrazeno Tesco\n0000009002    0000555123" + QByteArray(42, ' ') + "      1,234.50";
    // Four characters fewer leave 1,23, which could pass for 123 with a grouping comma. The length
    // of the line gives the cut away.
    EXPECT_EQ(refusalOf(K::TescoPayment, tesco.chopped(4)), "Soubor f.csv, řádek 2: řádek je neúplný.");
    EXPECT_THAT(linesOf(K::TescoPayment, QString::fromLatin1(tesco)), ElementsAre("O 9002  1234,50 1234,50 0,00"));
    // One byte more than 10 MiB is refused.
    EXPECT_EQ(refusalOf(K::AholdPayment, QByteArray((10 << 20) + 1, 'x')), "Soubor f.csv nelze načíst.");
}

TEST(RemittanceFiles, KeepTheirFolderInTheBackupName)
{
    // The last ending of the file name is replaced, or .BAK is added where there is none. A dot in
    // a folder's name, as in /d.v, must not be taken for the start of an ending.
    EXPECT_EQ(backupName("/d/ahold.csv"), "/d/ahold.BAK");
    EXPECT_EQ(backupName("/d.v/ahold"), "/d.v/ahold.BAK");
    EXPECT_EQ(backupName("/d/x.y.text"), "/d/x.y.BAK");
}

/// Partner 101's issued invoice 9001 with 2,500.00 open, and another supplier's 9001 with 1,200.00 open before it.
struct BulkWriteOff : FormTest {
    // The one line of the file pays 2 450 with a discount of 50, together exactly the 2 500 open
    // on the customer's invoice. The supplier's invoice has the same symbol and was added first,
    // so a search by symbol alone would meet it before the right one.
    BulkWriteOff()
    {
        useUsualSetting(books);
        // aho_uct takes the amounts paid and ahos_uct the discounts.
        configure([](Dod& company) {
            company.aho_uct = 39500;
            company.ahos_uct = 54800;
        });
        supplier = addInvoice(books, {.sbofa = 30, .smefa = "D", .cisfa = 9001, .casfa = 1200, .ad1fa = "Jiný"});
        customer = addInvoice(books, {.sbofa = 31, .cisfa = 9001, .casfa = 2500, .ad1fa = "Dřevostav", .cfmfa = 101});
        file = station.path("ahold.csv");
        formats::writeBytes(file, formats::encode(u"Odesilatel: AHOLD\r\n"
                                                  "9001;;15.03.2012;;10000,00;;50,00;2450,00;;\r\n"));
    }

    // Goes from the register through the import menu to the choice of the file, and returns the
    // user so that a test can go on with the question or message that follows.
    User& open()
    {
        user.run(addCommands, "uctfas").click("imp").menu("Ahold - hromadná úhrada");
        return user.pick(file);
    }

    Faktury supplier, customer;
    QString file;
};

TEST_F(BulkWriteOff, WritesOffTheCustomersInvoiceAndKeepsTheFileAsRead)
{
    // The backup of an earlier file of that name gives way to this one.
    formats::writeBytes(station.path("ahold.BAK"), "earlier");
    // Kept for comparison with the backup, as the file is gone from its place after the write-off.
    const QByteArray read = formats::readBytes(file);
    open().shot("confirmation");
    const GridUser lines(user);
    // The last amount is what is open on the matched invoice. 2 500,00 with the name Dřevostav
    // shows that the customer's invoice was found; the supplier's would bring 1 200,00.
    EXPECT_THAT(lines.rows(), ElementsAre("O|9001|15.03.2012|10 000,00|2 450,00|50,00|2 500,00|Dřevostav"));
    EXPECT_FALSE(lines.background(0, "Var.symb.").isValid());
    // The total counts the amounts paid without the discount of 50.
    EXPECT_EQ(user.value("Celkem pohledávky:"), "2 450,00");
    EXPECT_EQ(user.value("Celkem závazky:"), "0,00");
    EXPECT_EQ(user.value("Rozdíl pohledávky - závazky:"), "2 450,00");
    EXPECT_TRUE(user.sees("Počet nalezených:") && user.sees("1"));
    user.click("Odúčtovat").ok("Počet odúčtovaných faktur: 1").readNotice();
    user.click("konec").finish();

    // The customer's account is relieved of 2 500, which the two other lines share: 2 450 paid and
    // 50 discount.
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 31100 DAL 2500,00", "2012/03 39500 MD 2450,00", "2012/03 54800 MD 50,00"));
    EXPECT_TRUE(books.faktury.read(customer.recno).zrufa);
    EXPECT_EQ(books.faktury.read(supplier.recno).zbyfa, 1200);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(formats::readBytes(station.path("ahold.BAK")), read);
    EXPECT_EQ(faultsOf(books), noFaults);

    // The same file again, under its old name: its payments were taken once, and are not taken again.
    QFile::rename(station.path("ahold.BAK"), file);
    open().ok("Soubor " + file + " byl již načten 15.03.2012. Import nebyl proveden");
    user.click("konec").finish();
    EXPECT_TRUE(QFile::exists(file));
    // Saved again with other line ends, a UTF-8 mark or blanks behind its lines, it holds the same payments.
    for (const QByteArray& again : {QByteArray(read).replace("\r\n", "\n"), QByteArray(read).replace("\r\n", "\r"),
                                    "\xEF\xBB\xBF" + read, QByteArray(read).replace("\r\n", "  \r\n") + "\r\n\r\n"}) {
        formats::writeBytes(file, again);
        open().ok("Soubor " + file + " byl již načten 15.03.2012. Import nebyl proveden");
        user.click("konec").finish();
    }
    EXPECT_EQ(journalOf(books).size(), 3);

    // Another payment of the settled invoice is overpaid, and shows red.
    formats::writeBytes(file, formats::encode(u"Odesilatel: AHOLD\r\n9001;;20.03.2012;;10000,00;;0,00;100,00;;\r\n"));
    // The new date makes this a line not seen before, so it gets as far as the confirmation.
    // Nothing is open on the invoice any more, and so the 100 are too much.
    open();
    EXPECT_TRUE(GridUser(user).background(0, "Var.symb.").isValid());
    // "Konec" closes the confirmation and "konec" the window below it. Leaving the confirmation
    // says that nothing was written, and the file is not recorded as taken.
    user.click("Konec").ok("Faktury nebyly odúčtovány.");
    user.click("konec").finish();
    EXPECT_EQ(journalOf(books).size(), 3);
}

// A chain sends its list again with a line added: the lines written off once are left out, wherever they stand.
TEST_F(BulkWriteOff, WritesOffOnlyTheNewLinesOfAListSentAgain)
{
    // Written off once, so that the line of 9001 is on record. This makes the first 3 lines of the
    // journal.
    open().click("Odúčtovat").ok("Počet odúčtovaných faktur: 1").readNotice();
    user.click("konec").finish();
    const Faktury added = addInvoice(books, {.sbofa = 33, .cisfa = 9003, .casfa = 800, .ad1fa = "Dřevostav"});
    const QString old = "9001;;15.03.2012;;10000,00;;50,00;2450,00;;\r\n",
                  more = "9003;;18.03.2012;;800,00;;0,00;800,00;;\r\n";
    // The new line stands before the old one, so a comparison of the beginning of the file would
    // not recognise the old line.
    formats::writeBytes(file, formats::encode("Odesilatel: AHOLD\r\n" + more + old));
    const QString question = "Řádků souboru " + file + ", které byly odúčtovány již 15.03.2012: 1.\n\nVynechat je ?";
    open().yes(question);
    EXPECT_THAT(GridUser(user).rows(), ElementsAre("O|9003|18.03.2012|800,00|800,00|0,00|800,00|Dřevostav"));
    EXPECT_EQ(user.value("Celkem pohledávky:"), "800,00");
    user.click("Odúčtovat").ok("Počet odúčtovaných faktur: 1").readNotice();
    user.click("konec").finish();
    // Written off a second time, the invoice would stand at -2 500 instead of 0.
    EXPECT_EQ(std::tuple(books.faktury.read(customer.recno).zbyfa, books.faktury.read(customer.recno).zrufa),
              std::tuple(0, true));
    EXPECT_TRUE(books.faktury.read(added.recno).zrufa);
    // 3 lines from the first list and 2 for 9003, which had no discount.
    EXPECT_EQ(journalOf(books).size(), 5);

    // A list of old lines only is refused as a whole; the same line twice in one list is two payments, of which one
    // is new.
    formats::writeBytes(file, formats::encode("Odesilatel: AHOLD \r\n" + old + more));
    open().ok("Soubor " + file + " byl již načten 15.03.2012. Import nebyl proveden");
    user.click("konec").finish();
    // One of the two equal lines is covered by the one on record, so the question speaks of 1 and
    // one line is left.
    formats::writeBytes(file, formats::encode("Odesilatel: AHOLD\r\n" + old + old));
    open().yes(question);
    EXPECT_EQ(GridUser(user).rows().size(), 1);
    user.click("Konec").ok("Faktury nebyly odúčtovány.");
    user.click("konec").finish();

    // Another station may write the old lines off after they were left out here.
    Remittance again =
        parseRemittance(RemittanceKind::AholdPayment,
                        formats::encode("Odesilatel: AHOLD\r\n" + old + "9002;;1.3.2012;;1;;0;1;;"), "ahold2.csv");
    // The rules are called without the window, so nobody is asked about the old line. The
    // write-off has to find it by itself and refuse the whole list, the new line included.
    matchInvoices(books, again.lines);
    EXPECT_EQ(test::refusalOf([&] {
                  writeOffRemittance(books, again, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F"));
              }),
              "Soubor ahold2.csv byl již načten 15.03.2012. Import nebyl proveden");
    EXPECT_EQ(journalOf(books).size(), 5);
    EXPECT_EQ(faultsOf(books), noFaults);

    // A line of the same content may as well be another payment of the same amount: the user who says so has both
    // written off, and warned as overpaid.
    open().no(question);
    // The file still holds the old line twice. With the answer no, neither of them is left out.
    EXPECT_EQ(GridUser(user).rows().size(), 2);
    user.click("Odúčtovat").ok("Počet odúčtovaných faktur: 2").readNotice();
    user.click("konec").finish();
    // 5 lines from before and 3 for each of the two payments. Both together take 5 000 from an
    // invoice on which nothing was open.
    EXPECT_EQ(journalOf(books).size(), 11);
    EXPECT_EQ(books.faktury.read(customer.recno).zbyfa, -5000);
}

// A list written off before its lines were recorded one by one is known by its bytes, with which a list that grew
// from it begins: only the lines behind them are new.
TEST_F(BulkWriteOff, AListKnownByItsBytesAloneThatGrewBringsOnlyTheNewLines)
{
    addInvoice(books, {.sbofa = 33, .cisfa = 9003, .casfa = 800, .ad1fa = "Dřevostav"});
    const QByteArray old = formats::readBytes(file),
                     more = formats::encode(u"9003;;18.03.2012;;800,00;;0,00;800,00;;\r\n");
    // The question for a list known by its bytes names the last line that was taken before,
    // counted with the heading: 2 stands for the heading and one payment.
    const auto grownTo = [&](int line) {
        return "Soubor " + file + " byl do řádku " + QString::number(line) +
               " odúčtován již 15.03.2012.\n\nVynechat tyto řádky ?";
    };
    // The stored bytes may lack the last line break, since chopped(2) takes off the \r\n. The
    // grown list has to be recognised in both cases.
    for (const QByteArray& stored : {old, old.chopped(2)}) {
        SCOPED_TRACE(stored.endsWith('\n') ? "stored with its last break" : "stored without its last break");
        // Clears the record of the pass before. The table need not exist yet, which is why that is
        // asked first.
        if (posting::takenFiles(books).exists())
            posting::takenFiles(books).zap();
        // Just the fingerprint of the bytes is recorded, not the lines, and nothing is posted: the
        // 2 500 on the invoice stay open through the whole test.
        books.transaction([&] { posting::takeFile(books, "ahold.csv", posting::fingerprintOf(stored)); });
        formats::writeBytes(file, old + more);
        open().yes(grownTo(2));
        EXPECT_THAT(GridUser(user).rows(), ElementsAre("O|9003|18.03.2012|800,00|800,00|0,00|800,00|Dřevostav"));
        // Nothing is written off, so the next pass finds the books unchanged.
        user.click("Konec").ok("Faktury nebyly odúčtovány.");
        user.click("konec").finish();
    }
    // Another list may begin as the old one did, its first line a new payment of the same content.
    open().no(grownTo(2));
    // With the answer no, the known part is treated like any other, and both lines are shown.
    EXPECT_THAT(GridUser(user).rows(), ElementsAre("O|9001|15.03.2012|10 000,00|2 450,00|50,00|2 500,00|Dřevostav",
                                                   "O|9003|18.03.2012|800,00|800,00|0,00|800,00|Dřevostav"));
    user.click("Konec").ok("Faktury nebyly odúčtovány.");
    user.click("konec").finish();
    // Written off now, the grown list is recorded line by line, and grows again: its oldest line is still known by
    // the bytes alone, the next one on its own.
    open().yes(grownTo(2));
    // One invoice is written off, 9003. The line of 9001 was left out and is therefore not on
    // record by itself.
    user.click("Odúčtovat").ok("Počet odúčtovaných faktur: 1").readNotice();
    user.click("konec").finish();
    formats::writeBytes(file, old + more + formats::encode(u"9001;;20.03.2012;;10000,00;;0,00;10,00;;\r\n"));
    open().yes(grownTo(3)).yes("Řádků souboru " + file + ", které byly odúčtovány již 15.03.2012: 1.\n\nVynechat je ?");
    EXPECT_THAT(GridUser(user).rows(), ElementsAre("O|9001|20.03.2012|10 000,00|10,00|0,00|2 500,00|Dřevostav"));
    user.click("Konec").ok("Faktury nebyly odúčtovány.");
    user.click("konec").finish();
    // The two lines of 9003. The confirmations left in between have posted nothing.
    EXPECT_EQ(journalOf(books).size(), 2);
    // Nothing but a line of totals behind them brings no payment.
    formats::writeBytes(file, old + "Celkem;;;\r\n");
    // A line of totals makes the file longer but adds no payment, so there is nothing to ask about
    // and the list is refused as taken.
    open().ok("Soubor " + file + " byl již načten 15.03.2012. Import nebyl proveden");
    user.click("konec").finish();
    EXPECT_EQ(journalOf(books).size(), 2);
}

TEST_F(BulkWriteOff, AFileThatCannotBeKeptLeavesTheEarlierBackup)
{
    formats::writeBytes(station.path("ahold.BAK"), "earlier");
    open();
    // Taken away while its lines are on the screen: there is nothing left to copy.
    QFile::remove(file);
    // The books are written first and the file is put away afterwards. A failure there gives a
    // message but does not undo the write-off, and the earlier backup must not be lost for a new
    // one that cannot be made.
    user.click("Odúčtovat").ok("Počet odúčtovaných faktur: 1").readNotice();
    user.ok("Faktury byly odúčtovány, ale soubor ahold.csv se nepodařilo přejmenovat.").click("konec").finish();
    EXPECT_TRUE(books.faktury.read(customer.recno).zrufa);
    EXPECT_EQ(formats::readBytes(station.path("ahold.BAK")), "earlier");
}

TEST_F(BulkWriteOff, ALaterLineOfTheFileMeetsWhatTheOnesBeforeItWroteOff)
{
    // Named like the fixture's path, which it hides in this test.
    Remittance file = parseRemittance(RemittanceKind::AholdPayment,
                                      "Odesilatel: AHOLD\r\n9001;;15.03.2012;;1000,00;;0,00;1000,00;;\r\n"
                                      "9001;;16.03.2012;;1000,00;;0,00;1000,00;;\r\n",
                                      "ahold.csv");
    // Both lines are matched while 2 500 is open. The second has to start from the 1 500 that the
    // first leaves: 2 500 - 1 000 - 1 000 = 500, where a rest remembered from the matching would
    // give 1 500.
    matchInvoices(books, file.lines);
    EXPECT_EQ(writeOffRemittance(books, file, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F")), 2);

    const Faktury written = books.faktury.read(customer.recno);
    EXPECT_EQ(written.zbyfa, 500);
    EXPECT_FALSE(written.zrufa);
    // The two lines are dated 15.03. and 16.03., but the invoice takes the station's own date.
    EXPECT_EQ(written.zplfa, station.datum) << "paid on the day of the write-off, as by any write-off";
    EXPECT_EQ(books.faktury.read(supplier.recno).zbyfa, 1200);
    EXPECT_EQ(books.plafa.rows().size(), 2u);
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 31100 DAL 1000,00", "2012/03 39500 MD 1000,00",
                                              "2012/03 31100 DAL 1000,00", "2012/03 39500 MD 1000,00"));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(BulkWriteOff, WritesNothingWhereALineWouldGoToAnAccountThatTheChartLacks)
{
    Remittance file =
        parseRemittance(RemittanceKind::AholdPayment,
                        "Odesilatel: AHOLD\r\n9001;;15.03.2012;;1000,00;;0,00;1000,00;;\r\n", "ahold.csv");
    // Matched before the account is removed, so that the write-off itself has to find that the
    // account is missing.
    matchInvoices(books, file.lines);
    // The customer account left the chart after the invoice was stored on it.
    const Anucty account = books.anucty.find(Anucty::Aucet == 31100).value();
    books.anucty.remove(account);
    EXPECT_EQ(test::refusalOf([&] {
                  writeOffRemittance(books, file, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F"));
              }),
              "Neexistující účet 31100 . Nic nebylo zaúčtováno.");
    EXPECT_EQ(books.faktury.read(customer.recno).zbyfa, 2500);
    EXPECT_EQ(books.plafa.count(), 0);
    EXPECT_EQ(journalOf(books), QStringList());

    // The same list goes through once the account is back. The refused attempt therefore cannot
    // have recorded it as taken.
    books.anucty.recall(account.recno);
    EXPECT_EQ(writeOffRemittance(books, file, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F")), 1);
    EXPECT_EQ(books.faktury.read(customer.recno).zbyfa, 1500);
}

// A list without discounts leaves the account of discounts unchecked, never that of the amounts settled.
TEST_F(BulkWriteOff, WritesNothingToASettlementAccountOrCentreThatCannotBePosted)
{
    configure([](Dod& company) { company.dstr = company.dvstr = true; });
    // Account 395, the first three digits of 39500, now asks for a centre, and 100 is the only one
    // added to the list here.
    books.syucty.all().edit([](Syucty& row) { row.sstred = row.sucet == 395; });
    books.str.append({.scis = 100});
    Remittance file =
        parseRemittance(RemittanceKind::AholdPayment,
                        "Odesilatel: AHOLD\r\n9001;;15.03.2012;;1000,00;;0,00;1000,00;;\r\n", "ahold.csv");
    matchInvoices(books, file.lines);
    // Account 0 fails as an account. 39500 fails first without a centre and then with 999, which
    // is not on the list; a missing and an unknown centre give the same text.
    const std::pair<posting::Allocation, QString> cases[] = {
        {{0}, "Chybné číslo účtu: 00000."}, {{39500}, "Zadejte středisko !"}, {{39500, 999}, "Zadejte středisko !"}};
    for (const auto& [settlement, refusal] : cases) {
        EXPECT_EQ(test::refusalOf([&] {
                      writeOffRemittance(books, file, {settlement, {0}, {}}, posting::zamkni_hkf(books, "F"));
                  }),
                  refusal)
            << settlement.account << "/" << settlement.centre;
    }
    EXPECT_EQ(books.faktury.read(customer.recno).zbyfa, 2500);
    EXPECT_EQ(books.plafa.count(), 0);
    EXPECT_EQ(journalOf(books), QStringList());
    // The discount account is still 0, and that does not matter because the line has no discount.
    // The three refusals before have not used the list up either.
    EXPECT_EQ(writeOffRemittance(books, file, {{39500, 100}, {0}, {}}, posting::zamkni_hkf(books, "F")), 1);
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 31100 DAL 1000,00", "2012/03 39500 MD 1000,00"));
}

TEST_F(BulkWriteOff, WritesOffAPartOfACurrencyInvoiceByTheShareOfItsCurrency)
{
    // 8 374.90 of 8 374.92 is all but a haléř's worth of 333.33 EUR: the invoice keeps a cent of them.
    Faktury euros{.sbofa = 32, .cisfa = 9002, .casfa = 8374.92_d, .cfmfa = 101};
    euros.cizmfa = true;
    euros.menafa = "EUR";
    euros.casmfa = 333.33_d;
    euros.kursfa = 25.125_d;
    const Faktury inEuros = addInvoice(books, euros);
    Remittance file =
        parseRemittance(RemittanceKind::AholdPayment,
                        "Odesilatel: AHOLD\r\n9002;;15.03.2012;;8374,92;;0,00;8374,90;;\r\n", "ahold.csv");
    matchInvoices(books, file.lines);
    EXPECT_EQ(writeOffRemittance(books, file, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F")), 1);
    const Faktury rest = books.faktury.read(inEuros.recno);
    // The share of the payment, 333.3292 EUR, would round to the full 333.33 and close the invoice
    // in euros with 0.02 still open in crowns. One cent is held back, so both amounts stay open
    // together.
    EXPECT_EQ(std::tuple(rest.zbyfa, rest.zbyfam, rest.zrufa), std::tuple(0.02_d, 0.01_d, false));
}

TEST_F(BulkWriteOff, WritesNothingWhenAnotherStationWroteTheFileOffMeanwhile)
{
    Remittance file =
        parseRemittance(RemittanceKind::AholdPayment,
                        "Odesilatel: AHOLD\r\n9001;;15.03.2012;;2500,00;;0,00;2500,00;;\r\n", "ahold.csv");
    matchInvoices(books, file.lines);
    // A copy matched at the same moment plays the other station. It has the same content, so after
    // its write-off the first one counts as taken.
    Remittance other = file;
    EXPECT_EQ(writeOffRemittance(books, other, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F")), 1);

    // The lines here still believe that 2 500 is open, as they were matched before the other
    // write-off.
    EXPECT_THROW(writeOffRemittance(books, file, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F")), Refusal);
    // Matched again, after the other station's write-off, its lines would settle the invoice once more.
    matchInvoices(books, file.lines);
    EXPECT_THROW(writeOffRemittance(books, file, {{39500}, {54800}, {}}, posting::zamkni_hkf(books, "F")), Refusal);
    // A second write-off would have brought the invoice to -2 500 and added a log row and 2 more
    // lines to the journal.
    EXPECT_EQ(books.faktury.read(customer.recno).zbyfa, 0);
    EXPECT_EQ(books.plafa.rows().size(), 1u);
    EXPECT_EQ(journalOf(books).size(), 2);
}

TEST_F(BulkWriteOff, KeepsTheConfirmationOpenForAnUnknownAccount)
{
    // Without an account in the settings the confirmation opens with an invalid one. It has to
    // stay open after the message, so that the account can be corrected without loading the file
    // again.
    configure([](Dod& company) { company.aho_uct = 0; });
    open().click("Odúčtovat").ok("Chybné číslo účtu");
    EXPECT_EQ(user.title(), "Hromadné oúčtování faktur");
    user.click("Konec").ok("Faktury nebyly odúčtovány.");
    // An empty file name stands for a choice that was given up: the import ends with a message and
    // nothing is read.
    user.click("imp").menu("Ahold - hromadná úhrada").pick("").ok("Soubor nebyl načten.");
    user.click("konec").finish();
    EXPECT_TRUE(journalOf(books).isEmpty());
}

} // namespace

} // namespace obrix::saldo
