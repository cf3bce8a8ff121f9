#include "posting/rules/currency_units.h"

#include "framework/values/errors.h"
#include "masterdata/rules/currency.h"

namespace obrix::posting {
namespace {

QString codeOf(const QString& currency)
{
    const QString code = currency.trimmed();
    return code.startsWith(u'>') ? code.mid(1, 3) : code;
}

} // namespace

Decimal convertedUnder(const QString& currency, const Decimal& amount, const Decimal& rate, int units)
{
    if (!currency.trimmed().startsWith(u'>'))
        return divide(amount * rate, units, 2);
    return rate.isZero() ? Decimal() : divide(amount * units, rate, 2);
}

int unitsShownFor(Books& books, const QString& currency)
{
    const QString code = codeOf(currency);
    return code.isEmpty() || code == u"Kč" || code == u"CZK" ? 1 : masterdata::meny_mno(books, code);
}

std::optional<int> unitsChangedFrom(Books& books, const QString& currency, int shown)
{
    // A currency taken off the list meanwhile quotes no units at all: the crowns worked out under those shown stand,
    // rather than being worked out again as if one unit were quoted.
    const QString code = codeOf(currency);
    if (code != u"Kč" && code != u"CZK" && !code.isEmpty() && !books.meny.where(Meny::Mena == code).exists())
        return std::nullopt;
    const int now = unitsShownFor(books, currency);
    return now == shown ? std::nullopt : std::optional<int>(now);
}

void requireUnitsAsShown(Books& books, const QString& currency, int shown, const Decimal& rate,
                         std::initializer_list<Decimal> amounts)
{
    const auto now = unitsChangedFrom(books, currency, shown);
    if (!now)
        return;
    for (const Decimal& amount : amounts)
        if (convertedUnder(currency, amount, rate, shown) != convertedUnder(currency, amount, rate, *now))
            throw Refusal(currencyUnitsChanged);
}

} // namespace obrix::posting
