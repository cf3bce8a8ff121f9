#include "framework/data/books.h"
#include "novyr/rules/run.h"
#include "support/books/company.h"

#include <gmock/gmock.h>

namespace obrix::novyr {
namespace {

using testing::ElementsAre;

/// Desk P1 and account KB of the old year, each holding January's documents in its balance: the desk ended the year
/// with 9 500 and the account with 48 000. The company folder CIS, as the new year's, has its own January receipt of
/// 300 on a desk of no opening balance, and its own item of 700 on an account that opened the year with 40 000.
class Balances : public testing::Test, public test::Company {
protected:
    Balances()
    {
        Books old(zq, oldFolder);
        old.dod.edit([](Dod& dod) {
            dod.dobdu1 = Period(201101);
            dod.dobdu2 = Period(201112);
        });
        old.pokl.edit(*old.pokl.find(Pokl::Drupo == "P1"), [](Pokl& desk) { desk.zustpo = desk.zustmpo = 10000; });
        old.pokladna.append(document(201112, 88, 8000, 1500, 0));
        old.pokladna.append(document(201201, 1, 9500, 600, 0));
        old.pokladna.append(document(201201, 2, 10100, 0, 100));
        old.uctyb.append({.druuc = "KB", .zustuc = Decimal(50000), .zustmuc = Decimal(50000)});
        old.platby.append({.obdpl = Period(201112), .banpl = "KB", .cvupl = 12001, .caspl = Decimal(900)});
        old.platby.append({.obdpl = Period(201201), .banpl = "KB", .cvupl = 1001, .caspl = Decimal(2000)});

        books.pokl.edit(*books.pokl.find(Pokl::Drupo == "P1"), [](Pokl& desk) { desk.zustpo = desk.zustmpo = 300; });
        books.pokladna.append(document(201201, 3, 0, 300, 0));
        books.uctyb.append({.druuc = "KB",
                            .zustuc = Decimal(40700),
                            .zustmuc = Decimal(40700),
                            .poc_rok = Decimal(40000),
                            .poc_rokm = Decimal(40000)});
        books.platby.append({.obdpl = Period(201201), .banpl = "KB", .cvupl = 1002, .caspl = Decimal(700)});
    }

    static Pokladna document(int period, qint64 number, int before, int receipt, int expense)
    {
        return {.obdpo = Period(period),
                .cvupo = number,
                .oznpo = "P1",
                .caspoz = Decimal(before),
                .caspop = Decimal(receipt),
                .caspov = Decimal(expense),
                .zrupo = true,
                .caspozm = Decimal(before),
                .caspopm = Decimal(receipt),
                .caspovm = Decimal(expense)};
    }

    void run(bool codeLists, bool documents)
    {
        Options options = Options::of(turnOfYear(defaultNewYear));
        options.structures = options.invoices = false;
        options.codeLists = codeLists;
        options.cash = options.bank = documents;
        options.oldFolder = "ob2011w/cis";
        transfer(zq, options, checkedFolders(station, options), {.previousYear = "ob2011w/cis/"});
    }

    /// The desk's balance before each of its documents, then its own.
    QStringList desk()
    {
        Books fresh(zq);
        QStringList chain;
        for (const Pokladna& row : fresh.pokladna.where(Pokladna::Oznpo == "P1").rows())
            chain << QString::number(row.cvupo) + ":" + row.caspoz.toString(0) + "/" + row.caspozm.toString(0);
        const Pokl p1 = *fresh.pokl.find(Pokl::Drupo == "P1");
        return chain << p1.zustpo.toString(0) + "/" + p1.zustmpo.toString(0);
    }

    QString account()
    {
        const Uctyb kb = *Books(zq).uctyb.find(Uctyb::Druuc == "KB");
        return kb.poc_rok.toString(0) + " " + kb.zustuc.toString(0) + "/" + kb.zustmuc.toString(0);
    }

    const QString oldFolder = addFolder("ob2011w/cis");
};

TEST_F(Balances, AreTheOpeningOnesAndTheNewFoldersDocumentsOfTheYear)
{
    run(true, true);
    EXPECT_THAT(desk(), ElementsAre("1:9500/9500", "2:10100/10100", "3:10000/10000", "10300/10300"));
    EXPECT_EQ(account(), "48000 50700/50700");
}

TEST_F(Balances, LeaveOutTheDocumentsThatStayBehind)
{
    run(true, false);
    EXPECT_THAT(desk(), ElementsAre("3:9500/9500", "9800/9800"));
    EXPECT_EQ(account(), "48000 48700/48700");
}

TEST_F(Balances, KeepTheNewFoldersOpeningWithoutTheCodeLists)
{
    run(false, true);
    EXPECT_THAT(desk(), ElementsAre("1:0/0", "2:600/600", "3:500/500", "800/800"));
    EXPECT_EQ(account(), "40000 42700/42700");
}

TEST_F(Balances, AreTheSameWhenRunTwice)
{
    run(true, true);
    const QStringList first = desk();
    const QString kb = account();
    run(true, true);
    EXPECT_EQ(desk(), first);
    EXPECT_EQ(account(), kb);
}

TEST_F(Balances, AreTheSameWhenRunTwiceOverTwoOldDocumentsOfOneId)
{
    // A damaged old year holds January's receipt and expense under one ID, and a chain that another program wrote.
    Books old(zq, oldFolder);
    old.pokladna.where(Pokladna::Obdpo == Period(201201)).edit([](Pokladna& row) {
        row.id = "P_TWICE_001";
        row.caspoz = row.caspozm = Decimal(7);
    });
    books.pokladna.all().remove();
    run(true, true);
    const QStringList first = desk();
    ASSERT_THAT(first, ElementsAre("1:7/7", "2:7/7", "10000/10000")) << "the chain comes as it was";
    run(true, true);
    EXPECT_EQ(desk(), first);
}

TEST_F(Balances, LeaveOutACarriedDocumentThatTheNewYearDeletedWhenRunTwice)
{
    // The new folder holds only what the first run carried; then it deletes receipt 1 of 600.
    books.pokladna.all().remove();
    run(true, true);
    EXPECT_THAT(desk(), ElementsAre("1:9500/9500", "2:10100/10100", "10000/10000"));
    books.pokladna.remove(*books.pokladna.find(Pokladna::Cvupo == 1));
    books.pokladna.pack();
    books.pokl.edit(*books.pokl.find(Pokl::Drupo == "P1"), [](Pokl& desk) { desk.zustpo = desk.zustmpo = 9400; });
    run(true, true);
    EXPECT_THAT(desk(), ElementsAre("2:9500/9500", "9400/9400"));
}

TEST_F(Balances, CountACorrectionOfACarriedDocumentWhenRunTwice)
{
    // The new year corrected the first carried receipt from 600 to 650, with or without an ID in the old year.
    for (const bool withIds : {false, true}) {
        SCOPED_TRACE(withIds ? "with IDs" : "without IDs");
        Books old(zq, oldFolder);
        if (withIds)
            old.pokladna.all().edit([](Pokladna& row) { row.id = "P_OLD_" + QString::number(row.cvupo); });
        books.pokladna.all().remove();
        // Each a first transfer: the carry of the one before is forgotten with its documents.
        books.prevedene.all().remove();
        run(true, true);
        books.pokladna.edit(*books.pokladna.find(Pokladna::Cvupo == 1),
                            [](Pokladna& row) { row.caspop = row.caspopm = Decimal(650); });
        books.pokl.edit(*books.pokl.find(Pokl::Drupo == "P1"), [](Pokl& desk) { desk.zustpo = desk.zustmpo = 10050; });
        run(true, true);
        EXPECT_THAT(desk(), ElementsAre("1:9500/9500", "2:10150/10150", "10050/10050"));
    }
}

TEST_F(Balances, CountADocumentOfTheNewFoldersOwnThatSharesItsNumberWithAnOldOne)
{
    // Both folders numbered the desk's January from one: the documents part by their IDs.
    Books old(zq, oldFolder);
    old.pokladna.edit(*old.pokladna.find(Pokladna::Cvupo == 1), [](Pokladna& row) { row.id = "P_OLD_00001"; });
    books.pokladna.edit(*books.pokladna.find(Pokladna::Cvupo == 3), [](Pokladna& row) {
        row.id = "P_NEW_00001";
        row.cvupo = 1;
    });
    run(true, true);
    EXPECT_THAT(desk(), ElementsAre("1:9500/9500", "2:10100/10100", "1:10000/10000", "10300/10300"));
}

TEST_F(Balances, CountADocumentOfTheNewFoldersOwnAtThePlaceOfAnOldOneWithoutAnId)
{
    // The old documents have no IDs; the new folder's own receipt took the number of the first, for another amount.
    books.pokladna.edit(*books.pokladna.find(Pokladna::Cvupo == 3), [](Pokladna& row) {
        row.id = "P_NEW_00001";
        row.cvupo = 1;
    });
    run(true, true);
    EXPECT_THAT(desk(), ElementsAre("1:9500/9500", "2:10100/10100", "1:10000/10000", "10300/10300"));
}

} // namespace
} // namespace obrix::novyr
