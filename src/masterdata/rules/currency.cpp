/*
 * Finds rates and unit counts in the currency list and converts amounts with them. The conversions
 * take the rate from the caller and only the unit count from the list.
 */
#include "masterdata/rules/currency.h"

namespace obrix::masterdata {
namespace {

Meny currencyOrBlank(Books& books, const QString& currency)
{
    return books.meny.find(Meny::Mena == currency).value_or(Meny{});
}

} // namespace

void checkRate(const Decimal& rate)
{
    if (rate < 0)
        throw Refusal(negativeRate);
}

void checkUnits(int units)
{
    if (units < 1)
        throw Refusal(unitsBelowOne);
}

Decimal kurs_kc(Books& books, const QString& currency)
{
    return currencyOrBlank(books, currency).kurs;
}

int meny_mno(Books& books, const QString& currency)
{
    const int units = currencyOrBlank(books, currency).mnozst;
    // A count below zero, left by a list from before it refused one, would turn the sign of every conversion.
    if (units < 0)
        throw Refusal("Množství měny " + currency + " v číselníku měn je záporné !");
    // An unknown currency or an empty count becomes 1, so that the conversion does not divide by
    // 0.
    return units == 0 ? 1 : units;
}

Decimal mena_kc(Books& books, const Decimal& amount, const QString& currency, const Decimal& rate)
{
    // The mark is cut off before the lookup: ">EUR" becomes "EUR".
    if (currency.startsWith(u'>'))
        return crownsToCurrency(books, amount, currency.mid(1, 3), rate);
    return currencyToCrowns(books, amount, currency, rate);
}

Decimal currencyToCrowns(Books& books, const Decimal& amount, const QString& currency, const Decimal& rate)
{
    // Multiplying first leaves the division as the only rounding: 10000 at 6.50 for 100 units
    // gives 650.00.
    return divide(amount * rate, meny_mno(books, currency), 2);
}

Decimal crownsToCurrency(Books& books, const Decimal& crowns, const QString& currency, const Decimal& rate)
{
    // The test for 0 comes before the division, and then the unit count is not even looked up.
    return rate.isZero() ? Decimal() : divide(crowns * meny_mno(books, currency), rate, 2);
}

} // namespace obrix::masterdata
