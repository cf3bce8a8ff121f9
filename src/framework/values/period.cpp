#include "framework/values/period.h"

#include <algorithm>

namespace obrix::inline values {

Period Period::plusMonths(int months) const
{
    const int count = year() * 12 + month() - 1 + months;
    return {count / 12, count % 12 + 1};
}

QDate Period::firstDay() const
{
    return {year(), std::clamp(month(), 1, 12), 1};
}

QDate Period::lastDay() const
{
    const QDate first = firstDay();
    return first.addDays(first.daysInMonth() - 1);
}

QString Period::toString() const
{
    return isEmpty() ? QString() : QString::asprintf("%04d/%02d", year(), month());
}

Period obdobi(QDate date)
{
    return date.isValid() ? Period(date.year(), date.month()) : Period();
}

} // namespace obrix::inline values
