#include "framework/data/books.h"
#include "novyr/rules/run.h"
#include "support/books/company.h"

#include <gmock/gmock.h>

namespace obrix::novyr {
namespace {

using testing::ElementsAre;

/// Bank items of December and January in the old year's folder, the company folder CIS as the new year's.
class BankItems : public testing::Test, public test::Company {
protected:
    BankItems()
    {
        Books old(zq, oldFolder);
        old.platby.append({.id = "B_DECEMBER",
                           .obdpl = Period(201112),
                           .banpl = "KB",
                           .cvupl = 12001,
                           .caspl = Decimal(700),
                           .zrupl = true});
        old.platby.append({.id = "B_JANUARY1",
                           .obdpl = Period(201201),
                           .banpl = "KB",
                           .cvupl = 1001,
                           .caspl = Decimal(-500),
                           .zrupl = true});
        old.platby.append({.obdpl = Period(201201), .banpl = "KB", .cvupl = 1002, .caspl = Decimal(200)});
        // The new year's own item, paid there, entered before the transfer.
        books.platby.append({.id = "B_OWN_ITEM",
                             .obdpl = Period(201201),
                             .banpl = "KB",
                             .cvupl = 1003,
                             .caspl = Decimal(1000),
                             .zrupl = true});
        books.platby.append(
            {.id = "B_OLD_OWN1", .obdpl = Period(201111), .banpl = "KB", .cvupl = 11001, .caspl = Decimal(1)});
    }

    void run()
    {
        Options options = Options::of(turnOfYear(defaultNewYear));
        options.structures = options.codeLists = options.cash = options.invoices = false;
        options.oldFolder = "ob2011w/cis";
        transfer(zq, options, checkedFolders(station, options), {});
    }

    QStringList items()
    {
        QStringList shown;
        for (const Platby& item : Books(zq).platby.rows())
            shown << item.id.left(1) + "|" + QString::number(item.cvupl) + "|" + item.zbypl.toString() + "|" +
                         (item.zrupl ? "posted" : "open");
        return shown;
    }

    const QString oldFolder = addFolder("ob2011w/cis");
};

TEST_F(BankItems, StartTheNewYearUnposted)
{
    run();
    EXPECT_THAT(items(), ElementsAre("B|1001|-500,00|open", "B|1002|200,00|open", "B|1003|0,00|posted"));
    const auto rows = Books(zq).platby.rows();
    EXPECT_EQ(rows[0].id, "B_JANUARY1");
    EXPECT_EQ(rows[1].id.size(), 11);
}

TEST_F(BankItems, ComeBackFromTheInterimAccountOfAJanuaryClosingInTheOldYear)
{
    // The old year's closing of January moved the open item to the interim account with lines that stay behind.
    books.uctyb.append({.druuc = "KB", .uctuc = 22100});
    Books(zq, oldFolder).platby.edit(*Books(zq, oldFolder).platby.find(Platby::Cvupl == 1002), [](Platby& item) {
        item.stapl = true;
        item.anupl = 39500;
    });
    run();
    const Platby item = *Books(zq).platby.find(Platby::Cvupl == 1002);
    EXPECT_FALSE(item.stapl);
    EXPECT_EQ(item.anupl, 22100);
}

TEST_F(BankItems, ComeOverOnceWhenRunTwice)
{
    run();
    const auto first = Books(zq).platby.rows();
    run();
    const auto second = Books(zq).platby.rows();
    ASSERT_EQ(second.size(), 3u);
    for (std::size_t i = 0; i < second.size(); ++i)
        EXPECT_EQ(second[i].id, first[i].id);
}

TEST_F(BankItems, ComeOverOnceWhereTheNewFolderHoldsTheSameStatementLine)
{
    // The statement was loaded into both years: the new folder's item of that line stays, as it was posted there. An
    // item of the same line of another amount is another item, and both stay.
    Books old(zq, oldFolder);
    books.platby.edit(*books.platby.find(Platby::Cvupl == 1003), [](Platby& item) {
        item.datpl = QDate(2012, 1, 5);
        item.cispl = 2012007;
    });
    old.platby.append({.id = "B_TWIN_LINE",
                       .obdpl = Period(201201),
                       .banpl = "KB",
                       .cvupl = 1003,
                       .cispl = 2012007,
                       .caspl = Decimal(1000),
                       .datpl = QDate(2012, 1, 5)});
    books.platby.append({.id = "B_OWN_OTHER",
                         .obdpl = Period(201201),
                         .banpl = "KB",
                         .cvupl = 1004,
                         .caspl = Decimal(300),
                         .zrupl = true});
    old.platby.append(
        {.id = "B_OLD_OTHER", .obdpl = Period(201201), .banpl = "KB", .cvupl = 1004, .caspl = Decimal(30)});
    run();
    EXPECT_THAT(items(), ElementsAre("B|1001|-500,00|open", "B|1002|200,00|open", "B|1003|0,00|posted",
                                     "B|1004|30,00|open", "B|1004|0,00|posted"));
    EXPECT_EQ(Books(zq).platby.find(Platby::Cvupl == 1003)->id, "B_OWN_ITEM");
}

TEST_F(BankItems, ComeOverOnceWhenTheNewFolderRepairedItsItemBetweenRuns)
{
    // Each item is repaired in its date, symbol, text and counter account, leaving its line and amount: an item that
    // came over keeps its ID, and one of a statement loaded into both years keeps its line and amount.
    Books old(zq, oldFolder);
    old.platby.append({.id = "B_TWIN_LINE",
                       .obdpl = Period(201201),
                       .banpl = "KB",
                       .cvupl = 1003,
                       .cispl = 2012007,
                       .caspl = Decimal(1000),
                       .datpl = QDate(2012, 1, 5),
                       .uctpl = "19-2000/0100"});
    books.platby.edit(*books.platby.find(Platby::Cvupl == 1003), [](Platby& item) {
        item.datpl = QDate(2012, 1, 5);
        item.cispl = 2012007;
        item.uctpl = "19-2000/0100";
    });
    run();
    const auto repair = [&](int line) {
        books.platby.edit(*books.platby.find(Platby::Cvupl == line), [](Platby& item) {
            item.adrpl = "Opraveno";
            item.uctpl = "19-2001/0100";
            item.cispl = 2012008;
            item.datpl = QDate(2012, 1, 6);
        });
    };
    for (const int line : {1001, 1002, 1003})
        repair(line);
    run();
    EXPECT_THAT(items(), ElementsAre("B|1001|-500,00|open", "B|1002|200,00|open", "B|1003|0,00|posted"));
    EXPECT_EQ(Books(zq).platby.find(Platby::Cvupl == 1003)->id, "B_OWN_ITEM");
}

} // namespace
} // namespace obrix::novyr
