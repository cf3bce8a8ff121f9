#include "books/commands.h"
#include "support/books/sample_year.h"
#include "support/ui/user.h"

#include <QRegularExpression>

namespace obrix::books {
namespace {

using testing::ElementsAre;

class Analyses : public test::FormTest {
public:
    Analyses() { test::postSampleYear(*this); }

    test::User& run(const QString& command) { return user.run(addCommands, command); }

    /// The printed lines that show an amount, without the heading, the column heads and the totals.
    QStringList printedLines()
    {
        QStringList lines;
        for (const QString& line : user.printed().replace(QChar::Nbsp, ' ').split('\n'))
            if (line.contains(QRegularExpression(",\\d\\d")) && !line.startsWith("Celkem") && !line.contains("Částka"))
                lines << line;
        return lines;
    }

    void postToLedger(int account, const Decimal& md, const Decimal& dal, const QString& text)
    {
        books.kniha.append({.ddruh = "OD",
                            .doklad = 7,
                            .obdobi = Period(201203),
                            .ucet = account,
                            .md = md,
                            .dal = dal,
                            .pozn = text});
    }
};

TEST_F(Analyses, AmountSearchPrintsEachRunOfAMatchWhole)
{
    struct Case {
        const char* amount;
        const char* tolerance;
        const char* side;
        QStringList lines;
    };
    const Case cases[] = {
        {"10400",
         "0",
         "Má dáti",
         {"FD-01-1 | 29.02.2012 | 2012/02 | 51800 | 102 | AB002 | Faktura | 10 400,00",
          "FD-01-1 | 29.02.2012 | 2012/02 | 34300 | Faktura | 2 080,00",
          "FD-01-1 | 29.02.2012 | 2012/02 | 32100 | Faktura | 12 480,00"}},
        {"10400", "0", "Dal", {}},
        {"36000",
         "0",
         "Dal",
         {"BP-KB-2001 | 29.02.2012 | 2012/02 | 22100 | Úhrada | 36 000,00",
          "BP-KB-2001 | 29.02.2012 | 2012/02 | 31100 | Úhrada | 36 000,00"}},
        {"2500",
         "0",
         "Vše",
         {"OD-OD-1 | 2012/03 | 55100 | 101 | Odpisy | 2 500,00", "OD-OD-1 | 2012/03 | 08200 | Odpisy | 2 500,00"}},
        {"1000",
         "1",
         "Vše",
         {"OD-OD-7 | 2012/03 | 54800 | Drobné | 999,00", "OD-OD-7 | 2012/03 | 54800 | Drobné | 3,00",
          "OD-OD-7 | 2012/03 | 54800 | Větší | 1 001,00"}},
    };
    postToLedger(54800, Decimal::fromScaled(99899, 2), {}, "Menší");
    postToLedger(54800, Decimal(999), {}, "Drobné");
    postToLedger(54800, Decimal(3), {}, "Drobné");
    postToLedger(54800, {}, Decimal::fromScaled(100101, 2), "Jiné");
    postToLedger(54800, Decimal(1001), {}, "Větší");
    for (const Case& c : cases) {
        run("t1pohyb").fill("Zadejte hledanou částku:", c.amount).fill("+ / - toleranci:", c.tolerance).click(c.side);
        user.click("tisk");
        EXPECT_EQ(printedLines(), c.lines) << c.amount << ' ' << c.side;
        user.finish();
    }
}

TEST_F(Analyses, AmountSearchKeepsToItsPeriods)
{
    run("t1pohyb").fill("Období:", "201200").enter("201201").fill("Zadejte hledanou částku:", "36000");
    EXPECT_EQ(user.title(), "Hledání částky v hlavní knize - hosp.rok 2012/01 - 2012/12");
    user.click("tisk");
    EXPECT_THAT(printedLines(),
                ElementsAre("FO-01-1 | 31.01.2012 | 2012/01 | 31100 | Faktura | 36 000,00",
                            "FO-01-1 | 31.01.2012 | 2012/01 | 60200 | 101 | AB001 | Faktura | 30 000,00",
                            "FO-01-1 | 31.01.2012 | 2012/01 | 34300 | Faktura | 6 000,00"));
    user.finish();
    const qsizetype printed = user.paper.layouts.size();
    run("t1pohyb").fill("Zadejte hledanou částku:", "999").fill("+ / - toleranci:", "0").click("konec");
    user.finish();
    EXPECT_EQ(user.paper.layouts.size(), printed);
}

TEST_F(Analyses, AgreementPairsEachAmountWithTheFirstLaterOpposite)
{
    run("t2pohyb").fill("Synt.účet:", "311").click("tisk");
    EXPECT_THAT(printedLines(), ElementsAre("1 | FO-01-1 | 2012/01 | 31100 | Faktura | 36 000,00 | 2",
                                            "2 | BP-KB-2001 | 2012/02 | 31100 | Úhrada | 36 000,00 | 1",
                                            "3 | FO-01-2 | 2012/03 | 31100 | Faktura | 14 880,00"));
    user.finish();

    postToLedger(31500, Decimal(100), {}, "a");
    postToLedger(31500, Decimal(100), {}, "b");
    postToLedger(31500, {}, Decimal(100), "c");
    postToLedger(31500, {}, Decimal::fromScaled(10001, 2), "d");
    postToLedger(31510, {}, Decimal(100), "e");
    postToLedger(31510, {}, {}, "f");
    postToLedger(31510, {}, {}, "g");
    run("t2pohyb").fill("Synt.účet:", "315").click("tisk");
    EXPECT_THAT(
        user.printed().replace(QChar::Nbsp, ' ').split('\n').filter("OD-OD-7"),
        ElementsAre("1 | OD-OD-7 | 2012/03 | 31500 | a | 100,00 | 3", "2 | OD-OD-7 | 2012/03 | 31500 | b | 100,00 | 5",
                    "3 | OD-OD-7 | 2012/03 | 31500 | c | 100,00 | 1", "4 | OD-OD-7 | 2012/03 | 31500 | d | 100,01",
                    "5 | OD-OD-7 | 2012/03 | 31510 | e | 100,00 | 2", "6 | OD-OD-7 | 2012/03 | 31510 | f | 7",
                    "7 | OD-OD-7 | 2012/03 | 31510 | g | 6"));
    user.finish();
    run("t2pohyb").fill("Synt.účet:", "315").click("Rozdíly").click("tisk");
    EXPECT_THAT(printedLines(), ElementsAre("4 | OD-OD-7 | 2012/03 | 31500 | d | 100,01"));
    user.finish();
}

} // namespace
} // namespace obrix::books
