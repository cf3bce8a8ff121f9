/*
 * Matches an item's currency against that of the account, where the account keeps one.
 */
#include "posting/rules/account_currency.h"

namespace obrix::posting {

bool takesCurrency(const Uctyb& account, const QString& currency)
{
    // With cizmuc set, "eur " matches "EUR", and an empty currency only an empty menauc.
    return !account.cizmuc || currency.trimmed().compare(account.menauc.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace obrix::posting
