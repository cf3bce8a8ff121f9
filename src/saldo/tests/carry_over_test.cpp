#include "posting/rules/settlement.h"
#include "saldo/commands.h"
#include "saldo/rules/carry_over.h"
#include "support/books/documents.h"
#include "support/ui/user.h"

namespace obrix::saldo {

namespace {

using namespace test;
using testing::ElementsAre;

/// 2011 in a folder of its own, whose invoices were carried into 2012 and changed since on both sides.
struct CarryOver : FormTest {
    CarryOver()
    {
        useUsualSetting(books);
        const QString folder = addFolder("LONI");
        configure([](Dod& company) { company.dcknihas = "LONI"; });
        Books lastYear(zq, folder);
        lastYear.dod.edit([](Dod& year) {
            year.dobdu1 = Period(201101);
            year.dobdu2 = Period(201112);
        });
        lastYear.faktury.all().remove();
        books.faktury.all().remove();
        const auto old = [&](Faktury invoice) { return addInvoice(lastYear, invoice); };
        const Faktury x = old({.obdfa = Period(201111), .sbofa = 41, .casfa = 8000, .zbyfa = 6500, .ad1fa = "X"});
        old({.obdfa = Period(201112), .sbofa = 52, .casfa = 2000, .zbyfa = 0, .zrufa = true, .ad1fa = "Y"});
        lastYear.faktury.where(Faktury::Sbofa == 52).edit([](Faktury& row) { row.zbyfa = 0; });
        // Listed in an offset of last year, which stays there.
        const Faktury z =
            old({.obdfa = Period(201112), .sbofa = 55, .casfa = 900, .ad1fa = "Z", .zapocet = 2, .z_castka = 300});
        old({.obdfa = Period(201112), .sbofa = 58, .casfa = 400, .ad1fa = "Q"});
        const Faktury u = old({.obdfa = Period(201112), .sbofa = 56, .casfa = 1500, .zrufa = true, .ad1fa = "U"});
        lastYear.faktury.where(Faktury::Sbofa == 56).edit([](Faktury& row) { row.zbyfa = 0; });
        const Faktury v = old({.obdfa = Period(201112),
                               .sbofa = 57,
                               .smefa = "D",
                               .casfa = 300,
                               .zrufa = true,
                               .ad1fa = "V",
                               .ddpriz = 1,
                               .ddobdfa = Period(201201)});
        lastYear.faktury.where(Faktury::Sbofa == 57).edit([](Faktury& row) { row.zbyfa = 0; });
        const Faktury w = old({.obdfa = Period(201201), .sbofa = 1, .casfa = 100, .ad1fa = "W"});
        zId = z.id;

        const auto carried = [&](Faktury invoice, const Decimal& atStart, const Decimal& open) {
            invoice.recno = 0;
            invoice.zbyfar = atStart;
            invoice.zbyfa = open;
            invoice.zrufa = open.isZero();
            return books.faktury.append(invoice);
        };
        carried(x, 8000, 5000);
        carried(lastYear.faktury.find(Faktury::Sbofa == 52).value(), 2000, 2000);
        const Faktury paid = carried(u, 1500, 0);
        Plafa january{.zobd = Period(201201), .zplatba = "U", .zcasfa = 1500};
        january.zidfa = paid.id;
        books.plafa.append(january);
        carried(lastYear.faktury.find(Faktury::Sbofa == 57).value(), 0, 0);
        carried(w, 100, 100);
    }

    QStringList order() const
    {
        QStringList names;
        for (const Faktury& invoice : books.faktury.rows())
            names << invoice.ad1fa;
        return names;
    }

    /// Last year's invoice L of 1,000, of which a December bank item paid 600 in January, and that item's January
    /// line here, as the year transfer brings it.
    Faktury paidInJanuaryLastYear()
    {
        Books lastYear(zq, station.path("LONI"));
        const Faktury l = addInvoice(lastYear, {.obdfa = Period(201111), .sbofa = 62, .casfa = 1000, .ad1fa = "L"});
        Plafa paid{
            .zobd = Period(201201), .zidpl = "B0000001201", .zplatba = "B", .zobdpl = Period(201112), .zcasfa = 600};
        posting::describe(paid, l);
        lastYear.plafa.append(paid);
        lastYear.faktury.edit(l, [](Faktury& now) { posting::lowerRemainder(now, Decimal(600), {}); });
        books.hlaknif.append({.obdobi = Period(201201),
                              .dal = Decimal(600),
                              .dtyp = "BP",
                              .ddruh = "B1",
                              .dobdobi = Period(201112),
                              .dintcis = 12001,
                              .did = "B0000001201",
                              .styp = "FO"});
        return l;
    }

    QString zId;
};

TEST_F(CarryOver, AddsRemovesAndCorrectsWhatThePreviousYearChanged)
{
    user.run(addCommands, "fminrok").shot("scope").click("Ano - pokračovat");
    const QString summary = user.value("Výsledek hledání rozdílů");
    EXPECT_TRUE(summary.contains("2011/12 OF-55" + QString(14, ' ') + "900,00 Z\n")) << qPrintable(summary);
    EXPECT_TRUE(summary.contains("Uhrazené faktury (budou vyřazeny z účetnictví nového roku):\n2011/12 OF-52" +
                                 QString(13, ' ') + "2000,00 Y\n"));
    EXPECT_TRUE(summary.contains("Změněné faktury (budou opraveny v účetnictví nového roku):\n2011/11 OF-41" +
                                 QString(13, ' ') + "5000,00 X\n2011/12 OF-56" + QString(16, ' ') + "0,00 U\n"));
    user.shot("summary").click("Ano - aktualizovat").ok("Faktury v novém účetnictví byly zaktualizovány.").finish();

    EXPECT_THAT(order(), ElementsAre("X", "U", "V", "Z", "Q", "W"));
    const Faktury x = books.faktury.find(Faktury::Ad1fa == "X").value();
    EXPECT_EQ(std::tuple(x.zbyfa, x.zbyfar, x.zrufa), std::tuple(Decimal(3500), Decimal(6500), false));
    const Faktury u = books.faktury.find(Faktury::Ad1fa == "U").value();
    EXPECT_EQ(std::tuple(u.zbyfa, u.zbyfar, u.zrufa), std::tuple(Decimal(-1500), Decimal(0), false));
    const Faktury z = books.faktury.find(Faktury::Ad1fa == "Z").value();
    EXPECT_EQ(std::tuple(z.id, z.zbyfa, z.zbyfar, z.zucfa), std::tuple(zId, Decimal(900), Decimal(900), true));
    EXPECT_EQ(std::tuple(z.zapocet, z.z_castka), std::tuple(0, Decimal())) << "no offset of this year lists it";

    user.run(addCommands, "fminrok").click("Ano - pokračovat");
    EXPECT_TRUE(user.value("Výsledek hledání rozdílů").contains("nenalezeny\n\nUhrazené"));
    user.click("Ano - aktualizovat").ok("Aktualizace faktur nebyla provedena.").finish();
}

TEST_F(CarryOver, ComparesOnlyTheInvoicesOfTheChosenSide)
{
    Books lastYear(zq, station.path("LONI"));
    addInvoice(lastYear, {.obdfa = Period(201112), .sbofa = 59, .smefa = "D", .casfa = 700, .ad1fa = "S"});
    const auto found = [&](CarryScope scope) {
        const saldo::CarryOver carried = compareCarriedInvoices(books, lastYear, scope);
        QStringList names;
        for (const Faktury& invoice : carried.added)
            names << "+" + invoice.ad1fa;
        for (const Faktury& invoice : carried.settled)
            names << "-" + invoice.ad1fa;
        for (const auto& [here, there] : carried.changed)
            names << "~" + here.ad1fa;
        return names;
    };
    EXPECT_THAT(found(CarryScope::Suppliers), ElementsAre("+S"));
    EXPECT_THAT(found(CarryScope::Customers), ElementsAre("+Z", "+Q", "-Y", "~X", "~U"));
    EXPECT_THAT(found(CarryScope::All), ElementsAre("+Z", "+Q", "+S", "-Y", "~X", "~U"));
}

TEST_F(CarryOver, FindsTheInvoicesOfRegistersWithoutIdsByTheirRows)
{
    // Registers of an older layout, whose invoices have no ID; the payment of U is logged by its type and number.
    Books lastYear(zq, station.path("LONI"));
    lastYear.faktury.all().edit([](Faktury& row) { row.id.clear(); });
    books.faktury.all().edit([](Faktury& row) { row.id.clear(); });
    books.plafa.all().edit([&](Plafa& row) {
        row.zidfa.clear();
        posting::describe(row, books.faktury.find(Faktury::Ad1fa == "U").value());
    });
    // A bank item posted by a rule has no invoice, and says nothing of the carried ones.
    books.plafa.append({.zobd = Period(201201), .zplatba = "B", .zsmefa = "U", .zdrufa = "UC"});

    user.run(addCommands, "fminrok").click("Ano - pokračovat").click("Ano - aktualizovat");
    user.ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
    EXPECT_THAT(order(), ElementsAre("X", "U", "V", "Z", "Q", "W"));
    const Faktury x = books.faktury.find(Faktury::Ad1fa == "X").value();
    EXPECT_EQ(std::tuple(x.zbyfa, x.zbyfar, x.zrufa), std::tuple(Decimal(3500), Decimal(6500), false));
    const Faktury u = books.faktury.find(Faktury::Ad1fa == "U").value();
    EXPECT_EQ(std::tuple(u.zbyfa, u.zbyfar, u.zrufa), std::tuple(Decimal(-1500), Decimal(0), false));
    const Faktury w = books.faktury.find(Faktury::Ad1fa == "W").value();
    EXPECT_EQ(std::tuple(w.zbyfa, w.zbyfar), std::tuple(Decimal(100), Decimal(100)));
}

TEST_F(CarryOver, TakesTheRateOfACurrencyRemainderThatLastYearRevalued)
{
    // Carried at 25.000; last year's year-end revaluation at 26.000 came after.
    Faktury euros{.obdfa = Period(201111), .sbofa = 70, .casfa = 25000, .ad1fa = "E"};
    euros.cizmfa = true;
    euros.menafa = "EUR";
    euros.casmfa = 1000;
    euros.kursfa = 25;
    Books lastYear(zq, station.path("LONI"));
    Faktury before = addInvoice(lastYear, euros);
    before.recno = 0;
    before.zbyfar = 25000;
    before.zbyfarm = 1000;
    books.faktury.append(before);
    lastYear.faktury.edit(lastYear.faktury.find(Faktury::Id == before.id).value(), [](Faktury& row) {
        row.zbyfa = 26000;
        row.zbykfa = 26;
    });

    user.run(addCommands, "fminrok").click("Ano - pokračovat").click("Ano - aktualizovat");
    user.ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
    const Faktury carried = books.faktury.find(Faktury::Ad1fa == "E").value();
    EXPECT_EQ(std::tuple(carried.zbyfa, carried.zbyfam, carried.zbykfa), std::tuple(26000_d, 1000_d, 26_d));
}

TEST_F(CarryOver, CountsLastYearsPairingsWithJanuaryPaymentsThatCameOverAsThisYears)
{
    // Last year's folder paid J in January with a bank item, which came over open and was paired again here. K's
    // January cash payment of 300 did not come over: K came over with what it had left.
    Books lastYear(zq, station.path("LONI"));
    const Faktury j = addInvoice(lastYear, {.obdfa = Period(201112), .sbofa = 60, .casfa = 1000, .ad1fa = "J"});
    const Faktury k = addInvoice(lastYear, {.obdfa = Period(201112), .sbofa = 61, .casfa = 800, .ad1fa = "K"});
    const auto pay = [&](Books& where, const Faktury& invoice, const QString& kind, const QString& id,
                         const Decimal& amount) {
        Plafa row{.zobd = Period(201201), .zidpl = id, .zplatba = kind, .zobdpl = Period(201201), .zcasfa = amount};
        posting::describe(row, invoice);
        where.plafa.append(row);
        where.faktury.edit(where.faktury.find(Faktury::Id == invoice.id).value(),
                           [&](Faktury& now) { posting::lowerRemainder(now, amount, {}); });
    };
    pay(lastYear, j, "B", "B0000000060", 1000);
    pay(lastYear, k, "P", "P0000000061", 300);
    for (const auto& [invoice, open] : {std::pair(j, Decimal(1000)), std::pair(k, Decimal(500))}) {
        Faktury carried = invoice;
        carried.recno = 0;
        carried.zbyfa = carried.zbyfar = open;
        books.faktury.append(carried);
    }
    books.platby.append({.id = "B0000000060", .obdpl = Period(201201), .banpl = "B1", .caspl = 1000});
    pay(books, j, "B", "B0000000060", 1000);

    user.run(addCommands, "fminrok").click("Ano - pokračovat");
    const QString summary = user.value("Výsledek hledání rozdílů");
    EXPECT_FALSE(summary.contains(" J\n") || summary.contains(" K\n")) << qPrintable(summary);
    user.click("Ano - aktualizovat").ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
    const auto now = [&](const Faktury& invoice) {
        const Faktury row = books.faktury.find(Faktury::Id == invoice.id).value();
        return std::tuple(row.zbyfa, row.zbyfar, row.zrufa);
    };
    EXPECT_EQ(now(j), std::tuple(Decimal(0), Decimal(1000), true));
    EXPECT_EQ(now(k), std::tuple(Decimal(500), Decimal(500), false));
}

TEST_F(CarryOver, CountsLastYearsJanuaryBankItemLoadedHereTooAsCameOver)
{
    // Last year's folder paid J in January with a bank item of a statement that was loaded here too, where the item
    // has an ID of its own and paid J again: as loaded, and repaired here since in all that the repair changes but
    // its line and amount.
    for (const bool repaired : {false, true}) {
        SCOPED_TRACE(repaired ? "repaired" : "as loaded");
        books.faktury.all().remove();
        books.platby.all().remove();
        books.plafa.all().remove();
        Books lastYear(zq, station.path("LONI"));
        lastYear.faktury.where(Faktury::Sbofa == 60).remove();
        lastYear.plafa.all().remove();
        lastYear.platby.all().remove();
        const Faktury j = addInvoice(lastYear, {.obdfa = Period(201112), .sbofa = 60, .casfa = 1000, .ad1fa = "J"});
        // The same payment, in the bank items of either year.
        const auto payment = [](const QString& id) {
            return Platby{.id = id,
                          .obdpl = Period(201201),
                          .banpl = "B1",
                          .cvupl = 3001,
                          .cispl = 2011060,
                          .caspl = 1000,
                          .datpl = QDate(2012, 1, 10),
                          .uctpl = "123-457/0300"};
        };
        lastYear.platby.append(payment("B0000000060"));
        const auto pay = [&](Books& where, const QString& id) {
            Plafa row{.zobd = Period(201201), .zidpl = id, .zplatba = "B", .zobdpl = Period(201201), .zcasfa = 1000};
            row.zoznpl = "B1";
            row.zcvupl = 3001;
            row.zcispl = 2011060;
            row.zdatpl = QDate(2012, 1, 10);
            row.zuctpl = "123-457/0300";
            row.zcaspl = 1000;
            posting::describe(row, j);
            where.plafa.append(row);
            where.faktury.edit(where.faktury.find(Faktury::Id == j.id).value(),
                               [&](Faktury& now) { posting::lowerRemainder(now, Decimal(1000), {}); });
        };
        pay(lastYear, "B0000000060");
        Faktury carried = j;
        carried.recno = 0;
        carried.zbyfa = carried.zbyfar = 1000;
        books.faktury.append(carried);
        books.platby.append(payment("B0000000099"));
        pay(books, "B0000000099");
        if (repaired)
            books.platby.where(Platby::Id == "B0000000099").edit([](Platby& item) {
                item.datpl = QDate(2012, 1, 11);
                item.cispl = 2011061;
                item.uctpl = "123-458/0300";
            });

        user.run(addCommands, "fminrok").click("Ano - pokračovat");
        EXPECT_FALSE(user.value("Výsledek hledání rozdílů").contains(" J\n"));
        user.click("Ano - aktualizovat").ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
        const Faktury row = books.faktury.find(Faktury::Id == j.id).value();
        EXPECT_EQ(std::tuple(row.zbyfa, row.zbyfar, row.zrufa), std::tuple(Decimal(0), Decimal(1000), true));
    }
}

TEST_F(CarryOver, KeepsLastYearsJanuaryBankPaymentWhereThisFolderHasAnotherItemOfItsLine)
{
    // Last year's folder paid J in January with an item that did not come over; this folder numbered another payment
    // of that account and month, of another amount, into the same line.
    Books lastYear(zq, station.path("LONI"));
    const Faktury j = addInvoice(lastYear, {.obdfa = Period(201112), .sbofa = 60, .casfa = 1000, .ad1fa = "J"});
    lastYear.platby.append(
        {.id = "B0000000060", .obdpl = Period(201201), .banpl = "B1", .cvupl = 3001, .cispl = 60, .caspl = 1000});
    Plafa paid{.zobd = Period(201201), .zidpl = "B0000000060", .zplatba = "B", .zobdpl = Period(201201)};
    paid.zoznpl = "B1";
    paid.zcvupl = 3001;
    paid.zcispl = 60;
    paid.zcaspl = paid.zcasfa = 1000;
    posting::describe(paid, j);
    lastYear.plafa.append(paid);
    lastYear.faktury.edit(j, [](Faktury& now) { posting::lowerRemainder(now, Decimal(1000), {}); });
    books.platby.append(
        {.id = "B0000000099", .obdpl = Period(201201), .banpl = "B1", .cvupl = 3001, .cispl = 77, .caspl = 700});

    user.run(addCommands, "fminrok").click("Ano - pokračovat");
    const QString summary = user.value("Výsledek hledání rozdílů");
    EXPECT_FALSE(summary.contains(" J\n")) << qPrintable(summary);
    user.click("Ano - aktualizovat").ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
    EXPECT_FALSE(books.faktury.find(Faktury::Id == j.id));
}

TEST_F(CarryOver, TakesLastYearsPaymentsPairedInJanuaryAsSettledHereByTheirLines)
{
    // A December bank item paid 600 of L in January; the year transfer brought L as it was at the year's end and the
    // item's January line, which settles those 600 here.
    const Faktury l = paidInJanuaryLastYear();
    Faktury carried = l;
    carried.recno = 0;
    carried.zbyfar = 1000;
    carried.zbyfa = 400;
    books.faktury.append(carried);

    user.run(addCommands, "fminrok").click("Ano - pokračovat");
    EXPECT_FALSE(user.value("Výsledek hledání rozdílů").contains(" L\n"));
    user.click("Ano - aktualizovat").ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
    const Faktury row = books.faktury.find(Faktury::Id == l.id).value();
    EXPECT_EQ(std::tuple(row.zbyfa, row.zbyfar, row.zrufa), std::tuple(Decimal(400), Decimal(1000), false));
}

TEST_F(CarryOver, OwesHereWhatLastYearWroteOffOrSetOffInJanuary)
{
    // Last year's folder wrote off K and half of M, and set off N and 200 of P, in January; those saldo lines stayed
    // there. The year transfer brought K and N owing their whole 500; M and P were missing here, though their own
    // postings of January came over.
    Books lastYear(zq, station.path("LONI"));
    struct Case {
        int number;
        const char* name;
        const char* kind;
        int amount;
        bool held;
    };
    for (const Case& each : {Case{63, "K", "U", 500, true}, Case{64, "M", "U", 250, false},
                             Case{65, "N", "Z", 500, true}, Case{66, "P", "Z", 200, false}}) {
        const Faktury invoice =
            addInvoice(lastYear, {.obdfa = Period(201111), .sbofa = each.number, .casfa = 500, .ad1fa = each.name});
        const Decimal amount(each.amount);
        Plafa settling{.zobd = Period(201201), .zplatba = each.kind, .zcasfa = amount};
        posting::describe(settling, invoice);
        lastYear.plafa.append(settling);
        lastYear.faktury.edit(invoice, [&](Faktury& now) { posting::lowerRemainder(now, amount, {}); });
        if (each.held) {
            Faktury carried = lastYear.faktury.read(invoice.recno);
            carried.recno = 0;
            carried.zbyfa = carried.zbyfar = 500;
            carried.zrufa = false;
            books.faktury.append(carried);
        } else {
            books.hlaknif.append({.obdobi = Period(201201),
                                  .md = Decimal(500),
                                  .dtyp = "FO",
                                  .ddruh = invoice.drufa,
                                  .dobdobi = Period(201111),
                                  .dintcis = each.number,
                                  .did = invoice.id});
        }
    }

    user.run(addCommands, "fminrok").click("Ano - pokračovat");
    const QString summary = user.value("Výsledek hledání rozdílů");
    EXPECT_FALSE(summary.contains(" K\n")) << qPrintable(summary);
    EXPECT_FALSE(summary.contains(" N\n")) << qPrintable(summary);
    user.click("Ano - aktualizovat").ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
    const auto now = [&](qint64 number) {
        const auto row = books.faktury.find(Faktury::Sbofa == number);
        return row ? std::tuple(row->zbyfa, row->zbyfar, row->zrufa) : std::tuple(Decimal(-1), Decimal(-1), false);
    };
    for (const int number : {63, 64, 65, 66})
        EXPECT_EQ(now(number), std::tuple(Decimal(500), Decimal(500), false)) << number;
    EXPECT_FALSE(books.plafa.where(Plafa::Zsbofa >= 63).exists()) << "nothing here settles without its lines";
}

TEST_F(CarryOver, KeepsAsTheTransferDidWhatLastYearReturnedOrRevaluedInJanuary)
{
    // Last year's folder returned J, written off in December, to the saldo in January, and its revaluation raised the
    // supplier's currency invoice R by 100 crowns. The year transfer brought J settled and R owing its 2 400 of the
    // year's end, as this journal holds neither change's lines.
    Books lastYear(zq, station.path("LONI"));
    const Faktury j = addInvoice(lastYear, {.obdfa = Period(201112), .sbofa = 67, .casfa = 300, .ad1fa = "J"});
    const Faktury r = addInvoice(lastYear, {.obdfa = Period(201112),
                                            .sbofa = 68,
                                            .smefa = "D",
                                            .casfa = 2400,
                                            .ad1fa = "R",
                                            .cizmfa = true,
                                            .menafa = "EUR",
                                            .casmfa = 100});
    for (const auto& [invoice, amount] : {std::pair(j, -300), std::pair(r, -100)}) {
        Plafa change{.zobd = Period(201201), .zplatba = "U", .zcasfa = Decimal(amount)};
        posting::describe(change, invoice);
        lastYear.plafa.append(change);
    }
    lastYear.faktury.edit(r, [](Faktury& now) { now.zbyfa = 2500; });
    Faktury carriedJ = j, carriedR = r;
    carriedJ.recno = carriedR.recno = 0;
    carriedJ.zbyfa = carriedJ.zbyfar = carriedJ.zbyfam = 0;
    carriedJ.zrufa = true;
    carriedR.zbyfar = 2400;
    carriedR.zbyfarm = 100;
    books.faktury.append(carriedJ);
    books.faktury.append(carriedR);

    user.run(addCommands, "fminrok").click("Ano - pokračovat");
    EXPECT_FALSE(user.value("Výsledek hledání rozdílů").contains(" R\n"));
    EXPECT_FALSE(user.value("Výsledek hledání rozdílů").contains(" J\n"));
    user.click("Ano - aktualizovat").ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
    // J, settled as at the year's end, stays as the year transfer brought it, for this year to return it to the saldo
    // again: last year's folder has it open.
    const Faktury kept = books.faktury.find(Faktury::Sbofa == 67).value();
    EXPECT_EQ(std::tuple(kept.zbyfa, kept.zbyfar, kept.zrufa), std::tuple(Decimal(0), Decimal(0), true));
    const Faktury revalued = books.faktury.find(Faktury::Sbofa == 68).value();
    EXPECT_EQ(std::tuple(revalued.zbyfa, revalued.zbyfam, revalued.zrufa),
              std::tuple(Decimal(2400), Decimal(100), false));

    // Where the year transfer ran before the return, J is added as it stood at the year's end; then nothing differs.
    books.faktury.remove(kept);
    user.run(addCommands, "fminrok").click("Ano - pokračovat");
    EXPECT_TRUE(user.value("Výsledek hledání rozdílů").contains(" J\n"));
    user.click("Ano - aktualizovat").ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
    const Faktury added = books.faktury.find(Faktury::Sbofa == 67).value();
    EXPECT_EQ(std::tuple(added.zbyfa, added.zbyfar, added.zrufa, added.zucfa),
              std::tuple(Decimal(0), Decimal(0), true, true));
    user.run(addCommands, "fminrok").click("Ano - pokračovat");
    user.click("Ano - aktualizovat").ok("Aktualizace faktur nebyla provedena.").finish();
}

TEST_F(CarryOver, AddsAnInvoiceOwingOnlyWhatLastYearsJanuaryPaymentLeftOpen)
{
    // A December bank item paid 600 of L in January and its January line came over, but L did not.
    const Faktury l = paidInJanuaryLastYear();

    user.run(addCommands, "fminrok").click("Ano - pokračovat");
    user.click("Ano - aktualizovat").ok("Faktury v novém účetnictví byly zaktualizovány.").finish();
    const Faktury row = books.faktury.find(Faktury::Id == l.id).value();
    EXPECT_EQ(std::tuple(row.zbyfa, row.zbyfar, row.zrufa), std::tuple(Decimal(400), Decimal(1000), false));
}

TEST_F(CarryOver, EndsWithoutAFolderOrAtTheUsersWord)
{
    user.run(addCommands, "fminrok").click("Ne - zpět").finish();
    user.run(addCommands, "fminrok").click("Ano - pokračovat").click("Ne - zpět");
    user.ok("Aktualizace faktur nebyla provedena.").finish();
    configure([](Dod& company) { company.dcknihas = ""; });
    user.run(addCommands, "fminrok").click("Ano - pokračovat").ok("Není zadaná cesta k minulému roku.").finish();
    EXPECT_EQ(books.faktury.count(), 5);
}

TEST_F(CarryOver, RefusesAFolderOfAnotherYearThanTheLastOne)
{
    // A path left at the year before last would settle here every invoice that that year did not know.
    for (const Period end : {Period(201012), Period(201212)}) {
        Books lastYear(zq, station.path("LONI"));
        lastYear.dod.edit([&](Dod& year) {
            year.dobdu1 = Period(end.year(), 1);
            year.dobdu2 = end;
        });
        user.run(addCommands, "fminrok").click("Ano - pokračovat");
        user.ok(QString("Složka minulého roku %1 obsahuje období %2/01 - %2/12, která na tento rok nenavazují.")
                    .arg(lastYear.folder)
                    .arg(end.year()));
        user.finish();
    }
    EXPECT_THAT(order(), ElementsAre("X", "Y", "U", "V", "W"));
}

TEST_F(CarryOver, RefusesAPathToLastYearThatLeadsToThisYearsOwnFolder)
{
    // Compared with itself, the register would lose once more what this year has settled of X.
    const Decimal open = books.faktury.find(Faktury::Ad1fa == "X")->zbyfa;
    ASSERT_TRUE(QFile::link(books.folder, station.path("Účto 2012")));
    for (const QString& path : {QString("CIS"), QString("./LONI/../CIS/"), QString("Účto 2012")}) {
        configure([&](Dod& company) { company.dcknihas = path; });
        user.run(addCommands, "fminrok").click("Ano - pokračovat");
        user.ok("Cesta k minulému roku vede do dat tohoto roku:\n" + station.path(path)).finish();
    }
    EXPECT_EQ(books.faktury.find(Faktury::Ad1fa == "X")->zbyfa, open);
}

} // namespace

} // namespace obrix::saldo
