#pragma once

#include "framework/data/books.h"
#include "framework/values/errors.h"

#include <optional>

namespace obrix::posting {

/// The text with which a store refuses a document converted under units of its currency that have changed since.
inline constexpr char currencyUnitsChanged[] =
    "Množství měny v číselníku měn mezitím změnil jiný uživatel. Zkontrolujte částky v Kč podle nového množství a "
    "uložte doklad znovu.";

/// The units that a form converts `currency` with: those of the list now, 1 for crowns. A code written as ">EUR"
/// stands for its currency.
int unitsShownFor(Books& books, const QString& currency);

/// An amount of `currency` in crowns at `rate` for `units` of it, rounded to hundredths as the list's conversion does;
/// a code written as ">EUR" turns crowns into the currency.
Decimal convertedUnder(const QString& currency, const Decimal& amount, const Decimal& rate, int units);

/// The units that the list quotes `currency` for now when they are other than `shown`; none while they are the same,
/// and none for a currency no longer on the list, whose crowns stay as the form worked them out.
std::optional<int> unitsChangedFrom(Books& books, const QString& currency, int shown);

/// Refuses a document whose form converted `amounts` of `currency` at `rate` under `shown` units, when the list, read
/// again, now quotes the rate for other units and any of the amounts would come out in other crowns. The same code
/// written as ">EUR" converts crowns into the currency, as the conversions of the list do. A currency no longer on the
/// list refuses nothing: its crowns stay as the form worked them out.
void requireUnitsAsShown(Books& books, const QString& currency, int shown, const Decimal& rate,
                         std::initializer_list<Decimal> amounts);

/// Runs `store`; where it refuses the document for units changed meanwhile, `retake` first has the form take the units
/// of the list now, so that the crowns it shows are those to be stored again. The refusal goes on either way.
template <class Store, class Retake>
void retakingUnits(Store&& store, Retake&& retake)
{
    try {
        store();
    } catch (const Refusal& refusal) {
        if (refusal.text() == currencyUnitsChanged)
            retake();
        throw;
    }
}

} // namespace obrix::posting
