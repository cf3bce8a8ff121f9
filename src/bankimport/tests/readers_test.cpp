#include "bankimport/rules/readers/readers.h"
#include "bankimport/rules/staging.h"
#include "bankimport/tests/samples.h"
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/formats/xls.h"
#include "framework/values/errors.h"

#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>
#include <ctime>
#include <sys/resource.h>

namespace obrix::bankimport {
namespace {

using testing::HasSubstr;

Decimal money(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

TEST(Parsing, RoutinesOfTheBanksFiles)
{
    EXPECT_EQ(ucet(19, 123456789, 100), "19-123456-789/0100");
    EXPECT_EQ(ucet(0, 1234567890, 300), "1234567-890/0300");
    EXPECT_EQ(ucet(0, 45, 100), "0-045/0100");
    EXPECT_EQ(ucet(0, 0, 100), "");

    EXPECT_EQ(val("1 234.50"), money("1234.5"));
    EXPECT_EQ(val("-12,30"), money("-12.3"));
    EXPECT_EQ(val("1,234.50"), money("1.234"));
    EXPECT_EQ(val("250,00 EUR"), money("250"));
    EXPECT_EQ(val(""), Decimal());

    EXPECT_EQ(rrrrmmdd(u"20120331"), QDate(2012, 3, 31));
    EXPECT_EQ(rrrrmmdd(u"2012-03-31"), QDate(2012, 3, 31));
    EXPECT_FALSE(rrrrmmdd(u"120331").isValid());
    EXPECT_FALSE(rrrrmmdd(u"20120231").isValid());
    EXPECT_EQ(ddmmrr(u"310312"), QDate(2012, 3, 31));
    EXPECT_EQ(ddmmrr(u"31032012"), QDate(2012, 3, 31));
    EXPECT_FALSE(ddmmrr(u"3103").isValid());
    EXPECT_FALSE(ddmmrr(u"310212").isValid());
    EXPECT_EQ(dottedDate(u"31.03.2012"), QDate(2012, 3, 31));

    // A sign is no digit: a year written with a minus is no year before Christ, nor one of the century before.
    for (const char16_t* text : {u"-0120331", u"-012-03-31", u"+0120331", u"2012-3-31"})
        EXPECT_FALSE(rrrrmmdd(text).isValid()) << QString::fromUtf16(text).toStdString();
    for (const char16_t* text : {u"3103-012", u"3103-1", u"31-32012"})
        EXPECT_FALSE(ddmmrr(text).isValid()) << QString::fromUtf16(text).toStdString();
    for (const char16_t* text : {u"31.03.-2012", u"31.03.-012", u"31.3.2012", u"31.03.2012."})
        EXPECT_FALSE(dottedDate(text).isValid()) << QString::fromUtf16(text).toStdString();
}

TEST(Parsing, LinesSplitAtEveryBreakAndKeepEmptyOnes)
{
    const StatementFile file = StatementFile::fromBytes("a.txt", "one\r\ntwo\rthree\n\nfive\n", true);
    EXPECT_THAT(file.lines(), testing::ElementsAre("one", "two", "three", "", "five"));
    EXPECT_TRUE(file.endsWithBreak());
    EXPECT_TRUE(StatementFile::fromBytes("a.txt", "", true).lines().empty());
}

QString refusalOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
    return {};
}

// A minus behind the digits was dropped, so a debit was stored as a credit; a point that groups thousands ended the
// number, and the item was stored a thousandfold short.
TEST(Parsing, AmountTextsReadWholeOrRefused)
{
    const StatementFile file = StatementFile::fromBytes("v.csv", "a\nb\nc\n", false);
    for (const auto& [text, read] : std::vector<std::pair<QByteArray, QString>>{
             {"-1 234,50", "-1234.5"},
             {"+12.30", "12.3"},
             {" 250,00 EUR ", "250"},
             {"0,5", "0.5"},
             {"", "0"},
             {"150,00-", "Soubor v.csv nelze nahrát: částka se nedá přečíst (řádek 3)."},
             {"150 -", "Soubor v.csv nelze nahrát: částka se nedá přečíst (řádek 3)."},
             {"1.234,50", "Soubor v.csv nelze nahrát: částka se nedá přečíst (řádek 3)."},
             {"1,234.50", "Soubor v.csv nelze nahrát: částka se nedá přečíst (řádek 3)."},
             {"28O,80", "Soubor v.csv nelze nahrát: částka se nedá přečíst (řádek 3)."},
             {"1 2#4,50", "Soubor v.csv nelze nahrát: částka se nedá přečíst (řádek 3)."}}) {
        Decimal amount;
        const QString refused = refusalOf([&] { amount = amountText(file, 3, text, "částka"); });
        if (read.startsWith("Soubor"))
            EXPECT_EQ(refused, read) << text.toStdString();
        else
            EXPECT_EQ(std::pair(refused, amount), std::pair(QString(), money(read.toLatin1()))) << text.toStdString();
    }
}

TEST(Parsing, RefusesFilesNotInTheCodePage)
{
    const auto refused = [](QByteArray bytes, bool fixedWidth) {
        return refusalOf([&] { StatementFile::fromBytes("B.GPC", bytes, fixedWidth); });
    };
    const QString foreign = "Soubor B.GPC nelze nahrát: není v kódu Windows-1250";
    EXPECT_EQ(refused("\xEF\xBB\xBF"
                      "074\r\n075 Truhl\xC3\xA1\xC5\x99stv\xC3\xAD\r\n",
                      true),
              foreign + " (řádek 2).");
    EXPECT_EQ(refused("\xEF\xBB\xBF"
                      "074 Truhl\xE1\xF8stv\xED\r\n",
                      false),
              "Soubor B.GPC nelze nahrát: není v kódu UTF-8, jak jeho začátek uvádí (řádek 1).");
    EXPECT_EQ(refused("\xEF\xBB\xBF"
                      "074 Truhl\xC3\xA1\xC5\x99stv\xC3\xAD\r\n075 Truhl\xE1\xF8stv\xED\r\n",
                      false),
              "Soubor B.GPC nelze nahrát: není v kódu UTF-8, jak jeho začátek uvádí (řádek 2).")
        << "the line that is not";
    EXPECT_EQ(refused("\xFF\xFE"
                      "0\0"
                      "7\0",
                      false),
              foreign + " (řádek 1).");
    EXPECT_EQ(refused(QByteArray("074\r\n07\0"
                                 "5",
                                 9),
                      false),
              foreign + " (řádek 2).");
    EXPECT_EQ(refused("074\r\n075 Truhl\xC3\xA1\xC5\x99stv\xC3\xAD\r\n", true), foreign + " (řádek 2).");
    EXPECT_EQ(refused("074 Truhl\xE1\xF8stv\xED\r\n", true), "") << "code page 1250 itself";
    // A file put together of lines in both codes: the home-banking amount after such a name was read shifted.
    EXPECT_EQ(refused("074 Truhl\xE1\xF8stv\xED\r\n075 Truhl\xC3\xA1\xC5\x99stv\xC3\xAD\r\n076 \xE8\r\n", true),
              foreign + " (řádek 2).");
    EXPECT_EQ(refused("074\r\n075 \xD0\x9E\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB0\r\n", true), foreign + " (řádek 2).")
        << "a Cyrillic name in UTF-8";
    EXPECT_EQ(refused("074\r\n075 Platba \xF0\x9F\x98\x80 \xE7\x8E\x8B\r\n", true), foreign + " (řádek 2).")
        << "an emoji and a Chinese name";
}

// Code page 1250 that happens to be valid UTF-8 as well was refused by the formats of fixed columns, and read as
// question marks by the others.
TEST(Parsing, ReadsCodePage1250ThatIsValidUtf8AsItStands)
{
    for (const QByteArray& line : {QByteArray("075 KN\xCD\x8EKA M\xD9\x8E"
                                              "E"),
                                   QByteArray("075 p\xED\x9A\x9D"
                                              "ala V\xDD\x8A"
                                              "E")}) {
        for (const bool fixedWidth : {true, false}) {
            const StatementFile file = StatementFile::fromBytes("B.GPC", line + "\r\n", fixedWidth);
            EXPECT_EQ(file.lines(), std::vector<QByteArray>{line}) << line.toStdString();
        }
    }
}

// Descriptions of the formats of tags and separators came in UTF-8 as two letters for each Czech one.
TEST(Parsing, ReadsUtf8AsItsLettersWhereFieldsStandBetweenSeparators)
{
    const QByteArray cp1250 = "074 Truhl\xE1\xF8stv\xED\r\n";
    for (const QByteArray& utf8 : {QByteArray("074 Truhl\xC3\xA1\xC5\x99stv\xC3\xAD\r\n"),
                                   QByteArray("\xEF\xBB\xBF"
                                              "074 Truhl\xC3\xA1\xC5\x99stv\xC3\xAD\r\n")}) {
        const StatementFile file = StatementFile::fromBytes("B.STA", utf8, false);
        ASSERT_EQ(file.lines().size(), 1u);
        EXPECT_EQ(file.lines()[0], cp1250.trimmed());
    }
    const StatementFile marked = StatementFile::fromBytes("B.GPC",
                                                          "\xEF\xBB\xBF"
                                                          "074\r\n",
                                                          true);
    EXPECT_EQ(marked.lines(), std::vector<QByteArray>{"074"}) << "a mark before a file of one-byte letters";
    const StatementFile mixed =
        StatementFile::fromBytes("B.STA", "Truhl\xE1\xF8stv\xED\nTruhl\xC3\xA1\xC5\x99stv\xC3\xAD", false);
    EXPECT_THAT(mixed.lines(), testing::ElementsAre(cp1250.trimmed().mid(4), cp1250.trimmed().mid(4)))
        << "each line read in its own code";
    const StatementFile crOnly = StatementFile::fromBytes("B.STA",
                                                          "\xEF\xBB\xBF"
                                                          ":20:1\r:86:\xC5\x99\r\r",
                                                          false);
    EXPECT_THAT(crOnly.lines(), testing::ElementsAre(":20:1", ":86:\xF8", ""));
    EXPECT_EQ(StatementFile::fromBytes("B.STA", "\xEF\xBB\xBF:86:\xD8\xA7", false).lines(),
              std::vector<QByteArray>{":86:?"})
        << "a file marked as UTF-8 is so in every line";
}

TEST(Parsing, RefusesMoreLinesThanAnyStatementHas)
{
    // Some formats make an item of every line, even an empty one: a file of empty lines once took gigabytes.
    const QByteArray most(qsizetype(mostStatementLines), '\n');
    EXPECT_EQ(StatementFile::fromBytes("a.txt", most, false).lines().size(), mostStatementLines);
    for (const QByteArray& more : {most + '\n', most + "x"})
        EXPECT_EQ(refusalOf([&] { StatementFile::fromBytes("a.txt", more, false); }),
                  "Soubor a.txt nelze nahrát: má víc než 1000000 řádků (řádek 1000001).");
}

TEST(Gpc, ReadsTheCsobForm)
{
    const std::vector<ReaderRow> rows = readers::gpc(StatementFile::read(samplePath("csob.gpc"), true), 2);
    ASSERT_EQ(rows.size(), 5u);
    const ReaderRow& header = rows[0];
    EXPECT_TRUE(header.hlavicka);
    EXPECT_EQ(header.kl_predc, 0);
    EXPECT_EQ(header.kl_nucet, 1000000005);
    EXPECT_EQ(header.kl_nazev, "Truhlářství s.r.o.");
    EXPECT_EQ(header.pocatek, money("10000"));
    EXPECT_EQ(header.konec, money("21150.40"));
    EXPECT_EQ(header.c_vypisu, 12);
    EXPECT_EQ(header.d_vypisu, QDate(2012, 3, 15));

    const ReaderRow& paid = rows[1];
    EXPECT_FALSE(paid.hlavicka);
    EXPECT_EQ(paid.kl_ucet, "1000000-005/0300");
    EXPECT_EQ(paid.ps_ucet, "1234567-890/0800");
    EXPECT_EQ(paid.castka, money("12100.40"));
    EXPECT_EQ(paid.vs, 2012007);
    EXPECT_EQ(paid.ks, 308);
    EXPECT_EQ(paid.text1, "Platba faktury");
    EXPECT_EQ(paid.c_vypisu, 12);
    EXPECT_EQ(paid.d_vypisu, QDate(2012, 3, 15));
    EXPECT_EQ(rows[2].castka, money("-1300"));
    EXPECT_EQ(rows[2].vs, 880);
    EXPECT_EQ(rows[3].ps_ucet, "2000000-018/0100");
    EXPECT_EQ(rows[3].castka, money("-150"));
    EXPECT_EQ(rows[3].vs, 0);
    EXPECT_EQ(rows[4].ps_ucet, "") << "a counter account of zeros";
    EXPECT_EQ(rows[4].ss, 7);
}

TEST(Gpc, ReadsTheKbFormAndThePostingCodes)
{
    const std::vector<ReaderRow> rows = readers::gpc(StatementFile::read(samplePath("kb.gpc"), true), 1);
    ASSERT_EQ(rows.size(), 6u) << "the unknown record 076 is skipped";
    EXPECT_EQ(rows[0].c_vypisu, 0) << "an item before the first header";
    EXPECT_FALSE(rows[0].d_vypisu.isValid());
    EXPECT_EQ(rows[0].ps_ucet, "1234567-890/0100");
    EXPECT_EQ(rows[1].kl_predc, 19);
    EXPECT_EQ(rows[1].kl_nucet, 123456789);
    EXPECT_EQ(rows[1].pocatek, money("-123.45"));
    EXPECT_EQ(rows[2].castka, money("1234.56"));
    EXPECT_TRUE(rows[2].storno) << "a reversed debit";
    EXPECT_EQ(rows[2].c_vypisu, 3);
    EXPECT_EQ(rows[2].d_vypisu, QDate(2012, 3, 1));
    EXPECT_EQ(rows[3].castka, Decimal()) << "code 3";
    EXPECT_EQ(rows[5].castka, money("-2.50"));
    EXPECT_TRUE(rows[5].storno);
    EXPECT_EQ(rows[5].c_vypisu, 4);
    EXPECT_EQ(rows[5].d_vypisu, QDate(2012, 3, 2));

    const std::vector<ReaderRow> asCsob = readers::gpc(StatementFile::read(samplePath("kb.gpc"), true), 2);
    EXPECT_EQ(asCsob[1].kl_nucet, 2346000019) << "the plain form reads other digits";
}

TEST(Gpc, RefusesACutLastRecordAndAnOverlongNumber)
{
    const QByteArray whole = formats::readBytes(samplePath("csob.gpc"));
    QByteArray cut = whole.left(whole.lastIndexOf("075") + 80);
    EXPECT_EQ(refusalOf([&] { readers::gpc(StatementFile::fromBytes("csob.gpc", cut, true), 2); }),
              "Soubor csob.gpc nelze nahrát: končí uprostřed záznamu (řádek 5).");
    EXPECT_EQ(refusalOf([&] { readers::gpc(StatementFile::fromBytes("csob.gpc", whole.chopped(2), true), 2); }), "")
        << "a last line without its break, but whole";
}

TEST(Gpc, TakesAHeaderOfTheRecordsLengthOnly)
{
    const QByteArray whole = formats::readBytes(samplePath("csob.gpc"));
    const qsizetype end = whole.indexOf("\r\n");
    const QByteArray header = whole.left(end), items = whole.mid(end);
    ASSERT_EQ(header.size(), 128);
    const QByteArray shortName = QByteArray(header).remove(30, 1), longName = QByteArray(header).insert(30, 'x');
    const struct {
        const char* what;
        QByteArray header;
        int length; // 0: taken
    } cases[] = {
        {"the whole record", header, 0},
        {"without its blank filler", header.left(114), 0},
        {"padded with blanks", header + "      ", 0},
        {"the fields and part of the filler", header.left(120), 0},
        {"a letter short", shortName, 127},
        {"a letter short, filler dropped", shortName.trimmed(), 113},
        {"a letter long", longName, 129},
        {"a letter long, filler dropped", longName.trimmed(), 115},
        {"a letter long, padded", longName + "  ", 131},
    };
    for (const auto& [what, line, length] : cases) {
        SCOPED_TRACE(what);
        const auto read = [&] { return readers::gpc(StatementFile::fromBytes("csob.gpc", line + items, true), 2); };
        if (length != 0) {
            EXPECT_EQ(refusalOf([&] { read(); }), QString("Soubor csob.gpc nelze nahrát: hlavička výpisu má %1 znaků "
                                                          "místo 128 (řádek 1).")
                                                      .arg(length));
            continue;
        }
        const std::vector<ReaderRow> rows = read();
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].konec, money("21150.40"));
        EXPECT_EQ(rows[0].c_vypisu, 12);
        EXPECT_EQ(rows[4].d_vypisu, QDate(2012, 3, 15));
    }
}

TEST(Gpc, TakesAnItemOfTheRecordsLengthOnly)
{
    const QByteArray whole = formats::readBytes(samplePath("csob.gpc"));
    const qsizetype start = whole.indexOf("\r\n075") + 2, end = whole.indexOf("\r\n", start);
    const QByteArray before = whole.left(start), item = whole.mid(start, end - start), after = whole.mid(end);
    ASSERT_EQ(item.size(), 128);
    const QByteArray fields = item.left(117), shortSymbol = QByteArray(item).remove(70, 1),
                     longSymbol = QByteArray(item).insert(70, '0');
    const struct {
        const char* what;
        QByteArray item;
        int length; // 0: taken
    } cases[] = {
        {"the whole record", item, 0},
        {"without the currency and value date", fields, 0},
        {"padded with blanks", item + "    ", 0},
        {"a letter short", shortSymbol, 127},
        {"a letter short, its tail dropped", shortSymbol.left(116), 116},
        {"a letter long", longSymbol, 129},
        {"a letter long, padded", longSymbol + "  ", 131},
        {"a letter long, its tail dropped", longSymbol.left(118), 118},
        {"only the account fields", item.left(40), 40},
        {"an empty item", "075", 3},
    };
    for (const auto& [what, line, length] : cases) {
        SCOPED_TRACE(what);
        const auto read = [&] {
            return readers::gpc(StatementFile::fromBytes("csob.gpc", before + line + after, true), 2);
        };
        if (length != 0) {
            EXPECT_EQ(refusalOf([&] { read(); }), QString("Soubor csob.gpc nelze nahrát: položka výpisu má %1 znaků "
                                                          "místo 128 (řádek 2).")
                                                      .arg(length));
            continue;
        }
        const std::vector<ReaderRow> rows = read();
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[1].castka, money("12100.40"));
        EXPECT_EQ(rows[1].vs, 2012007);
        EXPECT_EQ(rows[1].ks, 308);
        EXPECT_EQ(rows[1].text1, "Platba faktury");
    }
}

TEST(Staging, StagesTheItemsOfBookedAccounts)
{
    BankSetting setting;
    setting.company.dobdb = Period(201203);
    setting.accounts = {
        Uctyb{.druuc = "01", .nazuc = "Hlavní", .ucetb2 = 1000000, .ucetb3 = 5, .kodb = 300, .uctuc = 22100},
        Uctyb{.druuc = "02", .nazuc = "Stejné", .ucetb2 = 1000000, .ucetb3 = 5, .kodb = 100, .uctuc = 22200},
        Uctyb{.druuc = "03",
              .nazuc = "Eura",
              .ucetb2 = 300000,
              .ucetb3 = 2,
              .uctuc = 22400,
              .cizmuc = true,
              .menauc = "EUR"}};
    setting.currencies = {Meny{.mena = "EUR", .mnozst = 1, .kurs = money("24.5")}};
    const auto item = [](qint64 base, QDate day, const QString& currency, int number = 0) {
        ReaderRow row;
        row.kl_nucet = base;
        row.d_vypisu = day;
        row.mena = currency;
        row.c_vypisu = number;
        row.castka = 1;
        row.text2 = "druhý text";
        return row;
    };
    const QDate fifth(2012, 3, 5), sixth(2012, 3, 6);
    std::vector<ReaderRow> rows{item(1000000005, fifth, "czk", 12), item(300000002, fifth, "EUR"),
                                item(300000002, fifth, "eur"),      item(300000002, sixth, ""),
                                item(1000000005, fifth, "USD"),     item(999, fifth, "")};
    std::vector<QString> asked;
    Staging staging;
    stage(staging, rows, setting, 40, [&](const QString& currency, QDate day, Decimal proposed) {
        asked.push_back(currency + day.toString(" dd ") + proposed.toString());
        return money("25");
    });
    EXPECT_THAT(asked, testing::ElementsAre("EUR 05 24,5", "EUR 06 24,5", "USD 05 1"));
    ASSERT_EQ(staging.items.size(), 5u) << "the unknown account stages nothing";
    const StagedItem& crowns = staging.items[0];
    EXPECT_EQ(crowns.banpl, "01") << "the first account of that number, whatever the bank code";
    EXPECT_FALSE(crowns.cizmpl);
    EXPECT_EQ(crowns.kurspl, Decimal(1));
    EXPECT_EQ(crowns.cvupl, 12) << "the file's number before the typed one";
    EXPECT_EQ(crowns.adrpl, "druhý text");
    EXPECT_EQ(crowns.anupl, 22100);
    EXPECT_EQ(crowns.obdpl, Period(201203));
    EXPECT_EQ(staging.items[1].cvupl, 40);
    EXPECT_EQ(staging.items[3].menapl, "EUR") << "the account's currency";
    EXPECT_EQ(staging.items[3].kurspl, money("25"));
    EXPECT_EQ(staging.items[4].menapl, "USD");
    EXPECT_EQ(staging.headers.size(), 3u);

    Staging untyped;
    stage(untyped, {item(1000000005, QDate(2012, 3, 15), "")}, setting, 0, {});
    EXPECT_EQ(untyped.items[0].cvupl, 3) << "the month of the statement";
}

TEST(Staging, StagesAStatementOfManyDaysInLinearTime)
{
    // A file of one item a day, as a line reader that dates each line itself may give: every item has a header of its
    // own account and day.
    BankSetting setting;
    setting.accounts = {Uctyb{.druuc = "01", .ucetb2 = 1000000, .ucetb3 = 5}};
    const int count = 100000;
    const QDate first(1800, 1, 1);
    std::vector<ReaderRow> rows(count);
    for (int i = 0; i < count; ++i) {
        rows[i].kl_nucet = 1000000005;
        rows[i].d_vypisu = first.addDays(i % 2 == 0 ? i : count - i);
    }
    // The processor time of this process, which the load of the machine does not lengthen as it does the wall clock.
    // Looking each item up among the headers of all the days before it would take minutes; sorting them takes a
    // second or two in a debug build, and a few with the sanitizers.
    const std::clock_t start = std::clock();
    Staging staging;
    stage(staging, rows, setting, 0, {});
    int found = 0;
    for (const StagedItem& item : staging.items)
        found += staging.headerOf(item) != nullptr && staging.headerOf(item)->datuc == item.datpl;
    EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 20.0)
        << "each item once looked through the headers of all the days before it";
    EXPECT_EQ(found, count);
    ASSERT_EQ(staging.headers.size(), size_t(count));
    EXPECT_TRUE(std::ranges::is_sorted(staging.headers, {}, &StatementHeader::datuc));
}

BankSetting mt940Setting()
{
    BankSetting setting;
    setting.company.dobdb = Period(201203);
    setting.accounts = {Uctyb{.druuc = "01", .ucetb2 = 1000000, .ucetb3 = 5, .uctuc = 22100, .struc = 4},
                        Uctyb{.druuc = "E1", .ucetb2 = 300000, .ucetb3 = 2, .uctuc = 22110, .cizmuc = true}};
    setting.currencies = {Meny{.mena = "EUR", .mnozst = 1, .kurs = money("25.1")}};
    return setting;
}

std::vector<Platbyd> readMt940(const QString& name, int format, QStringList* asked = nullptr)
{
    return readers::mt940(StatementFile::read(samplePath(name), false), format, mt940Setting(),
                          [&](const QString& currency, QDate day, Decimal proposed) {
                              if (asked)
                                  *asked << currency + u'|' + day.toString("dd.MM.yyyy") + u'|' + proposed.toString();
                              return money("24.5");
                          });
}

TEST(Mt940, MultiCashKeepsEveryItemAndItsInformation)
{
    const std::vector<Platbyd> items = readMt940("multicash.sta", 6);
    ASSERT_EQ(items.size(), 2u) << "no zero item and none of an account the firm does not book";
    EXPECT_EQ(items[0].caspl, money("1210.50"));
    EXPECT_EQ(items[0].datpl, QDate(2012, 3, 15));
    EXPECT_EQ(items[0].cvupl, 12);
    EXPECT_EQ(items[0].cispl, 2012007);
    EXPECT_EQ(items[0].spepl, 77);
    EXPECT_EQ(items[0].konpl, 308);
    EXPECT_EQ(items[0].uctpl, "1234567/0800");
    EXPECT_EQ(items[0].adrpl, "Platba faktury");
    EXPECT_EQ(items[0].banpl, "01");
    EXPECT_EQ(items[0].anupl, 22100);
    EXPECT_EQ(items[0].strpl, 4);
    EXPECT_FALSE(items[0].cizmpl);
    EXPECT_EQ(items[1].caspl, money("-1500")) << "a reversed credit; the line of text after it is dropped";
    EXPECT_EQ(items[1].adrpl, "Storno");
    EXPECT_EQ(items[1].cispl, 0);

    QStringList asked;
    const std::vector<Platbyd> euros = readMt940("multicash_eur.sta", 6, &asked);
    EXPECT_EQ(asked, QStringList{"EUR||25,1"}) << "once, at the opening balance, before any item";
    ASSERT_EQ(euros.size(), 2u) << "an item line right after another is an item of its own";
    EXPECT_EQ(euros[0].caspl, money("200"));
    EXPECT_EQ(euros[1].caspl, money("-50"));
    EXPECT_EQ(euros[1].cvupl, 7);
    EXPECT_TRUE(euros[1].cizmpl);
    EXPECT_EQ(euros[1].menapl, "EUR");
    EXPECT_EQ(euros[1].kurspl, money("24.5"));
}

TEST(Mt940, AsksTheRateWithTheDateOfTheLastItemReadEvenOfNoAmount)
{
    const QByteArray lines = ":25:0300/0300000002\r\n:60F:C120314EUR0,00\r\n:61:1203150315C0,00NMSC\r\n"
                             ":60F:C120316EUR0,00\r\n";
    QStringList asked;
    readers::mt940(StatementFile::fromBytes("m.sta", lines, false), 6, mt940Setting(),
                   [&](const QString&, QDate day, Decimal proposed) {
                       asked << day.toString("dd.MM.yyyy");
                       return proposed;
                   });
    EXPECT_EQ(asked, QStringList({"", "15.03.2012"}));
}

TEST(Mt940, AnItemDateWithASignIsNoDate)
{
    // The date of the item read last shows in the rate dialog of the statement after it.
    const std::pair<QByteArray, QString> cases[] = {
        {"120315", "15.03.2012"}, {"-10315", ""}, {"-00315", ""}, {"+10315", ""}, {"12-315", ""}};
    for (const auto& [date, shown] : cases) {
        const QByteArray lines = ":25:0300/0300000002\r\n:60F:C120314CZK0,00\r\n:61:" + date + "0315C0,00NMSC\r\n" +
                                 ":60F:C120316EUR0,00\r\n";
        QString asked;
        readers::mt940(StatementFile::fromBytes("m.sta", lines, false), 6, mt940Setting(),
                       [&](const QString&, QDate day, Decimal proposed) {
                           asked = day.toString("dd.MM.yyyy");
                           return proposed;
                       });
        EXPECT_EQ(asked, shown) << date.toStdString();
    }
}

TEST(Mt940, VolksbankJoinsTheInformationLines)
{
    const std::vector<Platbyd> items = readMt940("volksbank.sta", 14);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caspl, money("100"));
    EXPECT_EQ(items[0].uctpl, "");
    EXPECT_EQ(items[0].cvupl, 5);
    EXPECT_EQ(items[1].caspl, money("-40"));
    EXPECT_EQ(items[1].uctpl, "1230000456/0800");
    EXPECT_EQ(items[1].adrpl, "Bankovní poplatek");
    EXPECT_EQ(items[1].cispl, 123);
    EXPECT_EQ(items[1].spepl, 0) << "a colon before the digits";
    EXPECT_EQ(items[1].konpl, 308);
}

TEST(Mt940, OberbankReadsRecordsAndEveryDebit)
{
    const std::vector<Platbyd> items = readMt940("oberbank.sta", 16);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].caspl, money("-1234.56"));
    EXPECT_EQ(items[0].uctpl, "123-456789/0800");
    EXPECT_EQ(items[0].adrpl, "Oberbank text");
    EXPECT_EQ(items[0].cispl, 55);
    EXPECT_EQ(items[0].konpl, 308);
    EXPECT_EQ(items[0].cvupl, 3);
    EXPECT_EQ(items[1].caspl, money("-10")) << "a debit of another funds code";
    EXPECT_EQ(items[1].adrpl, "none");
    EXPECT_EQ(items[2].caspl, money("5"));
    EXPECT_EQ(items[2].adrpl, QString(20, u'x'));
}

TEST(Mt940, OberbankRefusesAnItemWhoseAmountHasNoComma)
{
    const QByteArray head = ":25:0300/1000000005\r\n:28C:00003/1\r\n:60F:C120314CZK0,00\r\n";
    // The second was read as 100 crowns by the comma of its text, the third dropped as of no amount.
    for (const QByteArray item : {"CK100NTRF", "CK100NTRFrent, March", "CKX100,00NTRF"})
        EXPECT_EQ(refusalOf([&] {
                      readers::mt940(StatementFile::fromBytes("o.sta", head + ":61:1203150315" + item + "\r\n", false),
                                     16, mt940Setting(), {});
                  }),
                  "Soubor o.sta nelze nahrát: částka položky se nedá přečíst (řádek 4).")
            << item.toStdString();
}

TEST(Mt940, RefusesAFileCutInsideAnItem)
{
    const QByteArray whole = formats::readBytes(samplePath("multicash.sta"));
    const QByteArray cut = whole.left(whole.indexOf("?21VS:2012007") + 8);
    EXPECT_EQ(refusalOf([&] { readers::mt940(StatementFile::fromBytes("m.sta", cut, false), 6, mt940Setting(), {}); }),
              "Soubor m.sta nelze nahrát: končí uprostřed záznamu (řádek 7).");

    // The "-" that closes a statement is no part of an item, whether a break follows it or not.
    for (const int format : {6, 14, 16})
        EXPECT_EQ(refusalOf([&] {
                      readers::mt940(StatementFile::fromBytes("m.sta", whole + "-", false), format, mt940Setting(), {});
                  }),
                  "")
            << format;
}

TEST(Mt940, TakesATagAloneAndRefusesAConstantSymbolPastFourDigits)
{
    const auto read = [](const QByteArray& constant) {
        const QByteArray lines = ":25:0300/1000000005\r\n:60F\r\n:61:1203150315C200,00NMSC\r\n:86:?20123/0800\r\n"
                                 "?21VS:7?23KS:" +
                                 constant + "\r\n";
        return readers::mt940(StatementFile::fromBytes("m.sta", lines, false), 6, mt940Setting(), {});
    };
    const std::vector<Platbyd> items = read("0000000308");
    ASSERT_EQ(items.size(), 1u) << "a balance tag without its fields is passed over";
    EXPECT_EQ(items[0].konpl, 308);
    EXPECT_EQ(refusalOf([&] { read("12345"); }),
              "Soubor m.sta nelze nahrát: číslo se nevejde do pole konstantní symbol (řádek 5).");
}

TEST(Mt940, ReadsALineUpToItsLimitOnly)
{
    const auto read = [](int filler) {
        const QByteArray lines = ":25:0300/1000000005\r\n:61:1203150315C200,00NMSC\r\n:86:?20123/0800?30" +
                                 QByteArray(filler, 'x') + "?00Text\r\n";
        return readers::mt940(StatementFile::fromBytes("m.sta", lines, false), 6, mt940Setting(), {});
    };
    EXPECT_EQ(read(229).at(0).adrpl, "Text") << "the subfield ends at the 254th character";
    EXPECT_EQ(read(234).at(0).adrpl, "") << "past the limit";
    EXPECT_EQ(read(234).at(0).uctpl, "123/0800");
}

TEST(Mt940, ReadsTheAmountPastAFundsCodeAndRefusesOneItCannotRead)
{
    // The item line, and the amount it gives or "" when the file is refused at its line.
    const std::pair<QByteArray, const char*> cases[] = {
        {"1203150315C200,00NMSC", "200"},
        {"1203150315CN200,00NMSC", "200"},
        {"1203150315DR40,50NTRF", "-40.5"},
        {"120315RCK1500,00NMSC", "-1500"},
        {"1203150315RDX7,00NMSC", "7"},
        {"120315C0,00NMSC", "none"},
        {"1203150315C,50NMSC", ""},
        {"1203150315CNNMSC", ""},
        {"1203150315D", ""},
        {"1203150315X200,00NMSC", ""},
        {"", ""},
    };
    for (const int format : {6, 14})
        for (const auto& [item, amount] : cases) {
            const QByteArray lines =
                ":25:0300/1000000005\r\n:61:1203150315C1,00NMSC\r\n:61:" + item + "\r\n:61:1203150315C2,00NMSC\r\n";
            std::vector<Platbyd> items;
            const QString refusal = refusalOf([&] {
                items = readers::mt940(StatementFile::fromBytes("m.sta", lines, false), format, mt940Setting(), {});
            });
            const std::string name = std::to_string(format) + " " + item.toStdString();
            if (*amount == 0) {
                EXPECT_EQ(refusal, "Soubor m.sta nelze nahrát: částka položky se nedá přečíst (řádek 3).") << name;
                continue;
            }
            EXPECT_EQ(refusal, "") << name;
            const bool dropped = std::string_view(amount) == "none";
            ASSERT_EQ(items.size(), dropped ? 2u : 3u) << name << ": the items around it are kept";
            if (!dropped) {
                EXPECT_EQ(items[1].caspl, money(amount)) << name;
            }
            EXPECT_EQ(items.back().caspl, money("2")) << name;
        }
}

TEST(CashOnDelivery, ParcelsAndTheirTotalTakenOut)
{
    const std::vector<ReaderRow> ppl = readers::cashOnDelivery(StatementFile::read(samplePath("ppl.txt"), false), 13);
    ASSERT_EQ(ppl.size(), 4u);
    EXPECT_TRUE(ppl[0].hlavicka);
    EXPECT_EQ(ppl[0].kl_nucet, 999999);
    EXPECT_EQ(ppl[0].kl_nazev, "IMPORT Z PPL");
    EXPECT_EQ(ppl[1].c_vypisu, 101) << "the day of the year";
    EXPECT_EQ(ppl[1].d_vypisu, QDate(2012, 4, 10));
    EXPECT_EQ(ppl[1].castka, money("1210"));
    EXPECT_EQ(ppl[1].vs, 2012101);
    EXPECT_EQ(ppl[1].ks, 8);
    EXPECT_EQ(ppl[1].text1, "Bal.:4001");
    EXPECT_EQ(ppl[3].castka, money("-1815.50"));
    EXPECT_EQ(ppl[3].vs, 9);
    EXPECT_EQ(ppl[3].text1, "Celkem 10.04.2012");

    const std::vector<ReaderRow> post = readers::cashOnDelivery(StatementFile::read(samplePath("posta.txt"), true), 15);
    ASSERT_EQ(post.size(), 4u) << "lines of other kinds give nothing";
    EXPECT_EQ(post[0].kl_predc, 1);
    EXPECT_EQ(post[0].c_vypisu, 75);
    EXPECT_EQ(post[1].castka, money("1234.50"));
    EXPECT_EQ(post[1].vs, 2012201);
    EXPECT_EQ(post[1].text1, "DR123456789CZ");
    EXPECT_EQ(post[3].castka, money("-1334.50"));
    EXPECT_EQ(post[3].text1, "Celkem 15.03.2012");

    // A PPL field counts only when the ";" after it is there.
    const std::vector<ReaderRow> short_ =
        readers::cashOnDelivery(StatementFile::fromBytes("p.txt",
                                                         "a;b;c;d;e;f;10.04.2012\r\n4001;12,00\r\n4002;20,00;CZK;77\r\n"
                                                         "4003;30,00;CZK;88;\r\n",
                                                         false),
                                13);
    ASSERT_EQ(short_.size(), 5u);
    EXPECT_EQ(short_[1].castka, Decimal()) << "no second \";\"";
    EXPECT_EQ(short_[2].castka, money("20"));
    EXPECT_EQ(short_[2].vs, 0) << "no fourth \";\"";
    EXPECT_EQ(short_[3].vs, 88);
    EXPECT_EQ(short_[4].castka, money("-50"));

    // Parcels written with more decimals than the haléř: the closing item offsets what the bank book keeps of them.
    const std::vector<ReaderRow> fine = readers::cashOnDelivery(
        StatementFile::fromBytes("p.txt", "a;b;c;d;e;f;10.04.2012\r\n4001;0,005;;1;\r\n4002;0,005;;2;\r\n", false), 13);
    ASSERT_EQ(fine.size(), 4u);
    EXPECT_EQ(fine[1].castka, money("0.01"));
    EXPECT_EQ(fine[2].castka, money("0.01"));
    EXPECT_EQ(fine[3].castka, money("-0.02"));

    // The closing text carries the header's date text as a text of the file: in its code page, with no control bytes.
    const std::vector<ReaderRow> odd = readers::cashOnDelivery(StatementFile::fromBytes("p.txt",
                                                                                        "a;b;c;d;e;f;10.04\x1b\xe8"
                                                                                        "012\r\n",
                                                                                        false),
                                                               13);
    EXPECT_EQ(odd.back().text1, "Celkem 10.04 č012");

    const auto refused = [](const QByteArray& bytes) {
        return refusalOf([&] { readers::cashOnDelivery(StatementFile::fromBytes("p.txt", bytes, false), 13); });
    };
    EXPECT_EQ(refused("a;b;c;d;e;f;10.04.2012\r\n4001;12"),
              "Soubor p.txt nelze nahrát: končí uprostřed záznamu (řádek 2).");
    EXPECT_EQ(refused("a;b;c;d;e;f;10.04.2012\r\n4001;1234567890123;CZK;1;"),
              "Soubor p.txt nelze nahrát: číslo se nevejde do pole částka (řádek 2).");
}

TEST(FixedWidth, BestReadsUpToTheTrailer)
{
    const std::vector<ReaderRow> rows = readers::best(StatementFile::read(samplePath("best.kmo"), true));
    ASSERT_EQ(rows.size(), 4u) << "the statement after the trailer is not read";
    EXPECT_TRUE(rows[0].hlavicka);
    EXPECT_EQ(rows[0].kl_predc, 19);
    EXPECT_EQ(rows[0].kl_nucet, 123456789);
    EXPECT_EQ(rows[0].pocatek, money("-123.45"));
    EXPECT_EQ(rows[0].konec, money("1000"));
    EXPECT_EQ(rows[0].kl_nazev, "Truhlářství");
    EXPECT_EQ(rows[1].c_vypisu, 4);
    EXPECT_EQ(rows[1].d_vypisu, QDate(2012, 3, 15));
    EXPECT_EQ(rows[1].castka, money("1210.40"));
    EXPECT_EQ(rows[1].ps_ucet, "2000000-018/0100");
    EXPECT_EQ(rows[1].vs, 2012007);
    EXPECT_EQ(rows[1].ks, 308);
    EXPECT_EQ(rows[1].ss, 5);
    EXPECT_EQ(rows[1].text1, "Úhrada faktury");
    EXPECT_EQ(rows[2].castka, money("-50"));
    EXPECT_TRUE(rows[2].storno);
    EXPECT_EQ(rows[2].mena, "");
    EXPECT_EQ(rows[2].text2, "Storno kreditu");
    EXPECT_EQ(rows[3].castka, Decimal()) << "code 4";
}

TEST(FixedWidth, InterbankaGivesEachLineItsOwnStatement)
{
    const std::vector<ReaderRow> rows = readers::interbanka(StatementFile::read(samplePath("interbanka.ace"), true));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kl_nucet, 1000000005);
    EXPECT_EQ(rows[0].c_vypisu, 234);
    EXPECT_EQ(rows[0].castka, money("-1234.5"));
    EXPECT_EQ(rows[0].d_vypisu, QDate(2012, 3, 15));
    EXPECT_EQ(rows[0].ps_ucet, "2000000-018/0100");
    EXPECT_EQ(rows[0].vs, 2012007);
    EXPECT_EQ(rows[0].ks, 308);
    EXPECT_EQ(rows[0].ss, 7);
    EXPECT_EQ(rows[1].ps_ucet, "19-123456-789/0800");
    EXPECT_EQ(rows[1].castka, money("99.99"));
    EXPECT_EQ(rows[1].mena, "EUR");

    Staging staging;
    BankSetting setting = mt940Setting();
    stage(staging, rows, setting, 0, [](const QString&, QDate, Decimal) { return money("25"); });
    ASSERT_EQ(staging.items.size(), 2u);
    EXPECT_EQ(staging.items[0].adrpl, "Druhý text") << "the second text when the first is empty";
    EXPECT_EQ(staging.items[1].cvupl, 3) << "no number: the month";
    EXPECT_EQ(staging.headers.size(), 2u);
}

TEST(FixedWidth, HomeBankingTakesItemsOfTheFirmsAccounts)
{
    const StatementFile file = StatementFile::read(samplePath("homebanking.dat"), true);
    const std::vector<Platbyd> items = readers::homeBanking(file, mt940Setting(), 0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caspl, money("1210.40"));
    EXPECT_EQ(items[0].datpl, QDate(2012, 3, 15));
    EXPECT_EQ(items[0].uctpl, "2000000-018/0800");
    EXPECT_EQ(items[0].cispl, 2012007);
    EXPECT_EQ(items[0].konpl, 308);
    EXPECT_EQ(items[0].spepl, 5);
    EXPECT_EQ(items[0].adrpl, "Druhý");
    EXPECT_EQ(items[0].cvupl, 12);
    EXPECT_EQ(items[0].banpl, "01");
    EXPECT_EQ(items[1].caspl, money("-150"));
    EXPECT_EQ(items[1].uctpl, "");
    EXPECT_EQ(items[1].adrpl, "Jen první");
    EXPECT_EQ(readers::homeBanking(file, mt940Setting(), 5)[1].cvupl, 5) << "the typed number wins";
}

TEST(FixedWidth, RsaDecidesSignsSymbolsAndRates)
{
    QStringList messages;
    const Staging staging =
        readers::rsa(StatementFile::read(samplePath("zivnobanka.rsa"), true), mt940Setting(), 0, messages);
    ASSERT_EQ(staging.items.size(), 4u);
    EXPECT_EQ(staging.headers.size(), 4u);
    const std::vector<Platbyd>& items = staging.items;
    EXPECT_EQ(items[0].caspl, money("1210.40"));
    EXPECT_EQ(items[0].cvupl, 3);
    EXPECT_EQ(items[0].uctpl, "2000000018/0100    ");
    EXPECT_EQ(items[0].konpl, 308);
    EXPECT_FALSE(items[0].cizmpl);
    EXPECT_EQ(items[1].caspl, money("100")) << "a reversed debit";
    EXPECT_EQ(items[1].cispl, 20120045) << "the digits of the reference";
    EXPECT_EQ(items[2].caspl, money("-10")) << "a reversed credit";
    EXPECT_EQ(items[2].cispl, 1234567890);
    EXPECT_TRUE(items[2].cizmpl);
    EXPECT_EQ(items[2].kurspl, money("25.1"));
    EXPECT_EQ(items[3].caspl, money("-5"));
    EXPECT_EQ(items[3].kurspl, Decimal(1));
    EXPECT_EQ(messages, QStringList{"Nenašel jsem měnu USD"});
}

// A number field at fixed positions that holds more than a number is a damaged or shifted record: read up to the stray
// byte, it would give part of the amount or another invoice's symbol.
TEST(FixedWidth, RefusesANumberFieldThatHoldsMoreThanItsNumber)
{
    struct Case {
        const char* sample;
        int line, position;
        std::function<void(const StatementFile&)> read;
        const char* refusal;
    };
    QStringList messages;
    const std::vector<Case> cases{
        {"csob.gpc", 2, 57, [](const StatementFile& f) { readers::gpc(f, 2); }, "částka se nedá přečíst (řádek 2)"},
        {"csob.gpc", 2, 70, [](const StatementFile& f) { readers::gpc(f, 2); },
         "variabilní symbol se nedá přečíst (řádek 2)"},
        {"best.kmo", 3, 60, [](const StatementFile& f) { readers::best(f); }, "částka se nedá přečíst (řádek 3)"},
        {"homebanking.dat", 1, 120, [](const StatementFile& f) { readers::homeBanking(f, mt940Setting(), 0); },
         "variabilní symbol se nedá přečíst (řádek 1)"},
        {"interbanka.ace", 1, 370, [](const StatementFile& f) { readers::interbanka(f); },
         "variabilní symbol se nedá přečíst (řádek 1)"},
        {"zivnobanka.rsa", 1, 245, [&](const StatementFile& f) { readers::rsa(f, mt940Setting(), 0, messages); },
         "variabilní symbol se nedá přečíst (řádek 1)"},
        {"raiffeisen.ace", 1, 80, [](const StatementFile& f) { readers::raiffeisen(f, {}); },
         "částka se nedá přečíst (řádek 1)"},
        {"posta.txt", 3, 50, [](const StatementFile& f) { readers::cashOnDelivery(f, 15); },
         "variabilní symbol se nedá přečíst (řádek 3)"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = formats::readBytes(samplePath(c.sample));
        EXPECT_EQ(refusalOf([&] { c.read(StatementFile::fromBytes(c.sample, bytes, true)); }), "") << c.sample;
        QList<QByteArray> lines = bytes.split('\n');
        QByteArray& line = lines[c.line - 1];
        ASSERT_TRUE(std::isdigit(uchar(line[c.position - 1]))) << c.sample;
        line[c.position - 1] = 'O';
        EXPECT_EQ(refusalOf([&] { c.read(StatementFile::fromBytes(c.sample, lines.join('\n'), true)); }),
                  QString("Soubor %1 nelze nahrát: %2.").arg(c.sample, c.refusal));
    }
}

// A symbol between separators may be followed by text, but a stray character among its digits would pay another
// invoice: "2012O07" is refused, not read as 2012.
TEST(Separated, RefusesASymbolWithAStrayCharacterAmongItsDigits)
{
    struct Case {
        const char* sample;
        QByteArray symbol, damaged;
        std::function<void(const StatementFile&)> read;
        bool fixedWidth;
    };
    QStringList messages;
    const std::vector<Case> cases{
        {"citibank.csv", ",2012007,", ",2012O07,", [](const StatementFile& f) { readers::citibank(f, mt940Setting()); },
         false},
        {"citidirect.dsk", ",2012007,", ",2012O07,", [](const StatementFile& f) { readers::citiDirect(f); }, false},
        {"csob.xml", ">2012007<", ">2012O07<", [](const StatementFile& f) { readers::csobXml(f); }, false},
        {"sporitelna.csv", "\"12\"", "\"1O2\"", [&](const StatementFile& f) { readers::savingsCsv(f, messages); },
         false},
        {"ppl.txt", ";2012101;", ";2012I01;", [](const StatementFile& f) { readers::cashOnDelivery(f, 13); }, false},
        {"multicash.sta", "VS:2012007?", "VS:2012O07?",
         [](const StatementFile& f) { readers::mt940(f, 6, mt940Setting(), {}); }, false},
        {"multicash.sta", "SS:77?", "SS:7O7?", [](const StatementFile& f) { readers::mt940(f, 6, mt940Setting(), {}); },
         false},
        {"volksbank.sta", "?22VS123?", "?22VS1O3?",
         [](const StatementFile& f) { readers::mt940(f, 14, mt940Setting(), {}); }, false},
        {"oberbank.sta", "SYMBOL:55~", "SYMBOL:5O5~",
         [](const StatementFile& f) { readers::mt940(f, 16, mt940Setting(), {}); }, false},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = formats::readBytes(samplePath(c.sample));
        ASSERT_TRUE(bytes.contains(c.symbol)) << c.sample;
        EXPECT_EQ(refusalOf([&] { c.read(StatementFile::fromBytes(c.sample, bytes, c.fixedWidth)); }), "") << c.sample;
        const QByteArray damaged = QByteArray(bytes).replace(c.symbol, c.damaged);
        EXPECT_THAT(refusalOf([&] { c.read(StatementFile::fromBytes(c.sample, damaged, c.fixedWidth)); }).toStdString(),
                    HasSubstr("symbol se nedá přečíst (řádek"))
            << c.sample;
    }
}

TEST(Separated, CitibankNumbersByTheDayOfTheYear)
{
    const Staging staging = readers::citibank(StatementFile::read(samplePath("citibank.csv"), false), mt940Setting());
    ASSERT_EQ(staging.headers.size(), 1u);
    EXPECT_EQ(staging.headers[0].szustuc, money("-1234.56"));
    EXPECT_EQ(staging.headers[0].nzustuc, money("2000"));
    ASSERT_EQ(staging.items.size(), 2u) << "none before the first header, none of an unknown account";
    const std::vector<Platbyd>& items = staging.items;
    EXPECT_EQ(items[0].cvupl, 32);
    EXPECT_EQ(items[0].caspl, money("99.9"));
    EXPECT_EQ(items[0].uctpl, "123456-789/2600");
    EXPECT_EQ(items[0].konpl, 308);
    EXPECT_EQ(items[0].cispl, 2012007);
    EXPECT_EQ(items[0].spepl, 5);
    EXPECT_EQ(items[0].adrpl, "\"Platba") << "a comma inside quotes separates";
    EXPECT_EQ(items[1].cvupl, 366);
    EXPECT_EQ(items[1].caspl, money("-10"));
    EXPECT_EQ(items[1].uctpl, "");
}

TEST(Separated, CitiDirectTakesTheClosingBalanceFromTheFooter)
{
    const std::vector<ReaderRow> rows = readers::citiDirect(StatementFile::read(samplePath("citidirect.dsk"), false));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].hlavicka);
    EXPECT_EQ(rows[0].kl_nucet, 1000000005);
    EXPECT_EQ(rows[0].kl_nazev, "Truhlářství, s.r.o.") << "a quoted comma stays in its field";
    EXPECT_EQ(rows[0].d_vypisu, QDate(2012, 3, 15));
    EXPECT_EQ(rows[0].c_vypisu, 12);
    EXPECT_EQ(rows[0].pocatek, money("-1000.50"));
    EXPECT_EQ(rows[0].konec, money("1230.50"));
    EXPECT_EQ(rows[1].ps_ucet, "19-1234567890/0800");
    EXPECT_EQ(rows[1].castka, money("250"));
    EXPECT_EQ(rows[1].vs, 2012007);
    EXPECT_EQ(rows[1].ks, 308);
    EXPECT_EQ(rows[1].ss, 5);
    EXPECT_EQ(rows[1].text1, "Platba");
    EXPECT_EQ(rows[1].text2, "Druhý text");
    EXPECT_EQ(rows[2].ps_ucet, "0/0000");
    EXPECT_EQ(rows[2].castka, money("-20")) << "a reversed credit";
    EXPECT_EQ(rows[3].konec, Decimal()) << "no footer after it";
    EXPECT_EQ(rows[4].mena, "EUR");
    EXPECT_EQ(rows[4].castka, money("-5"));

    Staging staging;
    int asked = 0;
    stage(staging, rows, mt940Setting(), 0, [&](const QString&, QDate, Decimal) { return ++asked, money("25"); });
    ASSERT_EQ(staging.items.size(), 3u);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(staging.items[2].cizmpl);
}

TEST(Separated, CitiDirectTakesAStatementDateWithASignAsNoDate)
{
    const std::pair<QByteArray, QDate> cases[] = {
        {"15.03.12", QDate(2012, 3, 15)}, {"15.03.-1", QDate()}, {"15.03.-0", QDate()}, {"15.03.+1", QDate()}};
    for (const auto& [date, read] : cases) {
        const QByteArray bytes = "01,1000000005,A," + date + ",1,0,,CZK\n03,x,7.00,-\n";
        const std::vector<ReaderRow> rows = readers::citiDirect(StatementFile::fromBytes("n.dsk", bytes, false));
        ASSERT_EQ(rows.size(), 1u) << date.toStdString();
        EXPECT_EQ(rows[0].d_vypisu, read) << date.toStdString();
    }
}

TEST(Separated, CitiDirectAndCsobXmlReadAStatementNumberOfFiveDigits)
{
    const QByteArray dsk = formats::readBytes(samplePath("citidirect.dsk"));
    const QByteArray xml = formats::readBytes(samplePath("csob.xml"));
    const std::function<int(const QByteArray&)> citiDirect = [](const QByteArray& bytes) {
        return readers::citiDirect(StatementFile::fromBytes("c.dsk", bytes, false)).front().c_vypisu;
    };
    const std::function<int(const QByteArray&)> csobXml = [](const QByteArray& bytes) {
        return readers::csobXml(StatementFile::fromBytes("c.xml", bytes, false)).front().c_vypisu;
    };
    const struct {
        std::function<int(const QByteArray&)> read;
        QByteArray bytes;
        int number;
        QString refusal;
    } cases[] = {
        {citiDirect, QByteArray(dsk).replace(",15.03.12,12,", ",15.03.12,00999,"), 999, {}},
        {citiDirect, QByteArray(dsk).replace(",15.03.12,12,", ",15.03.12,12345,"), 12345, {}},
        {citiDirect, QByteArray(dsk).replace(",15.03.12,12,", ",15.03.12,123456,"), 0,
         "Soubor c.dsk nelze nahrát: číslo se nevejde do pole číslo výpisu (řádek 1)."},
        {csobXml, QByteArray(xml).replace(">12<", ">999<"), 999, {}},
        {csobXml, QByteArray(xml).replace(">12<", ">12345<"), 12345, {}},
        {csobXml, QByteArray(xml).replace(">12<", ">123456<"), 0,
         "Soubor c.xml nelze nahrát: číslo se nevejde do pole číslo výpisu (řádek 3)."},
    };
    for (const auto& [read, bytes, number, refusal] : cases) {
        int got = 0;
        EXPECT_EQ(refusalOf([&] { got = read(bytes); }), refusal) << number;
        EXPECT_EQ(got, number);
    }
}

TEST(Separated, CitiDirectFindsTheFootersInLinearTime)
{
    // Headers without footers: each would look for its footer to the end of the file.
    const int count = 60000;
    const QByteArray bytes = QByteArray("01,1000000005,A,15.03.12,1,0,,CZK\n").repeated(count) + "03,x,7.00,-\n";
    // Processor time, which the load of the machine does not lengthen: a second or so in a debug build, a few with the
    // sanitizers.
    const std::clock_t start = std::clock();
    const std::vector<ReaderRow> rows = readers::citiDirect(StatementFile::fromBytes("n.dsk", bytes, false));
    EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 20.0) << "two megabytes of such headers once took minutes";
    ASSERT_EQ(rows.size(), size_t(count));
    EXPECT_EQ(rows.front().konec, money("-7")) << "the first footer after a header, however far";
    EXPECT_EQ(rows.back().konec, money("-7"));
}

TEST(Tails, RaiffeisenReadsTheSeparatedTail)
{
    const std::vector<Afm> partners{Afm{.fcis = 2, .fna1 = "Druhý"},
                                    Afm{.fcis = 1, .fna1 = "Odběratel a.s.", .fuct2 = "1234567-890/0100"}};
    const std::vector<ReaderRow> rows =
        readers::raiffeisen(StatementFile::read(samplePath("raiffeisen.ace"), true), partners);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].kl_predc, 19);
    EXPECT_EQ(rows[0].kl_nucet, 1234567890);
    EXPECT_EQ(rows[0].kl_banka, 5500);
    EXPECT_EQ(rows[0].c_vypisu, 234);
    EXPECT_EQ(rows[0].d_vypisu, QDate(2012, 3, 15));
    EXPECT_EQ(rows[0].castka, money("1234.56"));
    EXPECT_EQ(rows[0].ps_ucet, "1234567-890/0100") << "KOMB is 0100";
    EXPECT_EQ(rows[0].text1, "Odběratel a.s.") << "the partner of that account";
    EXPECT_EQ(rows[0].vs, 2012007);
    EXPECT_EQ(rows[0].ks, 308);
    EXPECT_EQ(rows[1].castka, money("-100"));
    EXPECT_EQ(rows[1].ps_ucet, "19-1234567-890/0800");
    EXPECT_EQ(rows[1].text1, "Dodavatel Škoda") << "the name field in code page 852";
    EXPECT_EQ(rows[1].vs, 880);
    EXPECT_EQ(rows[2].castka, money("50")) << "a reversed debit";
    EXPECT_EQ(rows[2].ps_ucet, "DE89370400440532013000");
    EXPECT_EQ(rows[2].text1, "převod v EUR kurz 25,10");
    EXPECT_EQ(rows[2].vs, 0);

    // A bank's abbreviation is known whatever blanks pad it; an unknown one stays as it stands.
    for (const auto& [bank, account] : {std::pair{"KOMB  ", "1234567-890/0100"}, {"XYZB", "1234567-890/XYZB"}}) {
        QByteArray padded = formats::readBytes(samplePath("raiffeisen.ace"));
        padded.replace("\x04KOMB\x04", "\x04" + QByteArray(bank) + "\x04");
        EXPECT_EQ(readers::raiffeisen(StatementFile::fromBytes("r.ace", padded, true), {}).at(0).ps_ucet, account);
    }

    // Names in code page 852 whose bytes happen to form UTF-8, where they read as Cyrillic or Han, were refused.
    for (const QString name : {"Ďáblice", "ŠŤÁVA"}) {
        QByteArray bytes = formats::readBytes(samplePath("raiffeisen.ace"));
        bytes.replace("Dodavatel \xE6koda", formats::encode("Dodavatel " + name, formats::CodePage::Dos852));
        const auto dos = formats::CodePage::Dos852;
        EXPECT_EQ(readers::raiffeisen(StatementFile::fromBytes("r.ace", bytes, true, dos), {}).at(1).text1,
                  "Dodavatel " + name);
    }

    // A last line without its break: whole when it reaches the last field its item reads.
    const QByteArray whole = formats::readBytes(samplePath("raiffeisen.ace")).chopped(2);
    const auto read = [&](const QByteArray& bytes) {
        return refusalOf([&] { readers::raiffeisen(StatementFile::fromBytes("r.ace", bytes, true), partners); });
    };
    EXPECT_EQ(read(whole), "");
    EXPECT_EQ(read(whole.left(whole.lastIndexOf("DE89"))),
              "Soubor r.ace nelze nahrát: končí uprostřed záznamu (řádek 3).");
    const QByteArray credit = whole.left(whole.indexOf('\n') - 1);
    EXPECT_EQ(read(credit.left(credit.indexOf("2012007") + 7)),
              "Soubor r.ace nelze nahrát: končí uprostřed záznamu (řádek 1).");
}

TEST(Tails, SavingsCsvTakesQuotedFieldsOnly)
{
    QStringList messages;
    const std::vector<ReaderRow> rows =
        readers::savingsCsv(StatementFile::read(samplePath("sporitelna.csv"), false), messages);
    EXPECT_EQ(messages, QStringList{"Počáteční stav: 1234,50 Kč\nKonečný stav: 1084,50 Kč\n"});
    ASSERT_EQ(rows.size(), 3u) << "no refused direct debit, no blank line";
    EXPECT_TRUE(rows[0].hlavicka);
    EXPECT_EQ(rows[0].kl_predc, 19);
    EXPECT_EQ(rows[0].kl_nucet, 1234567890);
    EXPECT_EQ(rows[0].kl_banka, 800);
    EXPECT_EQ(rows[0].kl_nazev, "Truhlářství");
    EXPECT_EQ(rows[0].pocatek, money("1234.50"));
    EXPECT_EQ(rows[1].d_vypisu, QDate(2012, 3, 15));
    EXPECT_EQ(rows[1].c_vypisu, 3);
    EXPECT_EQ(rows[1].ps_ucet, "123-456789/0100");
    EXPECT_EQ(rows[1].ps_predc, 123);
    EXPECT_EQ(rows[1].ps_nucet, 456789);
    EXPECT_EQ(rows[1].ps_banka, 100);
    EXPECT_EQ(rows[1].castka, money("-150"));
    EXPECT_EQ(rows[1].text1, "Nájem");
    EXPECT_EQ(rows[1].text2, "Platba");
    EXPECT_EQ(rows[1].vs, 12);
    EXPECT_EQ(rows[1].ks, 308);
    EXPECT_EQ(rows[1].ss, 5);
    EXPECT_EQ(rows[2].ps_predc, 0);
    EXPECT_EQ(rows[2].ps_nucet, 2400123456);
    EXPECT_EQ(rows[2].castka, money("100"));
}

TEST(Tails, CsobXmlCutsItsElements)
{
    const std::vector<ReaderRow> rows = readers::csobXml(StatementFile::read(samplePath("csob.xml"), false));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].kl_nucet, 1000000005);
    EXPECT_EQ(rows[0].kl_banka, 300);
    EXPECT_EQ(rows[0].kl_nazev, "Truhlářství");
    EXPECT_EQ(rows[0].c_vypisu, 12);
    EXPECT_EQ(rows[0].d_vypisu, QDate(2012, 3, 15));
    EXPECT_EQ(rows[1].ps_ucet, "2000000018/0100");
    EXPECT_EQ(rows[1].castka, money("-150"));
    EXPECT_EQ(rows[1].ks, 308);
    EXPECT_EQ(rows[1].text1, "Banka");
    EXPECT_EQ(rows[1].text2, "Poplatek");
    EXPECT_EQ(rows[1].c_vypisu, 12);
    EXPECT_EQ(rows[2].ps_ucet, "") << "a bank code without an account";
    EXPECT_EQ(rows[2].castka, money("12100.40"));
    EXPECT_EQ(rows[2].vs, 2012007);
    EXPECT_EQ(rows[2].d_vypisu, QDate(2012, 3, 16));

    const QByteArray whole = formats::readBytes(samplePath("csob.xml"));
    const QByteArray beforeChrist = QByteArray(whole).replace("15.03.2012", "15.03.-2012");
    const std::vector<ReaderRow> undated = readers::csobXml(StatementFile::fromBytes("c.xml", beforeChrist, false));
    EXPECT_FALSE(undated[0].d_vypisu.isValid());
    EXPECT_FALSE(undated[1].d_vypisu.isValid());

    // A point was taken for the end of the number: the item was stored 40 haléř or a thousandfold short. A point
    // alone is the decimal sign, as the sample writes it; after it a second separator cannot be read.
    for (const auto& [amount, read] : std::vector<std::pair<QByteArray, QString>>{
             {" 1 250,00 ", "1250"},
             {"+5,5", "5.5"},
             {"-0,01", "-0.01"},
             {"-7.25", "-7.25"},
             {"1.250,00", "Soubor c.xml nelze nahrát: částka se nedá přečíst (řádek 21)."},
             {"150,00-", "Soubor c.xml nelze nahrát: částka se nedá přečíst (řádek 21)."}}) {
        const QByteArray bytes = QByteArray(whole).replace("12100.40", amount);
        Decimal castka;
        const QString refused =
            refusalOf([&] { castka = readers::csobXml(StatementFile::fromBytes("c.xml", bytes, false))[2].castka; });
        if (read.startsWith("Soubor"))
            EXPECT_EQ(refused, read) << amount.toStdString();
        else
            EXPECT_EQ(std::pair(refused, castka), std::pair(QString(), money(read.toLatin1()))) << amount.toStdString();
    }

    const QByteArray cut = whole.left(whole.indexOf("<S61_CASTKA>12100"));
    EXPECT_THAT(refusalOf([&] { readers::csobXml(StatementFile::fromBytes("c.xml", cut, false)); }).toStdString(),
                testing::StartsWith("Soubor c.xml nelze nahrát: není úplný soubor XML (řádek "));

    // Items need no lines of their own, so they have a bound of their own.
    const StatementFile file = StatementFile::read(samplePath("csob.xml"), false);
    std::vector<qint64> heard;
    EXPECT_EQ(readers::csobXml(file, 2, Progress([&](qint64 item, qint64) { heard.push_back(item); })).size(), 3u);
    EXPECT_THAT(heard, testing::ElementsAre(1, 2)) << "each item as it is cut";
    EXPECT_THAT(refusalOf([&] { readers::csobXml(file, 1); }).toStdString(),
                testing::MatchesRegex("Soubor .*csob.xml nelze nahrát: má víc než 1 položek \\(řádek [0-9]+\\)\\."));
}

// A statement in ISO 8859-2 says so in its declaration; read in code page 1250 its Š, Ť and Ž came as ©, « and ®.
TEST(Tails, CsobXmlIsReadInTheCodeItsDeclarationNames)
{
    const QByteArray whole = formats::readBytes(samplePath("csob.xml"));
    const QByteArray name = "\xA9\xBB"
                            "astn\xFD \xAE\xEF\xE1r";
    for (const QByteArray& declared : {QByteArray("ISO-8859-2"), QByteArray("iso8859-2"), QByteArray("Latin2")}) {
        const QByteArray bytes =
            QByteArray(whole).replace("windows-1250", declared).replace(">Banka<", ">" + name + "<");
        const std::vector<ReaderRow> rows = readers::csobXml(StatementFile::fromBytes("c.xml", bytes, false));
        ASSERT_EQ(rows.size(), 3u) << declared.toStdString();
        EXPECT_EQ(rows[1].text1, "Šťastný Žďár") << declared.toStdString();
        EXPECT_EQ(rows[0].kl_nazev, "Truhlářství") << declared.toStdString();
    }
    // Names in code page 1250 whose bytes happen to form UTF-8 were taken for it, and came as "FA U12 ?", in a file
    // that says it is in code page 1250; a file that says it is in UTF-8 is read as such.
    const QString names[] = {"FA Č–12 ÉŠ", "Šťastný Žďár"};
    for (const auto& [declared, bytesOf] :
         {std::pair<QByteArray, QByteArray (*)(const QString&)>{
              "windows-1250", [](const QString& text) { return formats::encode(text); }},
          {"UTF-8", [](const QString& text) { return text.toUtf8(); }}}) {
        for (const QString& name : names) {
            const QByteArray bytes = bytesOf(formats::decode(QByteArray(whole).replace("windows-1250", declared))
                                                 .replace(">Banka<", ">" + name + "<"));
            const std::vector<ReaderRow> rows = readers::csobXml(StatementFile::fromBytes("c.xml", bytes, false));
            ASSERT_EQ(rows.size(), 3u);
            EXPECT_EQ(rows[1].text1, name) << declared.toStdString();
            EXPECT_EQ(rows[0].kl_nazev, "Truhlářství") << declared.toStdString();
        }
    }
    // A file in code page 1250 that says it is in UTF-8 is not: a name of it whose bytes happen to form UTF-8 came
    // as "KN?KA".
    const QByteArray mislabelled =
        QByteArray(whole).replace("windows-1250", "UTF-8").replace(">Banka<", ">KN\xCD\x8EKA<");
    const std::vector<ReaderRow> misread = readers::csobXml(StatementFile::fromBytes("c.xml", mislabelled, false));
    ASSERT_EQ(misread.size(), 3u);
    EXPECT_EQ(misread[1].text1, "KNÍŽKA");
    EXPECT_EQ(misread[0].kl_nazev, "Truhlářství");
    // Saved again in UTF-8 under its declaration of ISO 8859-2, a file was turned from that code first, and its
    // "Truhlářství" came as "TruhlĂĄĹ?stvĂ­"; a line of it in ISO 8859-2 still reads in that code.
    const QByteArray iso = QByteArray(whole).replace("windows-1250", "ISO-8859-2");
    const QByteArray resaved = formats::decode(iso).replace(">Banka<", ">Šťastný Žďár<").toUtf8();
    const std::vector<ReaderRow> rows = readers::csobXml(StatementFile::fromBytes("c.xml", resaved, false));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].kl_nazev, "Truhlářství");
    EXPECT_EQ(rows[1].text1, "Šťastný Žďár");
    // Its bytes valid UTF-8 too, "KNÍŽKA" in ISO 8859-2 makes no letter of it.
    const QByteArray mixed = QByteArray(resaved).replace(">Poplatek<", ">KN\xCD\xAEKA<");
    EXPECT_EQ(readers::csobXml(StatementFile::fromBytes("c.xml", mixed, false))[1].text2, "KNÍŽKA");
}

// An item opened inside another ran, as the other, to the first closing tag after it: the payment came twice.
TEST(Tails, CsobXmlRefusesAnItemInsideAnother)
{
    const QByteArray head = "<A><FINSTA03><S25_CISLO_UCTU>1000000005/0300</S25_CISLO_UCTU></FINSTA03>\n";
    const QByteArray twice = head + "<FINSTA05>\n<FINSTA05><S61_CASTKA>1,50</S61_CASTKA></FINSTA05>\n</FINSTA05></A>";
    EXPECT_EQ(refusalOf([&] { readers::csobXml(StatementFile::fromBytes("n.xml", twice, false)); }),
              "Soubor n.xml nelze nahrát: položka výpisu začíná uvnitř jiné (řádek 3).");
    // Deep in one another, they are refused at the second as soon.
    const int count = 50000;
    const QByteArray deep = head + QByteArray("<FINSTA05>").repeated(count) + "<S61_CASTKA>1,50</S61_CASTKA>" +
                            QByteArray("</FINSTA05>").repeated(count) + "</A>";
    EXPECT_EQ(refusalOf([&] { readers::csobXml(StatementFile::fromBytes("n.xml", deep, false)); }),
              "Soubor n.xml nelze nahrát: položka výpisu začíná uvnitř jiné (řádek 2).");
    const QByteArray siblings =
        head + QByteArray("<FINSTA05><S61_CASTKA>1,50</S61_CASTKA></FINSTA05>\n").repeated(3) + "</A>";
    EXPECT_EQ(readers::csobXml(StatementFile::fromBytes("n.xml", siblings, false)).size(), 4u);
}

// The tags are found as text: a comment or a CDATA section that held an item, or an amount before the item's own,
// brought a payment that the statement does not have.
TEST(Tails, CsobXmlRefusesTagsThatStandInNoMarkup)
{
    const QByteArray whole = formats::readBytes(samplePath("csob.xml"));
    for (const auto& [hidden, tag] :
         {std::pair<QByteArray, QString>{"<!-- <FINSTA05><S61_CASTKA>500,00</S61_CASTKA></FINSTA05> -->", "FINSTA05"},
          {"<![CDATA[<S61_CASTKA>-9999,00</S61_CASTKA>]]>", "S61_CASTKA"},
          {"<?note </S61_POST_NAR>?>", "S61_POST_NAR"}}) {
        const QByteArray bytes = QByteArray(whole).replace("<DPROCD>16.03.2012</DPROCD>\r\n",
                                                           "<DPROCD>16.03.2012</DPROCD>\r\n" + hidden + "\r\n");
        EXPECT_EQ(refusalOf([&] { readers::csobXml(StatementFile::fromBytes("c.xml", bytes, false)); }),
                  "Soubor c.xml nelze nahrát: značka " + tag +
                      " stojí v komentáři, v bloku CDATA nebo v deklaraci (řádek 23).");
    }
    const QByteArray remarked = QByteArray(whole).replace("<FINSTA>\r\n", "<FINSTA>\r\n<!-- výpis 12 -->\r\n");
    EXPECT_EQ(readers::csobXml(StatementFile::fromBytes("c.xml", remarked, false)).size(), 3u);
}

TEST(Separated, ReadsALineOfAGreatManySeparatorsWithoutSplittingItWhole)
{
    // Split whole for every field it read, a line of sixty megabytes took a gigabyte and a half.
    const QByteArray many(32 << 20, ';');
    const StatementFile ppl = StatementFile::fromBytes("p.txt", "a;b;c;d;e;f;10.04.2012\r\n4001;5,00;" + many, false);
    const StatementFile csv = StatementFile::fromBytes(
        "s.csv", "\"Datum splatnosti\"\r\n\"20120315\"\"\"\"\"\"-1,00\"" + QByteArray(32 << 20, '"') + "\r\n", true);
    QElapsedTimer timer;
    timer.start();
    const std::vector<ReaderRow> parcels = readers::cashOnDelivery(ppl, 13);
    QStringList messages;
    const std::vector<ReaderRow> items = readers::savingsCsv(csv, messages);
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_EQ(parcels.size(), 3u);
    EXPECT_EQ(parcels[1].castka, money("5"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].castka, money("-1"));
}

TEST(Workbook, CutsTheSheetIntoStatementsByDate)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("kb.xls");
    formats::Workbook book;
    const QStringList heads{"Účet", "", "", "Datum", "", "", "Částka", "", "Směr", "Měna"};
    for (int column = 1; column <= heads.size(); ++column)
        book.set(1, column, Value(heads[column - 1]));
    const auto item = [&](int row, QDate day, const char* amount, const QString& direction, qint64 symbol) {
        book.set(row, 1, Value(Decimal(qint64(1000000005))));
        book.set(row, 4, Value(day));
        book.set(row, 7, Value(money(amount)));
        book.set(row, 9, Value(direction));
        book.set(row, 10, Value(QString("CZK")));
        book.set(row, 27, Value(QString("Text ") + QString::number(row)));
        book.set(row, 45, Value(Decimal(308)));
        book.set(row, 46, Value(Decimal(symbol)));
        book.set(row, 47, Value(Decimal(qint64(192000000018))));
        book.set(row, 48, Value(Decimal(100)));
    };
    item(2, QDate(2012, 3, 15), "1210.40", "příchozí", 2012007);
    item(3, QDate(2012, 3, 15), "100", "odchozí", 880);
    item(4, QDate(2012, 3, 16), "50.5", "příchozí", 0);
    book.save(path);

    // The sample is such a workbook, kept for outside readers to judge.
    EXPECT_EQ(readers::workbook(samplePath("kb.xls"), 5, money("1000")).size(), 5u);
    const std::vector<ReaderRow> rows = readers::workbook(path, 5, money("1000"));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].hlavicka);
    EXPECT_EQ(rows[0].c_vypisu, 5);
    EXPECT_EQ(rows[0].d_vypisu, QDate(2012, 3, 15));
    EXPECT_EQ(rows[0].pocatek, money("1000"));
    EXPECT_EQ(rows[0].konec, money("2110.40"));
    EXPECT_EQ(rows[1].kl_nucet, 1000000005);
    EXPECT_EQ(rows[1].castka, money("1210.40"));
    EXPECT_EQ(rows[1].vs, 2012007);
    EXPECT_EQ(rows[1].ks, 308);
    EXPECT_EQ(rows[1].ps_ucet, "19-2000000-018/0100");
    EXPECT_EQ(rows[1].text1, "Text 2");
    EXPECT_EQ(rows[2].castka, money("-100"));
    EXPECT_TRUE(rows[3].hlavicka);
    EXPECT_EQ(rows[3].c_vypisu, 6) << "a new date's header carries its own items' number";
    EXPECT_EQ(rows[3].pocatek, money("2110.40"));
    EXPECT_EQ(rows[4].c_vypisu, 6);
    EXPECT_EQ(rows[4].castka, money("50.5"));

    formats::writeBytes(folder.filePath("not.xls"), "074 not a workbook");
    EXPECT_EQ(refusalOf([&] { readers::workbook(folder.filePath("not.xls"), 1, {}); }),
              "Soubor " + folder.filePath("not.xls") + " nelze nahrát: není sešit Excelu verze 2 až 2003.");

    // A disk too full for the copy that is read: the user learns that, not that the file is no workbook.
    rlimit free{};
    getrlimit(RLIMIT_FSIZE, &free);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{256, free.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    const QString refusal = refusalOf([&] { readers::workbook(path, 5, money("1000")); });
    setrlimit(RLIMIT_FSIZE, &free);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(refusal.startsWith("Soubor " + path + " nelze nahrát: nelze přečíst: ")) << refusal.toStdString();
}

} // namespace
} // namespace obrix::bankimport
