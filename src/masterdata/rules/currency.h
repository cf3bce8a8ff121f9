#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// A rate below zero would turn the sign of every amount that it converts, so no document or revaluation takes one.
inline constexpr char negativeRate[] = "Kurs nesmí být záporný !";
/// The rate is quoted for at least one unit: the conversions divide by the count.
inline constexpr char unitsBelowOne[] = "Množství nesmí být menší než 1 !";

/// Refuses a negative rate of the currency list and a unit count typed below 1.
void checkRate(const Decimal& rate);
void checkUnits(int units);

/// The current rate of a currency; 0 for a code that is not in the list.
Decimal kurs_kc(Books& books, const QString& currency);

/// The number of units that the currency's rates are quoted for; 1 when the list does not say. A count stored below
/// zero is refused.
int meny_mno(Books& books, const QString& currency);

/// An amount of the currency in crowns, at the document's own rate, rounded once to hundredths. A code written
/// as ">EUR" converts the other way, from crowns into the currency.
Decimal mena_kc(Books& books, const Decimal& amount, const QString& currency, const Decimal& rate);

/// An amount of the currency in crowns, whatever its code holds; for a code that comes from outside.
Decimal currencyToCrowns(Books& books, const Decimal& amount, const QString& currency, const Decimal& rate);

/// The other way: crowns in the currency. A rate of 0 gives 0.
Decimal crownsToCurrency(Books& books, const Decimal& crowns, const QString& currency, const Decimal& rate);

} // namespace obrix::masterdata
