/*
 * Checks which invoices count as unpaid, now and at the end of an earlier period, and what the
 * lists and reports built on them print. The fixtures build on each other: one pays invoices by
 * logging the payment and lowering the remainder, the next adds a fixed set of invoices that most
 * later tests share. Some tests call the rules directly and compare invoice numbers. Others start
 * a screen by its command, drive it through `user`, and look for text in the printout. Several
 * tests empty the register first, so that their sums hold only their own rows.
 */
#include "invoices/rules/payment_balance.h"
#include "invoices/rules/unpaid_invoices.h"
#include "invoices/tests/entry_fixture.h"
#include "posting/rules/open_invoices.h"
#include "posting/rules/settlement.h"

#include <QFile>

namespace obrix::invoices {

namespace {

using namespace test;
using test::HasText;
using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

// Gives "number:remainder" for each invoice in the order received, so a comparison covers
// selection, order and amount at once. Invoice 3 with 500 left becomes "3:500,00". Amounts have no
// thousands separator here, unlike those in the printouts.
QStringList numbersOf(const std::vector<Faktury>& invoices)
{
    QStringList numbers;
    for (const Faktury& invoice : invoices)
        numbers << QString("%1:%2").arg(invoice.sbofa).arg(invoice.zbyfa.toString(2));
    return numbers;
}

class OpenInvoices : public EntryTest {
public:
    /// Logs a payment of the invoice in a period, and lowers its remainder by it.
    void pay(const Faktury& invoice, const Decimal& amount, Period period, bool withKey = true,
             const Decimal& currencyAmount = {})
    {
        // The log row and the lowered remainder must stay in step: a past state is worked out from
        // both, so a payment made in only one of them would give a wrong remainder.
        Plafa row{.zobd = period, .zplatba = "B", .zcasfa = amount, .zcasfam = currencyAmount};
        posting::describe(row, invoice);
        // The comma joins both resets into the one statement governed by the condition. Such a row
        // can be matched only by what else describe() wrote into it.
        if (!withKey)
            row.zidfa.clear(), row.zobdfa = {};
        books.plafa.append(row);
        // The stored row is looked up again by its ID and edited there. The caller's invoice is
        // constant and keeps its old remainder, so it still serves as a key for a second payment.
        books.faktury.edit(books.faktury.find(Faktury::Id == invoice.id).value(),
                           [&](Faktury& now) { posting::lowerRemainder(now, amount, currencyAmount); });
    }
};

TEST_F(OpenInvoices, RebuildTheRemaindersOfAPastPeriodFromThePairingLog)
{
    // Each invoice covers one case of period against payment: paid after February, paid in
    // February, partly paid, paid by a row without a key, issued in March, and a supplier's.
    const Period january(201201), february(201202), march(201203);
    const Faktury paidLater = addInvoice(books, {.obdfa = february, .sbofa = 1, .casfa = 1000});
    pay(paidLater, 1000, march);
    const Faktury paidThen = addInvoice(books, {.obdfa = january, .sbofa = 2, .casfa = 500});
    pay(paidThen, 500, february);
    // The repair changed the type since the payment: the row still finds it by its ID.
    const Faktury repaired = addInvoice(books, {.obdfa = february, .sbofa = 3, .casfa = 800});
    pay(repaired, 300, march);
    books.faktury.edit(books.faktury.find(Faktury::Id == repaired.id).value(), [](Faktury& row) { row.drufa = "OX"; });
    // An old row without the ID and the period finds the first invoice of its type and number.
    const Faktury old = addInvoice(books, {.obdfa = january, .sbofa = 4, .casfa = 200});
    pay(old, 200, march, false);
    addInvoice(books, {.obdfa = march, .sbofa = 5, .casfa = 50});
    addInvoice(books, {.obdfa = january, .sbofa = 6, .smefa = "D", .casfa = 70});

    // Today's state needs no log: 800 less 300 leaves 500 on invoice 3, and invoice 5 is
    // untouched. Invoices 1, 2 and 4 are paid in full, and 6 is on the other side.
    EXPECT_THAT(numbersOf(posting::openInvoices(books, "O").value()), ElementsAre("3:500,00", "5:50,00"));
    // Payments logged in March are added back, so 3 returns from 500 to 800, and 1 and 4 reappear
    // whole. Invoice 2 stays out because its payment belongs to February itself, and 5 because it
    // was issued later.
    EXPECT_THAT(numbersOf(posting::openInvoices(books, "O", february).value()),
                ElementsAre("1:1000,00", "3:800,00", "4:200,00"));
    // An empty side takes both kinds, which brings in supplier invoice 6. In January even the
    // February payment of invoice 2 is still to come.
    EXPECT_THAT(numbersOf(posting::openInvoices(books, "", january).value()),
                ElementsAre("2:500,00", "4:200,00", "6:70,00"));
    // A period that can't be answered gives no value at all, which callers must tell apart from an
    // empty list.
    EXPECT_FALSE(posting::openInvoices(books, "O", Period(201112)).has_value());

    // The crowns are those owed then, the currency remainder is today's.
    Faktury euros{.obdfa = january, .sbofa = 7, .casfa = 8374.92_d};
    euros.cizmfa = true;
    euros.menafa = "EUR";
    euros.casmfa = 333.33_d;
    euros.kursfa = 25.125_d;
    const Faktury inEuros = addInvoice(books, euros);
    // The two payments add up exactly to the invoice: 4187.33 + 4187.59 = 8374.92 crowns and
    // 166.66 + 166.67 = 333.33 euros. Only the March one is added back for February, which leaves
    // 4187.59 crowns beside a currency remainder of zero.
    pay(inEuros, 4187.33_d, february, true, 166.66_d);
    pay(inEuros, 4187.59_d, march, true, 166.67_d);
    const auto owedThen = posting::openInvoices(books, "O", february).value();
    const auto found = std::ranges::find(owedThen, inEuros.id, &Faktury::id);
    ASSERT_NE(found, owedThen.end());
    EXPECT_EQ(std::pair(found->zbyfa, found->zbyfam), std::pair(4187.59_d, Decimal()));
}

/// Customer invoices of both kinds of currency, a partner of priority 3, an advance and one at court.
class UnpaidList : public OpenInvoices {
public:
    UnpaidList()
    {
        // The number 7 ties this partner to invoice 1 through cfmfa. Conditions on company number
        // and priority can match that invoice only by way of this record.
        books.afm.append({.fcis = 7, .fna1 = "Alfa s.r.o.", .fico = 1234567, .fprior = 3});
        books.drufakt.append({.drufa = "10", .nazfa = "Desítky", .uctfa = 31500, .smefa = "O"});
        addInvoice(books, {.sbofa = 1,
                           .cisfa = 501,
                           .casfa = 1000,
                           .zbyfa = 400,
                           .datfa = QDate(2012, 3, 1),
                           .ad1fa = "Alfa",
                           .cfmfa = 7,
                           .danfa2 = 166.67_d});
        // The only foreign invoice: 100 euros at 25 make the 2500 crowns. It names no partner, so
        // partner layouts head it with number 0.
        addInvoice(books, {.sbofa = 2,
                           .drufa = "10",
                           .cisfa = 502,
                           .casfa = 2500,
                           .datfa = QDate(2012, 2, 1),
                           .ad1fa = "Beta",
                           .anufa = 31500,
                           .cizmfa = true,
                           .menafa = "EUR",
                           .casmfa = 100,
                           .kursfa = 25});
        addInvoice(
            books,
            {.sbofa = 3, .cisfa = 503, .casfa = 300, .zalohova = true, .datfa = QDate(2012, 1, 1), .ad1fa = "Gama"});
        addInvoice(
            books,
            {.sbofa = 4, .cisfa = 504, .casfa = 600, .datfa = QDate(2012, 4, 1), .ad1fa = "Delta", .u_soudu = true});
        // A supplier invoice that has to stay out of every customer list; its 999 would show up in
        // the totals.
        addInvoice(books, {.smefa = "D", .casfa = 999});
    }
    // Returns the numbers in list order, so the tests check sorting together with selection.
    QStringList listed(const UnpaidConditions& conditions)
    {
        QStringList numbers;
        const auto list = unpaidInvoices(books, conditions);
        for (const UnpaidInvoice& row : list->rows)
            numbers << QString::number(row.invoice.sbofa);
        return numbers;
    }
};

TEST_F(UnpaidList, SelectsByEachConditionAndSaysWhich)
{
    // The starting point of every case below. By itself it leaves out advance invoice 3 but keeps
    // invoice 4, which is at court.
    const UnpaidConditions none = UnpaidConditions::initial(books, "O");
    // Overdue days count to the station's date, as every other date of the list does.
    EXPECT_EQ(none.overdueBefore, QDate(2012, 3, 15));
    // Changes a copy, so no case carries over the conditions of another.
    const auto with = [&](const std::function<void(UnpaidConditions&)>& change) {
        UnpaidConditions conditions = none;
        change(conditions);
        return conditions;
    };
    // This invoice sits in the entry buffer before any case runs, so the cases that don't ask for
    // buffers also prove that it stays out.
    enter(
        700, [](Fakturyr& row) { row.ad1fa = "Zeta", row.datfa = QDate(2012, 3, 20); }, "O");
    // Each case holds the conditions, the heading they must produce and the numbers expected in
    // order. The default order is by due date: 2 (February), 1 (March), 4 (April).
    const std::tuple<UnpaidConditions, const char*, const char*> cases[] = {
        {none, "DR: VŠE, ZAL.-NE", "2 1 4"},
        {with([](auto& c) {
             // Invoice 2 has type "10", which occurs in the middle of "0102". Advances are let in,
             // yet invoice 3 still fails on its type.
             c.types = {true, "0102"}, c.advances = true;
         }),
         "DR: 0102, ZAL.-ANO", "2"},
        {with([](auto& c) {
             // Invoice 2 drops out by its account 31500 and invoice 4 by the court condition,
             // which leaves 1.
             c.accounts = {true, "31100 31200"}, c.atCourt = false;
         }),
         "DR: VŠE, UČT.:31100 31200, ZAL.-NE, BEZ SOUDNĚ VYM.", "1"},
        {with([](auto& c) {
             // The range of symbols includes its upper end, 501, which is the symbol of invoice 1.
             // The heading pads the company number to eight digits.
             c.byIco = true, c.ico = 1234567, c.symbols = {true, 500, 501};
         }),
         "DR: VŠE, VS 500-501, IČO:01234567, ZAL.-NE", "1"},
        {with([](auto& c) {
             // Priority 3 of partner 7 removes invoice 1, and the currency condition removes 2.
             // Invoice 4 has no partner and still passes a range that starts at 0.
             c.priorities = {true, 0, 2}, c.foreign = false;
         }),
         "DR: VŠE, TUZEMSKÉ, ZAL.-NE", "4"},
        {with([](auto& c) {
             // The text matches "Alfa" whatever the case of the letters, and the heading shows it
             // without the trailing space.
             c.text = {true, "ALFA "}, c.byPartner = true, c.partner = 7;
         }),
         "DR: VŠE, Č.odb.:7, Náz.:ALFA, ZAL.-NE", "1"},
        {with([](auto& c) { c.buffers = true, c.sort = 4; }), "DR: VŠE, ZAL.-NE, VČETNĚ FA Z POŘÍZENÍ", "0 1 2 4"},
        {with([](auto& c) { c.atPeriodEnd = true, c.periodEnd = Period(201203), c.sort = 3; }),
         "STAV K 2012/03, DR: VŠE, ZAL.-NE", "1 2 4"}};
    for (const auto& [conditions, nadpis2, numbers] : cases) {
        EXPECT_EQ(unpaidInvoices(books, conditions)->nadpis2, nadpis2);
        EXPECT_EQ(listed(conditions).join(' '), numbers) << nadpis2;
    }
    // Only the switch is set, so the dates in the title are the initial ones, ending with the
    // station's date.
    EXPECT_EQ(unpaidInvoices(books, with([](auto& c) { c.dueDates.on = true; }))->nadpis,
              "Neuhraz. odběrat. faktur splatných 01.01.1990-15.03.2012");
    // Buffered invoices can't be combined with a past state, and the rule itself refuses the pair,
    // not just the screen.
    EXPECT_THROW(unpaidInvoices(books, with([](auto& c) { c.atPeriodEnd = c.buffers = true; })), Refusal);
}

TEST_F(UnpaidList, FindsATypeAsItsTwoStoredCharacters)
{
    addInvoice(books, {.sbofa = 6, .drufa = "O", .casfa = 50, .ad1fa = "Epsilon"});
    UnpaidConditions conditions = UnpaidConditions::initial(books, "O");
    // "XO" finds type "O" but "OF" doesn't, since a one-letter type is matched together with the
    // blank that fills its second place. Small letters match too.
    const std::pair<const char*, const char*> cases[] = {{"OF", "1 4"}, {"XO", "6"}, {"o", "6"}, {"0102", "2"}};
    for (const auto& [types, numbers] : cases) {
        conditions.types = {true, types};
        EXPECT_EQ(listed(conditions).join(' '), QString(numbers)) << types;
    }
}

TEST_F(UnpaidList, PrintsEveryLayout)
{
    // The screen stays open between prints, so ticks set further down remain in force until they
    // are changed.
    const auto print = [&](const QString& sort) { return user.choose("Třídit podle", sort).click("tisk").printed(); };
    run("t1fakt('O', 1)");
    const QString partners = "Celkem za partnera 7", names = "Celkem za Beta";
    // Both kinds of currency.
    EXPECT_THAT(print("Data splatnosti"),
                AllOf(HasText("EUR | 100,00 | 100,00 | 2 500,00 | 2 500,00"), HasText("Celkem | 4 100,00 | 3 500,00")));
    // Each partner is headed by its number and name, whatever the currencies.
    EXPECT_THAT(print("Čísel partnerů"), AllOf(HasText("\nPartner 7 Alfa\n"), HasText(partners), HasText("EUR")));
    EXPECT_THAT(print("Adres partnerů"), AllOf(HasText(names), HasText("EUR")));
    EXPECT_THAT(print("Čísel faktur"), HasText("EUR"));
    EXPECT_THAT(print("Data splatnosti - sestava na šířku"), AllOf(HasText("Bankovní účet"), HasText("EUR")));
    // Foreign ones alone.
    user.tick("Tuzemské", false);
    EXPECT_THAT(print("Data splatnosti"), AllOf(HasText("EUR | 100,00 | 100,00 | 2 500,00"), Not(HasText("Alfa"))));
    EXPECT_THAT(print("Čísel partnerů"), HasText("Celkem za partnera 0"));
    EXPECT_THAT(print("Adres partnerů"), HasText("Partner 0 Beta"));
    EXPECT_THAT(print("Data splatnosti - sestava na šířku"), AllOf(HasText("Bankovní účet"), HasText("EUR")));
    // Domestic ones alone.
    user.tick("Tuzemské").tick("Zahraniční", false).tick("Uvést počet dnů od vystavení");
    EXPECT_THAT(print("Data splatnosti"), AllOf(HasText("Od vyst."), Not(HasText("EUR")), HasText("Celkem | 1 600")));
    EXPECT_THAT(print("Čísel partnerů"), AllOf(HasText("\nPartner 7 Alfa\n"), HasText(partners), Not(HasText("EUR"))));
    EXPECT_THAT(print("Adres partnerů"), HasText("Celkem za Alfa"));
    EXPECT_THAT(print("Data splatnosti - sestava na šířku"), AllOf(HasText("Bankovní účet"), Not(HasText("EUR"))));
    // The open share is 400 / 1000 = 40 %, and that share of the tax of 166.67 is 66.67 after
    // rounding.
    EXPECT_THAT(print("Příloha k DD"), HasText("501 | Alfa | 01.03.2012 | 1 000,00 | 166,67 | 400,00 | 40,00 | 66,67"));
    user.click("konec").finish();

    run("t1fakt('D', 1)");
    // The supplier variant of the same screen must offer neither the court condition nor the tax
    // attachment.
    EXPECT_FALSE(user.has("Včetně soudně vymáhaných") || user.has("Příloha k DD podle §44"));
    user.click("konec").finish();
}

TEST_F(UnpaidList, ExportsTheListAndRefusesThePastWithTheBuffers)
{
    const QString file = station.path("neuhrazene.xls");
    // With both ticked, printing stops at a message. The screen stays open, and the test goes on
    // by clearing the first tick.
    run("t1fakt('O', 1)").tick("Stav na konci období:").tick("Včetně faktur v ručním pořízení").click("tisk");
    user.ok("Nelze tisknout za minulé období a zárověň zahrnout faktury z pořízení.");
    enter(
        700, [](Fakturyr& row) { row.ad1fa = "Zeta"; }, "O");
    // The buffered 700 raises both totals of the three listed invoices: 4100 to 4800 and 3500 to
    // 4200.
    EXPECT_THAT(user.tick("Stav na konci období:", false).click("tisk").printed(),
                AllOf(HasText("VČETNĚ FA Z POŘÍZENÍ"), HasText("Zeta"), HasText("Zeta | 700,00 | 700,00"),
                      HasText("Celkem | 4 800,00 | 4 200,00")));
    // Either way of writing it gives the file.
    user.tick("Včetně faktur v ručním pořízení", false).click("export").pick(file);
    user.no("Použít ke generování program MS EXCEL ?").ok("Uloženo do souboru");
    // Removing succeeds only if the first export wrote the file. It also clears the way, so the
    // check at the end can be met only by the second export.
    EXPECT_TRUE(QFile::remove(file));
    user.click("export").pick(file).yes("Export bude trvat déle").ok("Uloženo do souboru");
    user.click("konec").finish();
    EXPECT_TRUE(QFile::exists(file));
}

TEST(UnpaidShare, FollowsTheSignOfTheInvoice)
{
    // The share is a percentage held between 0 and 100: 1200 open of 1000 gives 100, and a
    // remainder of the opposite sign gives 0. A zero amount gives 0 instead of a division by zero,
    // and two negatives work like two positives, -400 of -1000 being 40.
    const std::tuple<Decimal, Decimal, Decimal> cases[] = {{1000, 600, 60},     {1000, 1200, 100},   {1000, -5, 0},
                                                           {0, -10, 0},         {300, 100, 33.33_d}, {-1000, -400, 40},
                                                           {-1000, -1500, 100}, {-1000, 200, 0}};
    for (const auto& [amount, open, share] : cases)
        EXPECT_EQ(unpaidShare({.casfa = amount, .zbyfa = open}), share) << amount.toString(2) << open.toString(2);
}

TEST_F(UnpaidList, RecapitulatesByDueDates)
{
    // With no invoices the command reports that and ends without opening its screen.
    books.faktury.all().remove();
    run("t1nepl('O')").ok("Soubor faktur neobsahuje data").finish();
    const QDate today = books.station.datum;
    // The ages sit on both sides of the column limits: 30 and 31 days fall into different columns,
    // as do 360 and 361. Amounts are 100 times the number, so invoice 5 (31 days) prints its 500
    // ahead of the 300 of invoice 3.
    for (const auto& [number, days] : {std::pair(1, 0), {2, 30}, {3, 360}, {4, 361}, {5, 31}})
        addInvoice(
            books,
            {.sbofa = number, .casfa = 100 * number, .datfa = today.addDays(-days), .ad1fa = "Alfa", .cfmfa = 7});
    addInvoice(books, {.sbofa = 6, .casfa = 1, .zalohova = true, .datfa = today, .ad1fa = "Beta", .cfmfa = 8});
    addInvoice(books, {.smefa = "D", .casfa = 999, .ad1fa = "Dodavatel"});

    run("t1nepl('O')");
    EXPECT_THAT(user.click("tisk").printed(),
                AllOf(HasText("7 | Alfa | 100,00 | 200,00 | 500,00 | 300,00 | 400,00 | 1 500,00"),
                      HasText("8 | Beta | 1,00 | 1,00"), Not(HasText("Dodavatel")), HasText("Stav ke dni 15.03.2012")));
    user.tick("Bez zálohových faktur").tick("Stav na konci období:");
    // Choosing the state at a period's end moves the print date to the last day of that period.
    EXPECT_EQ(user.value("Tisk ke dni:"), "31.03.2012");
    EXPECT_THAT(user.click("tisk").printed(),
                AllOf(HasText("Odběratelé - bez zálohových faktur"), Not(HasText("Beta"))));
    user.click("konec").finish();
}

TEST_F(UnpaidList, ListsWhatNaturalPersonsWerePaid)
{
    books.afm.append({.fcis = 9, .fna1 = "Jan Novák", .ffyz = true});
    // Stores a supplier invoice of partner 9 as fully paid, with the given way, date and amount of
    // payment.
    const auto paid = [&](const QString& how, const QDate& when, const Decimal& amount) {
        addInvoice(books, {.smefa = "D",
                           .casfa = amount,
                           .zbyfa = 0,
                           .zrufa = true,
                           .cfmfa = 9,
                           .zpufa = how,
                           .zplfa = when,
                           .pcafa = amount});
    };
    // Only this payment may be listed. The 70 lies within the dates and is left out for its way of
    // payment, while the 80 precedes the first day, 01.01.2012. A total of 500 proves both are
    // missing.
    paid("B", QDate(2012, 2, 10), 500);
    paid("U", QDate(2012, 2, 11), 70);
    paid("P", QDate(2011, 12, 31), 80);
    run("t1fyzic");
    EXPECT_EQ(user.value("Datum:"), "01.01.2012");
    EXPECT_THAT(user.click("tisk").printed(),
                AllOf(HasText("Celkem za Jan Novák | 500,00 | 500,00"), HasText("01.01.2012 - 15.03.2012")));
    user.click("konec").finish();
}

TEST_F(UnpaidList, BalancesPaymentsAgainstWhatFallsDue)
{
    books.faktury.all().remove();
    // Balances are taken at the day before the station's date, and each printed line carries the
    // last result on: 1000 in cash + 5000 in the bank = 6000.
    addCashDocument(books, 1000);
    addBankItem(books, 5000);
    // This one isn't part of the 200 due by 14.03., so the sum then is 6000 + 200 - 700 = 5500.
    addInvoice(books, {.casfa = 300, .datfa = QDate(2012, 2, 10)});
    addInvoice(books, {.casfa = 200, .datfa = QDate(2012, 3, 1)});
    addInvoice(books, {.smefa = "D", .casfa = 700, .datfa = QDate(2012, 3, 14)});
    addInvoice(books, {.casfa = 50, .datfa = QDate(2012, 4, 2)});
    // The balance subtracts the whole 4000, though 1500 is already ordered. The list for payment
    // orders below offers the difference, 2500.
    addInvoice(books, {.smefa = "D", .casfa = 4000, .cplfa = 1500, .datfa = QDate(2012, 4, 15)});
    run("t0bil");
    EXPECT_THAT(user.click("tisk").printed(),
                AllOf(HasText("Zůstatek v pokladně k | 14.03.2012 | 1 000,00 | 1 000,00"),
                      HasText("Zůstatek v bance k | 14.03.2012 | 1 000,00 | 5 000,00 | 6 000,00"),
                      HasText("Splatné faktury do | 14.03.2012 | 6 000,00 | 200,00 | 700,00 | 5 500,00"),
                      HasText("Splatné faktury | 02.04.2012 | 5 500,00 | 50,00 | 5 550,00"),
                      HasText("Splatné faktury | 15.04.2012 | 5 550,00 | 4 000,00 | 1 550,00")));
    user.finish();

    run("t2fakt('D', 2)").yes("Vytisknou dod.fakt. pro příkazy k úhradě ?");
    EXPECT_THAT(user.printed(), AllOf(HasText("Dodavatelské faktury pro příkazy k úhradě"),
                                      HasText("4 000,00 | 2 500,00"), HasText("700,00 | 700,00")));
    user.finish();
}

TEST_F(UnpaidList, OffersForPaymentOrdersNoMoreThanIsOpenLessWhatIsOrdered)
{
    books.faktury.all().remove();
    const QDate ordersPaid(2012, 3, 20);
    // 300 of each is ordered to be paid on the 20th; 300 came by bank before then, or after it, which may be the order.
    addInvoice(
        books,
        {.smefa = "D", .casfa = 1000, .zbyfa = 700, .cplfa = 300, .splfa = ordersPaid, .zplfa = QDate(2012, 3, 5)});
    // Paid on the 21st, so the order may already be in the remainder. Subtracting it again would
    // offer 500; all 800 is offered instead.
    addInvoice(
        books,
        {.smefa = "D", .casfa = 1100, .zbyfa = 800, .cplfa = 300, .splfa = ordersPaid, .zplfa = QDate(2012, 3, 21)});
    // Ordered in full, and to be ordered no further.
    addInvoice(books, {.smefa = "D", .casfa = 1200, .cplfa = 1200, .splfa = ordersPaid});
    run("t2fakt('D', 2)").yes("Vytisknou dod.fakt. pro příkazy k úhradě ?");
    EXPECT_THAT(user.printed(),
                AllOf(HasText("1 000,00 | 400,00"), HasText("1 100,00 | 800,00"), Not(HasText("DF | 3 |"))));
    user.finish();
}

} // namespace

} // namespace obrix::invoices
