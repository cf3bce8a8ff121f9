/*
 * Calls the currency, bank account, period and account-name rules directly with worked values. The
 * currency and account-name tests build a company first, because those rules take its books or its
 * station; the other rules work on their arguments alone.
 */
#include "masterdata/rules/account_names.h"
#include "masterdata/rules/bank_account.h"
#include "masterdata/rules/currency.h"
#include "masterdata/rules/periods.h"
#include "support/books/company.h"
#include "support/core/printers.h"

namespace obrix::masterdata {
namespace {

TEST(Currency, ConvertsByTheDocumentsRateAndTheListsUnits)
{
    test::Company company;
    Books& books = company.books;
    books.meny.append({.mena = "NUL", .mnozst = 0, .kurs = 2.5_d});

    EXPECT_EQ(mena_kc(books, 1234.56_d, "EUR", 24.865_d), 30697.33_d);
    // The exact product is -2.485, so a half is rounded away from zero.
    EXPECT_EQ(mena_kc(books, -0.10_d, "EUR", 24.85_d), -2.49_d);
    // The list quotes HUF per 100 units: 15000 * 8.437 / 100 = 1265.55.
    EXPECT_EQ(mena_kc(books, 15000, "HUF", 8.437_d), 1265.55_d);
    EXPECT_EQ(mena_kc(books, 149.49_d, "HUF", 20), 29.90_d);
    EXPECT_EQ(crownsToCurrency(books, 1265.55_d, "HUF", 8.437_d), 15000);
    EXPECT_EQ(crownsToCurrency(books, 1000, "EUR", 25.5_d), 39.22_d);
    // A rate of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(crownsToCurrency(books, 100, "EUR", 0), 0);
    // A ">" before the code turns the direction round, from crowns to the currency: 1000 / 25.5 =
    // 39.22.
    EXPECT_EQ(mena_kc(books, 1000, ">EUR", 25.5_d), 39.22_d);
    EXPECT_EQ(mena_kc(books, 1265.55_d, ">HUF", 8.437_d), 15000);
    EXPECT_EQ(mena_kc(books, 100, ">EUR", 0), 0);

    EXPECT_EQ(kurs_kc(books, "NUL"), 2.5_d);
    // A stored count of 0 is read as 1, so it can serve as a divisor.
    EXPECT_EQ(meny_mno(books, "NUL"), 1);
    EXPECT_EQ(kurs_kc(books, "XXX"), 0);
    // The rate passed in is used even for a currency missing from the list, with a count of 1: 10
    // * 3 = 30.
    EXPECT_EQ(mena_kc(books, 10, "XXX", 3), 30);
}

// An old list may hold a count below zero: it would turn the sign of every amount converted at it.
TEST(Currency, RefusesACountStoredBelowZero)
{
    test::Company company;
    Books& books = company.books;
    books.meny.append({.mena = "NEG", .mnozst = -100, .kurs = 20});
    const QString refusal = "Množství měny NEG v číselníku měn je záporné !";
    EXPECT_EQ(test::refusalOf([&] { meny_mno(books, "NEG"); }), refusal);
    EXPECT_EQ(test::refusalOf([&] { mena_kc(books, 1000, "NEG", 20); }), refusal);
    EXPECT_EQ(test::refusalOf([&] { mena_kc(books, 200, ">NEG", 20); }), refusal);
}

TEST(BankAccount, ChecksPrefixAndNumberModuloEleven)
{
    // Weights double from the right, modulo eleven: prefix 19 gives 1*2 + 9*1 = 11 and number 123
    // gives 1*4 + 2*2 + 3*1 = 11.
    for (const char* account : {"35-1234567899/0100", "1234567-899/0100", "19-123/0100", " 19-0000000123/0100 ",
                                "19 - 0123/0100", "000000/0100", "ABCDEF/XXXX"})
        EXPECT_TRUE(kucet(account)) << account;
    // Prefix 18 sums to 10 and number 124 to 12, so neither divides by eleven. The short 0123 is
    // refused here although it passes behind a prefix.
    for (const char* account : {"35-1234567898/0100", "18-0000000123/0100", "0000000124/0100", "0123/0100",
                                "0000000123/100", "0000000123", ""})
        EXPECT_FALSE(kucet(account)) << account;
}

TEST(Periods, ShiftAcrossYears)
{
    EXPECT_EQ(addobd(Period(201212), 0, 1), Period(201301));
    // Years are added first or last with the same result: 201202 less a year is 201102, and ten
    // months before that is 201004.
    EXPECT_EQ(addobd(Period(201202), -1, -10), Period(201004));
    EXPECT_EQ(addobd(Period(201212), 1, -36), Period(201012));
    // Months 0 and 13 are carried into the neighbouring year even when the shift is zero.
    EXPECT_EQ(addobd(Period(201200), 0, 0), Period(201112));
    EXPECT_EQ(addobd(Period(201213), 0, 0), Period(201301));
}

TEST(Periods, OnlyCalendarMonthsHaveALastDay)
{
    EXPECT_EQ(posl_den(Period(201202)), QDate(2012, 2, 29));
    EXPECT_EQ(posl_den(Period(201200)), QDate());
    EXPECT_EQ(posl_den(Period(201213)), QDate());
}

TEST(Periods, RangesTakePeriodsWithoutACentury)
{
    EXPECT_TRUE(o_betw(Period(201212), Period(201201), Period(201212)));
    // 191203 states its own century and must not pass for 201203, whereas 9803 below is matched as
    // 199803.
    EXPECT_FALSE(o_betw(Period(191203), Period(201201), Period(201212)));
    EXPECT_TRUE(o_betw(Period(9803), Period(199801), Period(199812)));
    EXPECT_FALSE(o_betw(Period(9903), Period(199801), Period(199812)));
    EXPECT_FALSE(o_betw(Period(9912), Period(199907), Period(200006)));
}

TEST(AccountNames, FollowTheLanguageOfTheReport)
{
    test::Company company;
    Station& station = company.station;
    const Anucty cash{.anazev = "Pokladna", .anazevn = "Kasse", .anazeva = "Cash"};

    EXPECT_EQ(txanazev(station, cash), "Pokladna");
    station.sest_en = true;
    EXPECT_EQ(txanazev(station, cash), "Cash");
    // No English name is given here, so the basic one is used.
    EXPECT_EQ(txsnazev(station, {.snazev = "Ceniny", .snazevn = "Wertzeichen"}), "Ceniny");
    // sest_en is still on, which shows that txjazyk 1 goes before it.
    station.txjazyk = 1;
    EXPECT_EQ(txanazev(station, cash), "Kasse");
    station.txjazyk = 2;
    station.sest_en = false;
    EXPECT_EQ(txsnazev(station, {.snazev = "Ceniny", .snazeva = "Vouchers"}), "Vouchers");
}

} // namespace
} // namespace obrix::masterdata
