/*
 * Builds small payment lists and checks the bytes, the refusals and the account parts that the
 * payment writers give for them. Domestic rows made by payment() go through checkAccounts() and
 * then into a writer such as kb_km(), homeBanking(), genmc() or gentxt(), while foreign rows go
 * into foreignFile(). The text-layout tests build their items with item(), let renumber() place
 * them, and follow the layout through saving, parsing and writing. The tests share fixed helpers
 * and no changing state, so their order does not matter. The last test writes the files to disk
 * and lets outside programs read them.
 */
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "masterdata/rules/bank_account.h"
#include "payorders/rules/export_run.h"
#include "payorders/rules/files/abo.h"
#include "payorders/rules/files/accounts.h"
#include "payorders/rules/files/formula.h"
#include "payorders/rules/files/homebanking.h"
#include "payorders/rules/files/multicash.h"
#include "payorders/rules/files/multicash_foreign.h"
#include "payorders/rules/files/text_file.h"
#include "support/core/files.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace obrix::payorders::files {

using testing::HasSubstr;

namespace {

// The default due day of the test payments. The expected files show it in each format's own form:
// 060312, 06/03/12 or 120306.
const QDate prepared(2012, 3, 6);

// The text must be a valid amount, because the result of the parse is dereferenced without a
// check.
Decimal money(const char* text)
{
    return *Decimal::parse(QString::fromUtf8(text));
}

// The constant symbol comes before the specific one: payment(account, "1,00", 55, 308, 77) has
// variable symbol 55, constant symbol 308 and specific symbol 77.
Uhradyo payment(const QString& account, const char* amount, qint64 symbol, int constant = 0, qint64 specific = 0,
                QDate day = prepared)
{
    return {.ano = "A",
            .cisfa = symbol,
            .zbyfa = money(amount),
            .splfa = day,
            .ad1fa = "Dodavatel",
            .uctfa = account,
            .spefa = specific,
            .konfa = constant};
}

/// The other payment and the two invoices of the usual batch, in the order of the payment list.
std::vector<Uhradyo> batch()
{
    // The three amounts add up to 14850,50, which the header of the ABO group shows as 1485050.
    // The accounts pass the check of their digits, so a test that expects a refusal has to add a
    // fault of its own.
    return {payment("55500002/0600", "750,50", 99), payment("19-2000000018/0800", "12100,00", 4711, 308),
            payment("300000002/0300", "2000,00", 4712, 308)};
}

// The last two numbers are codes. Alignment 1 puts the value to the left and 2 to the right; fill
// 1 pads with blanks and 2 with zeros. For an item of type D the last number is the form of the
// date instead.
Pexport item(const char* field, const char* type, int width, int decimals, int alignment, int fill)
{
    return {.pole = field, .typ = type, .delka = width, .des = decimals, .zarovnat = alignment, .doplnit = fill};
}

// Each line gets CR LF, the last one too, so a file that ends in another way needs its tail added
// by the caller.
std::string lines(std::initializer_list<const char*> each)
{
    std::string file;
    for (const char* line : each)
        file += std::string(line) + "\r\n";
    return file;
}

} // namespace

// One table serves the three readers, so that the forms they treat differently stand side by side.
TEST(Accounts, EveryFileReadsTheFormsItKnows)
{
    struct Case {
        const char* text;
        Account (*reader)(const QString&);
        // The parts are compared even when the account is refused, since a reader may leave what
        // it had split by then. A caller must therefore look at the read flag and not at the
        // parts.
        qint64 prefix, number;
        int bank;
        bool read;
    };
    // Without a dash the last ten digits are the number and those before them the prefix:
    // 191234567268 gives 19 and 1234567268. Without a slash gucet still takes the last four digits
    // as the bank and drops the digit where the slash would stand, so 1234567268 gives 12345 and
    // 7268, marked as not read.
    const Case cases[] = {
        {"191234567268/0800", ucet, 19, 1234567268, 800, true},
        {"19-1234567268/0800", ucet, 19, 1234567268, 800, true},
        {"19-1234567-268/0800", ucet, 19, 1234567268, 800, true},
        {"1234567268/0800", ucet, 0, 1234567268, 800, true},
        {"1234/0800", ucet, 0, 0, 0, false},
        {"19-1234567268", ucet, 0, 0, 0, false},
        // A prefix has six digits at most and a number ten: the bank would take more for another account.
        {"12345671234567894/0800", ucet, 1234567, 1234567894, 800, false},
        {"1234567-1234567894/0800", ucet, 1234567, 1234567894, 800, false},
        {"19-12345678901/0800", ucet, 19, 12345678901, 800, false},
        {"19-1234567-268/0800", gucet, 19, 1234567268, 800, true},
        {"1234567268/0800", gucet, 0, 1234567268, 800, true},
        {"1234567268", gucet, 0, 12345, 7268, false},
        {"19-1234567-268/0800", xucet, 19, 1234567268, 800, true},
        {"191234567268/0800", xucet, 19, 1234567268, 800, true},
        {"1234567268/0800", xucet, 0, 1234567268, 800, true},
        {"12a4/0800", xucet, 0, 12, 800, false},
    };
    for (const Case& each : cases) {
        const Account account = each.reader(each.text);
        EXPECT_EQ(account.prefix, each.prefix) << each.text;
        EXPECT_EQ(account.number, each.number) << each.text;
        EXPECT_EQ(account.bank, each.bank) << each.text;
        EXPECT_EQ(account.read, each.read) << each.text;
    }
    // The field has 20 characters: the prefix right-aligned in six, the number in ten and the bank
    // in four. A missing prefix is still written, as five blanks and a 0.
    EXPECT_EQ(gucetField("1234567268/0800"), "     01234567268"
                                             "0800");
    // A domestic account fills 16 digits, six of prefix and ten of number: 19-123 becomes 000019
    // and 0000000123. An account that begins with a country's letters keeps its length and loses
    // only its blanks.
    EXPECT_EQ(ucet_cm("19-123"), "0000190000000123");
    EXPECT_EQ(ucet_cm("DE89370400440532013000"), "DE89370400440532013000");
    EXPECT_EQ(ucet_cm(" DE89 3704 0044 0532 0130 00 "), "DE89370400440532013000");
    EXPECT_EQ(ucet_cm("19 - 123"), "0000190000000123");
    EXPECT_EQ(ucet_cm("NO93 8601 1117 947"), "NO9386011117947");
    EXPECT_EQ(ucet_cm("123"), "0000000000000123");
    // The bank's code kept after a domestic account is not a part of its number.
    EXPECT_EQ(ucet_cm("19-123/0800"), "0000190000000123");
    EXPECT_EQ(ucet_cm("1234567268/0800"), "0000001234567268");
    EXPECT_EQ(ucet_cm("191234567268/0800"), "0000191234567268");
    // Nor is a slash in an account that is not a domestic one with its code a place to cut it.
    EXPECT_EQ(ucet_cm("12345/67890123"), "0012345/67890123");
    // The text is nine characters long and is padded whole to 16 with seven zeros, the slash
    // included.
    EXPECT_EQ(ucet_cm("123456/12"), "0000000123456/12");
    // An account of zero still fills its 16 places, as the second account line of the foreign file
    // shows when no such account is given.
    EXPECT_EQ(ucet_cm(qint64(0)), "0000000000000000");
}

// The file's header carries the day of writing, 050312, and the group's header the due day,
// 060312. The two dates differ here so that a mix-up would show.
TEST(Abo, WritesTheBatchByteForByte)
{
    const QByteArray file = kb_km(batch(), "1000000005/0100", 7, QDate(2012, 3, 5));
    // Amounts are in haléř, so 750,50 is 75050. The bank and the constant symbol share one field
    // of eight digits: 0800 and 0308 give 08000308, and a payment without a constant symbol gives
    // 06000000.
    EXPECT_EQ(file.toStdString(),
              lines({"UHL1050312                              000999000000000000", "1 1501 007000 0100",
                     "2 1000000005 1485050 060312", "55500002 75050 99 06000000 0",
                     "19-2000000018 1210000 4711 08000308 0", "300000002 200000 4712 03000308 0", "3 +", "5 +"}));
    // A refusal would be thrown and fail the test, so this also proves that the usual batch passes
    // the check that comes before a file is written.
    checkAccounts(batch(), Abo, "1000000005/0100");
}

// Sixteen payments of one day are one more than a group holds, so that day must be split into two
// groups.
TEST(Abo, GroupsByDateAndFifteenAtMost)
{
    std::vector<Uhradyo> payments;
    for (int each = 0; each < 16; ++each)
        payments.push_back(payment("1234567268/0800", "1234,50", each + 1, 0, 0, QDate(2012, 3, 9)));
    // The earliest payment is added last, so its group comes first in the file only if the writer
    // orders the groups by date.
    payments.push_back(payment("1234567268/0800", "1,00", 0, 0, 0, QDate(2012, 3, 7)));
    const QList<QByteArray> written = kb_km(payments, "1000000005/0100", 1, prepared).split('\n');
    QStringList heads;
    // Only the lines that open or close a group or end the file are kept. Payment lines begin with
    // an account number and so match none of these beginnings.
    for (const QByteArray& line : written)
        if (line.startsWith("2 ") || line.startsWith("3 ") || line.startsWith("5 "))
            heads << QString::fromLatin1(line.trimmed());
    // The full group of 9 March holds 15 times 1234,50, which is 18517,50 or 1851750 in haléř. The
    // sixteenth payment stands alone with 123450.
    EXPECT_EQ(heads, QStringList({"2 1000000005 100 070312", "3 +", "2 1000000005 1851750 090312", "3 +",
                                  "2 1000000005 123450 090312", "3 +", "5 +"}));
    // Splitting at the line feed leaves the carriage return at the end of each line, so the
    // expected text needs it.
    EXPECT_TRUE(written.contains("1234567268 123450 1 08000000 0\r"));
    // A variable symbol of zero is written here as 0, unlike in the next format, which leaves it
    // out.
    EXPECT_TRUE(written.contains("1234567268 100 0 08000000 0\r"));
}

// The file is made of pairs of lines, a tag and then its value, so leaving out a value must leave
// out its tag as well.
TEST(CitiDirect, LeavesOutZeroSymbolsAndEndsWithTheEndOfFile)
{
    const QByteArray file = citidirect({payment("19-1234567268/0800", "1234,50", 0)}, "1000000005/0100");
    // No symbol is set, so the tags 6, 7, 13 and 14 are missing. The end-of-file character 1A
    // follows the CR LF of the closing -1.
    EXPECT_EQ(file.toStdString(), lines({"0",  "CZK",        "1",  "1234.50", "2",  "06/03/12",   "3",  "0",
                                         "4",  "1000000005", "10", "0800",    "11", "1234567268", "12", "19",
                                         "15", "PRIKAZ",     "16", "11",      "17", "0",          "-1"}) +
                                      std::string("\x1a"));
    // The specific symbol 77 stands under 6 and 13 and the variable symbol 55 under 7 and 14. The
    // account has no prefix, so tag 13 follows 11 at once and tag 12 is missing.
    EXPECT_THAT(citidirect({payment("1234567268/0800", "1,00", 55, 308, 77)}, "1000000005/0100").toStdString(),
                HasSubstr("6\r\n77\r\n7\r\n55\r\n10\r\n0800\r\n11\r\n1234567268\r\n13\r\n77\r\n14\r\n55\r\n"));
}

TEST(HomeBanking, WritesRecordsOf117Characters)
{
    const QByteArray file =
        homeBanking({payment("19-1234567-268/0800", "1234,50", 2012001, 308), payment("1234567268/0800", "5,00", 1)},
                    "1912345672681234567", QDate(2012, 3, 15));
    const QList<QByteArray> records = file.split('\n');
    // The heading and two payments make three pieces. The last record has no line feed after it,
    // or the split would give a fourth piece.
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0], " Soubor pro CS-HB / vytvoreno Z.Q.software s.r.o. VADOVe dne 15.03.2012\r");
    // The widths add up to 117: own account 16, payee's account 16, bank 4, amount 14, symbols 10,
    // 4 and 10, "CK " 3, name 30 and ten blanks. Of the 19 digits of the own account the writer
    // takes the first 16.
    EXPECT_EQ(records[1], "1912345672681234    191234567268"
                          "0800       1234,50   2012001 308         0CK "
                          "Dodavatel                     "
                          "          \r");
    // The one character beyond the 117 is the end-of-file mark, which the last record has in place
    // of its line end.
    EXPECT_EQ(records[2].size(), 117 + 1);
    EXPECT_EQ(records[2].mid(16, 20), "     01234567268"
                                      "0800");
    EXPECT_TRUE(file.endsWith("          \x1a"));

    // The name goes as held, in code page 1250; what that code page lacks goes in its plain form, not as "?".
    Uhradyo foreign = payment("1234567268/0800", "5,00", 1);
    // The ñ and the Ø are not in code page 1250 and become n and O, while the dash and the č are
    // in it and stay.
    foreign.ad1fa = "Señora Ørsted – Kč";
    EXPECT_TRUE(homeBanking({foreign}, "1912345672681234567", QDate(2012, 3, 15))
                    .contains("CK " + formats::encode(QString("Senora Orsted – Kč").leftJustified(30)) +
                              QString(10, u' ').toLatin1() + '\x1a'));
}

// The name is longer than its 20 places, so the line KI shows it without accents, in capitals and
// cut: ZLUTOUCKY KUN PEL OD.
TEST(MultiCash, WritesNineTaggedLinesForEachPayment)
{
    Uhradyo paid = payment("1234567268/0800", "1234,50", 4711, 308);
    paid.ad1fa = "Žluťoučký kůň pěl ódy s chutí";
    const QByteArray file = genmc({paid}, "19-1000000005/0100", "KLIENT");
    EXPECT_EQ(file.toStdString(),
              lines({"HD:11 120306 0100 1 0800", "KC:123450 000000 CZK", "UD:19 1000000005", "DI:KLIENT              ",
                     "UK: 1234567268", "AK:", "KI:ZLUTOUCKY KUN PEL OD", "EC:0308", "ZK:4711"}));
    // An own account without a prefix leaves only the blank that would have parted the two, and an
    // empty client name still fills its 20 places.
    EXPECT_THAT(genmc({payment("55500002/0600", "1,00", 1, 0, 9)}, "1000000005/0100", "").toStdString(),
                HasSubstr("UD: 1000000005\r\nDI:                    \r\nUK: 55500002\r\nAK:9\r\nKI:DODAVATEL  "));
    // A letter and its accent as two characters are one letter of the file.
    EXPECT_THAT(genmc({paid}, "19-1000000005/0100", "Cafe\u0301 Ru\u030Ano").toStdString(),
                HasSubstr("\r\nDI:Caf\xe9 R\xf9no           \r\n"));
    // Æ becomes two letters, so the padding must be counted after the replacement: the 14
    // characters of the plain name take six blanks.
    EXPECT_THAT(genmc({paid}, "19-1000000005/0100", "Søren Æble Kč").toStdString(),
                HasSubstr("\r\nDI:Soren AEble K\xe8      \r\n"));
    // Letters of other languages would reach the bank as bytes of another code page.
    paid.ad1fa = "Müller & Łukasz Straße";
    // The ß becomes SS before the name is cut. STRASSE thus loses its end, and the line still has
    // exactly 20 characters.
    EXPECT_THAT(genmc({paid}, "19-1000000005/0100", "").toStdString(), HasSubstr("\r\nKI:MULLER & LUKASZ STRA\r\n"));
}

TEST(Accounts, AnAccountThatCannotBeWrittenStopsTheExport)
{
    std::vector<Uhradyo> payments = batch();
    payments.push_back(payment("1234/0800", "1,00", 77));
    // Holds when at least one of the two rejects the account; the table of the first test shows
    // that ucet does.
    EXPECT_FALSE(masterdata::kucet("1234/0800") && ucet("1234/0800").read);
    try {
        checkAccounts(payments, Abo, "1000000005/0100");
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(QString(refusal.what()), "Účet 1234/0800 platby s var. symbolem 77 nelze zapsat do souboru.");
    }
    // This account passes the check of its digits but has a prefix of seven, one more than fits.
    // The refusal must therefore come from the reading of its parts, for both formats.
    for (const int format : {Abo, CitiBank}) {
        // Replaces the bad account of the step before, so that the list again has a single fault
        // and the message can name only that one.
        payments.back() = payment("12345671234567894/0800", "1,00", 78);
        EXPECT_TRUE(masterdata::kucet(payments.back().uctfa));
        try {
            checkAccounts(payments, format, "1000000005/0100");
            FAIL() << format;
        } catch (const Refusal& refusal) {
            EXPECT_EQ(QString(refusal.what()),
                      "Účet 12345671234567894/0800 platby s var. symbolem 78 nelze zapsat do souboru.");
        }
    }
    try {
        checkAccounts(batch(), MultiCash, "");
        FAIL();
    } catch (const Refusal& refusal) {
        // The two blanks in the message are right: the empty own account stands between them.
        EXPECT_EQ(QString(refusal.what()), "Účet příkazce  nelze zapsat do souboru.");
    }
    // An own account without its bank code may stand only where the file does not write the bank, and a text layout
    // that writes nothing of the own account needs none.
    const QString bankOfPayer = layoutText({.items = {item("od_banka", "N", 4, 0, 2, 2)}});
    // A field used inside a formula counts as written just like a plain field, so this layout
    // needs the bank's code too.
    const QString bankInFormula = layoutText({.items = {item("=od_banka + 1", "N", 4, 0, 2, 2)}});
    const QString noBank = layoutText({.items = {item("od_ucetk", "N", 10, 0, 2, 2)}});
    const QString prefixInFormula = layoutText({.items = {item("=od_ucetp * 1", "N", 6, 0, 2, 2)}});
    const QString payeeOnly =
        layoutText({.items = {item("kam_ucetk", "N", 10, 0, 2, 2), item("castka", "N", 14, 2, 2, 2)}});
    // Each case pairs a format and a layout with an own account and says whether the check must
    // throw.
    struct Case {
        int format;
        QString layout, own;
        bool refused;
    };
    // The account 1000000005 without a bank is refused or accepted by the layout alone: accepted
    // where only the number is written, refused where the bank is, directly or in a formula.
    for (const Case& each :
         {Case{MultiCash, {}, "1000000005", true}, Case{FixedText, bankOfPayer, "1000000005", true},
          Case{FixedText, bankInFormula, "1000000005", true}, Case{FixedText, noBank, "1000000005", false},
          Case{FixedText, noBank, "", true}, Case{FixedText, prefixInFormula, "", true},
          Case{FixedText, payeeOnly, "", false}, Case{Abo, {}, "", true}}) {
        const auto check = [&] { checkAccounts(batch(), each.format, each.own, each.layout); };
        if (each.refused)
            EXPECT_THROW(check(), Refusal) << each.format << each.layout.toStdString();
        else
            EXPECT_NO_THROW(check()) << each.layout.toStdString();
    }
    EXPECT_NO_THROW(checkAccounts(batch(), MultiCash, "1000000005/0100"));

    // The own account passes the same check of its digits as the payees' accounts, in every form that a file takes.
    for (const auto& [format, own, refused] :
         {std::tuple(Abo, "1000000006/0100", true), std::tuple(CitiBank, "18-1000000005/0100", true),
          std::tuple(MultiCash, "19-1000000005/0100", false), std::tuple(HomeBankingCs, "191000000005", false),
          std::tuple(HomeBankingCs, "191000000006", true), std::tuple(FixedText, "1000000015/0100", true)}) {
        // Weighted from the right by 1, 2, 4, 8, 5, 10, 9, 7, 3 and 6, the digits must add up to a
        // multiple of 11. 1000000005 gives 5 + 6 = 11 and passes, 1000000006 gives 12 and fails. A
        // prefix is checked by itself: 19 gives 9 + 2 = 11, and 18 gives 10.
        try {
            checkAccounts(batch(), format, own, noBank);
            EXPECT_FALSE(refused) << own;
        } catch (const Refusal& refusal) {
            EXPECT_TRUE(refused) << own;
            EXPECT_EQ(QString(refusal.what()), "Účet příkazce " + QString(own) + " neprošel kontrolou čísla účtu.");
        }
    }
    // The HomeBanking record holds 16 characters of the own account: a longer one would reach the bank cut, as another.
    EXPECT_NO_THROW(checkAccounts(batch(), HomeBankingCs, "0000191000000005", noBank));
    try {
        checkAccounts(batch(), HomeBankingCs, "00000191000000005", noBank);
        ADD_FAILURE() << "an own account of 17 digits is written cut to 16";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(QString(refusal.what()), "Účet příkazce 00000191000000005 nelze zapsat do souboru.");
    }
    // Here the accounts are plain numbers: 191000000005 is prefix 19 and number 1000000005. Zero
    // as the second account means that there is none, and it is accepted.
    EXPECT_NO_THROW(checkForeignOwnAccounts(191000000005, 0));
    // A good first account must not hide a bad second one.
    EXPECT_THROW(checkForeignOwnAccounts(191000000005, 1000000006), Refusal);
    EXPECT_THROW(checkForeignOwnAccounts(181000000005, 0), Refusal);
}

namespace {

// The amount's width is a parameter so that a test can make it too narrow without building another
// layout.
TextLayout usualLayout(int amountWidth = 12)
{
    TextLayout layout;
    layout.items = {item("kam_ucetk", "N", 10, 0, 2, 2), item("\";", "C", 1, 0, 1, 1),
                    item("castka", "N", amountWidth, 2, 2, 2), item("datum", "D", 6, 0, 1, 4),
                    item("var_s", "N", 10, 0, 1, 1)};
    // Sets each item's starting place from the widths before it, so it must run after the items
    // are complete.
    renumber(layout.items);
    return layout;
}

} // namespace

TEST(TextFile, LaysOutItemsByTheirWidths)
{
    const TextLayout layout = usualLayout();
    std::vector<int> starts;
    for (const Pexport& each : layout.items)
        starts.push_back(each.zac);
    // Each start is the one before plus its width: 1 + 10 = 11, 11 + 1 = 12, 12 + 12 = 24 and 24 +
    // 6 = 30.
    EXPECT_EQ(starts, std::vector<int>({1, 11, 12, 24, 30}));
    EXPECT_EQ(gentxt({batch()[1]}, "1000000005/0100", layout), "2000000018;000012100,000603124711      \r\n");

    const std::vector<std::pair<Pexport, Value>> cases = {
        {item("\"ABC", "C", 5, 0, 1, 1), Value("ABC")},
        {item("\"ABC", "C", 5, 0, 2, 2), Value("ABC")},
        {item("castka", "N", 14, 2, 2, 2), Value(money("1234,5"))},
        {item("castka", "N", 14, 0, 2, 2), Value(money("1234,5"))},
        {item("datum", "D", 10, 0, 1, 3), Value(QDate(2012, 3, 5))},
        {item("konst_s", "N", 4, 0, 2, 2), Value(8)},
        {item("castka", "N", 6, 0, 2, 2), Value(-5)},
    };
    // Formatting an item alone rounds, 1234,5 in no decimals giving 1235; it is gentxt that
    // refuses such a loss. Zeros are filled in before the sign, so -5 in six places becomes
    // 0000-5.
    const QStringList expected{"ABC  ", "00ABC", "00000001234,50", "00000000001235", "05032012  ", "0008", "0000-5"};
    for (std::size_t at = 0; at < cases.size(); ++at)
        EXPECT_EQ(formattedItem(cases[at].first, cases[at].second, 1), expected[at]) << at;
    // The last argument chooses the decimal sign: 2 writes a point, while 1 in the cases above
    // writes a comma.
    EXPECT_EQ(formattedItem(item("castka", "N", 8, 2, 2, 1), Value(money("1,5")), 2), "    1.50");
    // A layout without items still writes one empty line for each of the three payments.
    EXPECT_EQ(gentxt(batch(), "", TextLayout{}), "\r\n\r\n\r\n");
}

TEST(TextFile, ANumberWiderThanItsItemStopsTheFile)
{
    try {
        // With six places the first payment, 750,50, just fits. The second, 12100,00, needs eight
        // and stops the whole file.
        gentxt(batch(), "1000000005/0100", usualLayout(6));
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(QString(refusal.what()),
                  "Hodnota 12100,00 platby s var. symbolem 4711 se nevejde do položky 3. Soubor nebyl vytvořen.");
    }
}

// A date item's width may be typed below what its form takes: a cut inside the day, month or year would reach the
// bank as another day, or as none. A cut after the day or after the month writes a whole part, as a layout may want.
TEST(TextFile, ADateCutInsideAPartStopsTheFile)
{
    // A null text marks a width that must be refused. Form 3 is 06032012, so four places hold the
    // day and the month and are accepted, while six would cut the year to 20. Form 1 is refused at
    // three places, which would end in a lone dot.
    const struct {
        int form;
        int width;
        const char* written;
    } cases[] = {{4, 6, "060312"}, {2, 8, "06.03.12"}, {2, 6, nullptr}, {1, 8, nullptr}, {3, 6, nullptr},
                 {1, 3, nullptr},  {3, 4, "0603"},     {1, 5, "06.03"}, {2, 2, "06"},    {4, 0, ""}};
    for (const auto& each : cases) {
        SCOPED_TRACE(QString("form %1, width %2").arg(each.form).arg(each.width).toStdString());
        TextLayout layout;
        layout.items = {item("datum", "D", each.width, 0, 1, each.form)};
        renumber(layout.items);
        try {
            const QByteArray file = gentxt({batch()[1]}, "1000000005/0100", layout);
            // Reaching this line means that nothing was refused, so a case marked with null fails
            // here.
            ASSERT_NE(each.written, nullptr) << file.toStdString();
            EXPECT_EQ(file, QByteArray(each.written) + "\r\n");
        } catch (const Refusal& refusal) {
            EXPECT_EQ(each.written, nullptr);
            EXPECT_THAT(refusal.text().toStdString(),
                        testing::HasSubstr("se nevejde do položky 1. Soubor nebyl vytvořen."));
        }
    }
}

// The designer gives a formula no decimals, and an item's decimals may be typed down: the bank would pay the amount
// rounded to them. An amount in haléř, or one of as many decimals as the item, is written as it is, and an item of
// no width writes nothing.
TEST(TextFile, AnAmountThatItsItemWouldRoundStopsTheFile)
{
    // A formula is held to the same rule as a field, even in an item of type C. 750,50 / 3 has no
    // end, and the message shows it with six decimals.
    const std::vector<std::pair<Pexport, const char*>> refused{
        {item("castka", "N", 14, 0, 2, 2), "Hodnota 750,50 platby s var. symbolem 99 by se v položce 1 zaokrouhlila."},
        {item("castka", "N", 14, 1, 2, 2), "Hodnota 750,55 platby s var. symbolem 99 by se v položce 1 zaokrouhlila."},
        {item("=castka", "C", 14, 0, 2, 2), "Hodnota 750,50 platby s var. symbolem 99 by se v položce 1 zaokrouhlila."},
        {item("=castka / 3", "N", 14, 2, 2, 2),
         "Hodnota 250,166667 platby s var. symbolem 99 by se v položce 1 zaokrouhlila."}};
    for (const auto& [each, message] : refused) {
        TextLayout layout;
        layout.items = {each};
        renumber(layout.items);
        // The item of one decimal needs 750,55, because 750,50 can be written as 750,5 without any
        // loss.
        const Uhradyo paid = payment("55500002/0600", each.des == 1 ? "750,55" : "750,50", 99);
        try {
            gentxt({paid}, "", layout);
            FAIL() << each.pole.toStdString();
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.text(), QString(message) + " Soubor nebyl vytvořen.");
        }
    }
    TextLayout layout;
    // 750,50 times 100 is 75050, a whole number that needs no decimals. The last item would round
    // the amount too, but with a width of zero it writes nothing and is not refused.
    layout.items = {item("=castka * 100", "N", 10, 0, 2, 2), item("\";", "C", 1, 0, 1, 1),
                    item("castka", "N", 8, 1, 2, 1), item("castka", "N", 0, 0, 2, 1)};
    renumber(layout.items);
    EXPECT_EQ(gentxt({payment("55500002/0600", "750,50", 99), payment("55500002/0600", "12100", 4711)}, "", layout),
              "0000075050;   750,5\r\n0001210000; 12100,0\r\n");
}

TEST(TextFile, AFieldThatPaymentsLackStopsTheFile)
{
    // A layout taken from a file of another version may name a field by a name that payments do not have.
    const TextLayout layout = parseLayout(layoutText(usualLayout()).replace("castka", "castka_kc"), "vzor.txt");
    // Parsing has already accepted the unknown name, so the refusal has to come when the file is
    // written.
    try {
        gentxt(batch(), "1000000005/0100", layout);
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(QString(refusal.what()),
                  "Položka 3 formátu uvádí pole castka_kc, které platba nemá. Soubor nebyl vytvořen.");
    }
}

TEST(TextFile, FormulasSeeOnlyThePaymentsFields)
{
    TextLayout layout;
    // For the payment of 12100,00 with symbol 4711 the formulas give 12100 * 2 + 1 = 24201, the
    // joined text VS-, ten days after 6 March, and (4711 - 11) / 100 = 47.
    layout.items = {item("=castka * 2 + 1", "N", 9, 2, 2, 1), item("=\"VS\" + \"-\"", "C", 3, 0, 1, 1),
                    item("=datum + 10", "D", 8, 0, 1, 2), item("=(var_s - 11) / 100", "N", 4, 0, 2, 2)};
    renumber(layout.items);
    EXPECT_EQ(gentxt({batch()[1]}, "", layout), " 24201,00VS-16.03.120047\r\n");

    // These fail when the formula is parsed, before there is a payment: a missing operand, a
    // function call, an open quote, an unsupported operator and a name that is not among the
    // fields.
    for (const char* refused : {"castka +", "system(1)", "\"open", "castka ** 2", "heslo"})
        EXPECT_FALSE(Formula::parse(refused, layoutFieldNames())) << refused;
    // The formula is well formed, and only the payment's constant symbol of 308 makes the divisor
    // zero. The refusal therefore comes at evaluation and quotes the formula.
    layout.items = {item("=castka / (konst_s - 308)", "N", 9, 2, 2, 1)};
    try {
        gentxt({batch()[1]}, "", layout);
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(QString(refusal.what()), "Vzorec castka / (konst_s - 308) nelze vyhodnotit.");
    }
    // A day can be added to a date, but a date cannot be multiplied.
    layout.items = {item("=datum * 2", "N", 9, 2, 2, 1)};
    EXPECT_THROW(gentxt({batch()[1]}, "", layout), Refusal);
}

TEST(TextFile, TheLayoutComesBackAsItWasSaved)
{
    TextLayout layout = usualLayout();
    layout.encoding = 2;
    layout.decimalPoint = 2;
    QString text = layoutText(layout);
    EXPECT_TRUE(text.startsWith("#\t\t1\t2\t1\t2\r\n"));
    const TextLayout read = parseLayout(text, "vzor.txt");
    EXPECT_EQ(read.encoding, 2);
    EXPECT_EQ(read.decimalPoint, 2);
    ASSERT_EQ(read.items.size(), layout.items.size());
    for (std::size_t at = 0; at < read.items.size(); ++at)
        EXPECT_EQ(read.items[at], layout.items[at]);
    // Files whose lines end in CR alone or in LF alone must read as the same items.
    for (const QString& end : {QString("\r"), QString("\n")})
        EXPECT_EQ(parseLayout(QString(text).replace("\r\n", end), "vzor.txt").items, read.items)
            << "lines ended by " << int(end[0].unicode());

    EXPECT_THROW(parseLayout(text + "pole\tpopis\tX\t1\t0\t1\t1\r\n", "vzor.txt"), Refusal);
    try {
        parseLayout(text + QString(129, u'x') + "\r\n", "vzor.txt");
        FAIL();
    } catch (const Refusal& refusal) {
        // The saved text has a header and five items, so an added line is the seventh.
        EXPECT_EQ(QString(refusal.what()), "Řádek 7 souboru vzor.txt není položkou formátu.");
    }
    // A layout file is named as the user knows it, without its folder.
    const QTemporaryDir folder;
    const QString file = folder.filePath("vzor.txt");
    formats::writeBytes(file, formats::encode(text + "pole\tpopis\tX\t1\t0\t1\t1\r\n"));
    try {
        readLayoutFile(file);
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(QString(refusal.what()), "Řádek 7 souboru vzor.txt není položkou formátu.");
    }
    // A formula or a description wider than a saved layout keeps them would come back cut, and compute otherwise.
    // A long name of the layout would leave its header line too long to be read again.
    const std::vector<std::pair<QString, int>> wide{
        {text + "=castka * 100000 + konst_s * 1000\tpopis\tN\t9\t2\t2\t1\r\n", 7},
        {text + "castka\t" + QString(31, u'x') + "\tN\t9\t2\t2\t1\r\n", 7},
        {QString(text).replace("#\t\t", "#\t" + QString(100, u'v') + u'\t'), 1}};
    // The number is the line at fault: 7 for an added item and 1 for the header with the long
    // name.
    for (const auto& [wideText, line] : wide) {
        try {
            parseLayout(wideText, "vzor.txt");
            FAIL() << line;
        } catch (const Refusal& refusal) {
            EXPECT_EQ(QString(refusal.what()),
                      "Řádek " + QString::number(line) + " souboru vzor.txt není položkou formátu.");
        }
    }
    // A width of 45 is not refused but read as widestItem. The replacement finds only the amount,
    // whose width is 12 with two decimals.
    EXPECT_EQ(parseLayout(text.replace("\t12\t2", "\t45\t2"), "vzor.txt").items[2].delka, widestItem);
}

TEST(TextFile, TheLayoutsCodePageAndAccentsAreApplied)
{
    TextLayout layout;
    layout.items = {item("\"Čeřovka", "C", 7, 0, 1, 1)};
    // The literal is split because a hexadecimal escape takes as many digits as follow: the e
    // after \xc8 would become part of the number.
    EXPECT_EQ(gentxt({batch()[0]}, "", layout), QByteArray("\xc8"
                                                           "e\xf8ovka\r\n"));
    layout.encoding = 2;
    EXPECT_EQ(gentxt({batch()[0]}, "", layout), QByteArray("\xac"
                                                           "e\xfdovka\r\n"));
    layout.encoding = 3;
    EXPECT_EQ(gentxt({batch()[0]}, "", layout), QByteArray("Cerovka\r\n"));
    // Signs that code page 852 lacks are written plain and fitted to the item, not as "?".
    layout.encoding = 2;
    layout.items = {item("\"Nájem – „€ 5“", "C", 14, 0, 1, 1)};
    // The dash, the quotes and the euro sign become -, " and EUR. The text then has one character
    // more than the 14 places, and the closing quote is cut.
    EXPECT_EQ(gentxt({batch()[0]}, "", layout), QByteArray("N\xa0jem - \"EUR 5\r\n"));
    layout.encoding = 3;
    // Without diacritics is plain ASCII: the signs that code page 1250 has besides Czech letters go too, and a sign
    // of two letters is fitted to its item.
    layout.items = {item("\"Łódź – Straße", "C", 14, 0, 1, 1), item("\"„€ 5“", "C", 8, 0, 1, 1)};
    // Łódź – Straße grows by one letter to Lodz - Strasse and fills its 14 places exactly. The
    // second text has seven characters after the replacement and gets one blank.
    EXPECT_EQ(gentxt({batch()[0]}, "", layout), QByteArray("Lodz - Strasse\"EUR 5\" \r\n"));
}

TEST(ForeignFile, WritesAHeaderAndOneMessageForEachPayment)
{
    // The SWIFT code is given in small letters on purpose, since the file must carry it in
    // capitals.
    const auto row = [](const char* currency, const char* amount, qint64 symbol, const char* reference = "") {
        return PrikCm{.ano = "A",
                      .cisfa = symbol,
                      .ad1fa = "Lieferant GmbH",
                      .zbyfam = money(amount),
                      .menafa = currency,
                      .datfa = prepared,
                      .pl_swift = "deutdeff",
                      .pl_ba1 = "Deutsche Bank",
                      .pl_ucet = "DE89370400440532013000",
                      .pl_vsymb = reference};
    };
    const ForeignOptions options{.skb_nazev = "Zkušební s.r.o.",
                                 .skb_ucet = 191234567268,
                                 .skb_kodb = 300,
                                 .companyName = "Zkušební s.r.o.",
                                 .companyStreet = "Dlouhá 1",
                                 .companyTown = "Přerov"};
    const QByteArray file =
        foreignFile({row("EUR", "420,00", 601, "INV.:601,602"), row("USD", "80,00", 603), row("EUR", "-20,00", 604)},
                    options, "MC0603.TXT");
    const QString text = QString::fromLatin1(file);
    EXPECT_TRUE(text.startsWith("\r\n:01:ZKUSEBNI S.R.O.\r\n:02:520,00\r\n:03:3\r\n:04:\r\n:05:ZKUSEBNI S.R.O."
                                "                    \r\nDLOUHA 1\r\nPREROV\r\n:06:MC0603.TXT\r\n"
                                "{1:F010300       0001000001}{2:I100DEUTDEFFN1}{4:\r\n:20:\r\n:32A:120306EUR420,00\r\n"
                                ":50:ZKUSEBNI S.R.O.\r\n:52D:0000191234567268\r\n0000000000000000\r\nEUR\r\n"))
        << text.toStdString();
    EXPECT_THAT(text.toStdString(), HasSubstr(":59:/DE89370400440532013000\r\nLIEFERANT GMBH\r\n"));
    EXPECT_THAT(text.toStdString(), HasSubstr(":70:INV.:601,602\r\n"));
    EXPECT_THAT(text.toStdString(), HasSubstr("-}${1:F010300       0001000002}"));
    EXPECT_THAT(text.toStdString(), HasSubstr(":32A:120306USD80,00\r\n"));
    // The refund is paid as a plain amount, without its minus.
    EXPECT_THAT(text.toStdString(), HasSubstr(":32A:120306EUR20,00\r\n"));
    // A payment without a reference of its own gets one made from its invoice number.
    EXPECT_THAT(text.toStdString(), HasSubstr("\r\nINV.:604\r\n-}"));
    EXPECT_TRUE(text.endsWith("INV.:604\r\n-}"));
    EXPECT_EQ(text.count("-}"), 3);

    // Braces and dollars would end a block or a message.
    EXPECT_THAT(foreignFile({row("EUR", "1,00", 1, "A}{4:$")}, options, "X").toStdString(),
                HasSubstr(":70:A  4: \r\n"));

    // Plain fields hold plain letters: a German name or reference with an en dash and € must not reach the bank as is.
    ForeignOptions german = options;
    german.skb_nazev = "Müller – Łódź GmbH";
    PrikCm german1 = row("EUR", "1,00", 1, "Rechnung „5“ – Köln 5 €");
    german1.pl_ba1 = "Sparkasse Köln Bonn, Konten in € €";
    const std::string plainText = foreignFile({german1}, german, "X").toStdString();
    // With € written as EUR the bank's name is longer than 35 characters. The cut falls after the
    // blank that follows the first EUR, and the second one is lost.
    EXPECT_THAT(plainText, HasSubstr(":57D:SPARKASSE KOLN BONN, KONTEN IN EUR \r\n\r\n"));
    EXPECT_THAT(plainText, HasSubstr(":01:MULLER - LODZ GMBH\r\n"));
    EXPECT_THAT(plainText, HasSubstr(":05:MULLER - LODZ GMBH                 \r\n"));
    EXPECT_THAT(plainText, HasSubstr(":70:RECHNUNG \"5\" - KOLN 5 EUR\r\n"));
    // Where char is signed, a byte above 127 is negative and would pass the comparison, hence the
    // cast.
    EXPECT_TRUE(std::ranges::all_of(plainText, [](char c) { return static_cast<unsigned char>(c) < 128; }));

    // The contact person and the keys go as they were typed, the bank matches them so.
    PrikCm contact = row("EUR", "1,00", 1, "");
    std::tie(contact.pl_osoba, contact.pl_klic1, contact.pl_swift) = std::tuple("Jiří Weiß Ørsted", "Ü", "deutdeff");
    // The key is padded to 11 places and the person to 35. Ü and ß stay because code page 1250 has
    // them, while the Ø that it lacks becomes O.
    const QByteArray held = foreignFile({contact}, german, "X");
    EXPECT_TRUE(
        held.contains(formats::encode(QString(":72:Ü          \r\nJiří Weiß Orsted") + QString(19, u' ') + "\r\n")));
    // The bank's code is in capitals both in the header of the message and in its line, without the blanks that it
    // was typed with.
    EXPECT_TRUE(held.contains("{2:I100DEUTDEFFN1}") && held.contains(":57A:DEUTDEFF   \r\n"));
    // The blanks must go before the code is placed, or they would shift it within the header of
    // the message.
    contact.pl_swift = "  deutdeff ";
    const QByteArray blanks = foreignFile({contact}, german, "X");
    EXPECT_TRUE(blanks.contains("{2:I100DEUTDEFFN1}") && blanks.contains(":57A:DEUTDEFF   \r\n"))
        << blanks.toStdString();
}

TEST(PaymentFiles, OutsideToolsTakeEveryFile)
{
    const test::TempFolder folder;
    std::vector<Uhradyo> payments = batch();
    // The å is not in code page 1250, so the name proves that a replacement reaches the files on
    // disk.
    payments[0].ad1fa = "Nájem dílny – Åsa";
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = folder.path() + "/" + name;
        formats::writeBytes(path, bytes);
        return path;
    };
    DomesticExport run{.options = {.skbuct = "1000000005/0100", .skbinp = 7, .skbzkr = "FIRMA"},
                       .today = QDate(2012, 3, 5),
                       .workingDate = prepared};
    QStringList written;
    // The order of the formats fixes the order of the written files, which the comparisons at the
    // end address by index.
    for (const int format : {Abo, HomeBankingCsob, HomeBankingCs, MultiCash, CitiBank}) {
        run.format = format;
        // This format takes the own account without a bank code, so the option is set again on
        // each pass.
        run.options.skbuct = format == HomeBankingCs ? "1000000005" : "1000000005/0100";
        written << write("format" + QString::number(format) + ".txt", domesticFile(payments, run));
    }
    TextLayout layout;
    layout.items = {{.pole = "\"Příliš žluťoučký", .typ = "C", .delka = 16, .zarovnat = 1, .doplnit = 1}};
    written << write("format4.txt", gentxt(payments, "", layout));
    // Most fields are left empty here, and the file must still be valid text.
    written << write("format7.txt", foreignFile({PrikCm{.ano = "A", .ad1fa = "Dvořák", .zbyfam = 10, .menafa = "EUR"}},
                                                {.companyName = "Zkušební"}, "format7.txt"));
    for (const QString& path : written)
        EXPECT_NO_THROW(test::runProgram("iconv", {"-f", "WINDOWS-1250", "-t", "UTF-8", path})) << path.toStdString();
    // The first two formats must give identical files; cmp reports a difference by its exit code.
    EXPECT_NO_THROW(test::runProgram("cmp", {written[0], written[1]}));
    EXPECT_THAT(test::runProgram("iconv", {"-f", "WINDOWS-1250", "-t", "UTF-8", written[2]}).toStdString(),
                HasSubstr("Nájem dílny – Asa"));
}

} // namespace obrix::payorders::files
