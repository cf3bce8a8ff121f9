/*
 * Matches journal lines to payments through two hash tables, whose values are places in the order
 * of adding.
 */
#include "posting/rules/payment_index.h"

#include "framework/values/text.h"

namespace obrix::posting {

namespace {

QString keyOf(const QString& type, Period period, const QString& code, qint64 number)
{
    // The padding keeps the parts apart: without it, code 1 with number 23 and code 12 with number
    // 3 would both end in 123.
    return type + zeroFilled(period.number(), 6) + padRight(code, 2) + QString::number(number);
}

} // namespace

void PaymentIndex::add(const Payment& payment)
{
    const qsizetype place = count_++;
    byId_.insert(letterOf(payment.book) + payment.id, place);
    if (payment.book != Book::Bank)
        return;
    // The first payment with a key keeps it; later ones are found by their ID only.
    if (const QString key = keyOf(documentType(payment), payment.period, payment.code, payment.number);
        !byKey_.contains(key))
        byKey_.insert(key, place);
}

std::optional<qsizetype> PaymentIndex::placeOf(const Hlaknif& line) const
{
    const qsizetype place = line.did.isEmpty()
                                ? byKey_.value(keyOf(line.dtyp, line.dobdobi, line.ddruh, line.dintcis), -1)
                                : byId_.value(line.dtyp.left(1) + line.did, -1);
    return place < 0 ? std::nullopt : std::optional(place);
}

} // namespace obrix::posting
