#pragma once

#include "framework/values/decimal.h"

#include <QDate>

// What is left to order of an invoice that payment orders have taken in part.
namespace obrix::posting {

/// What is left to order of a register invoice, in its currency. Without partial orders that is what is open of it.
/// With them, it is its amount less what was ordered, but never more than is open: the orders may have been paid
/// meanwhile, or not yet. When no payment came since the last order's payment date, none of the orders can have been
/// paid, so all that was ordered is still to come off what is open; what was paid before then was paid beside them.
Decimal restToOrder(const Decimal& amount, const Decimal& open, const Decimal& ordered, QDate lastOrder,
                    QDate lastPaid);
/// Whether that rest is anything to order: an invoice lowered to what has been ordered of it, or below, or paid down
/// to it, would go into the file with nothing or a minus.
bool leftToOrder(const Decimal& rest, const Decimal& open);

} // namespace obrix::posting
