/*
 * Month arithmetic, calendar days and text are all worked out from the year and month parts of the
 * YYYYMM number.
 */
#include "framework/values/period.h"

#include <algorithm>

namespace obrix::inline values {

Period Period::plusMonths(int months) const
{
    // Months are counted from zero: 201211 plus 3 gives 24157, which is year 2013, remainder 1, so
    // 201302. Month 13 counts as the next January.
    const int count = year() * 12 + month() - 1 + months;
    return {count / 12, count % 12 + 1};
}

QDate Period::firstDay() const
{
    // An empty period has year 0, which QDate does not know, so the date is invalid.
    return {year(), std::clamp(month(), 1, 12), 1};
}

QDate Period::lastDay() const
{
    const QDate first = firstDay();
    return first.addDays(first.daysInMonth() - 1);
}

QString Period::toString() const
{
    if (isEmpty())
        return {};
    if (year() < 0 || year() > 9999 || month() < 0 || month() > 99)
        return QString::asprintf("%04d/%02d", year(), month());
    // A list shows a period in every row, and the format string would be read for each.
    const auto digit = [](int number) { return QChar(u'0' + number % 10); };
    const QChar text[] = {digit(year() / 1000), digit(year() / 100), digit(year() / 10), digit(year()), u'/',
                          digit(month() / 10),  digit(month())};
    return QString(text, std::size(text));
}

Period obdobi(QDate date)
{
    return date.isValid() ? Period(date.year(), date.month()) : Period();
}

} // namespace obrix::inline values
