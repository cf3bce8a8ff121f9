/*
 * Works out what part of an invoice a further payment order may still take, and whether that part
 * is worth ordering.
 */
#include "posting/rules/partial_orders.h"

namespace obrix::posting {

Decimal restToOrder(const Decimal& amount, const Decimal& open, const Decimal& ordered, QDate lastOrder, QDate lastPaid)
{
    if (ordered.isZero())
        return open;
    const bool ordersUnpaid = lastOrder.isValid() && (!lastPaid.isValid() || lastPaid < lastOrder);
    if (ordersUnpaid)
        return open - ordered;
    const Decimal rest = amount - ordered;
    // Amount 1000, ordered 400, open 500 after a later payment: the rest of 600 is cut to 500.
    return open.abs() < rest.abs() ? open : rest;
}

bool leftToOrder(const Decimal& rest, const Decimal& open)
{
    return !rest.isZero() && rest.sign() == open.sign();
}

} // namespace obrix::posting
