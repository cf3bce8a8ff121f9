#include "framework/values/dates.h"

namespace obrix::inline values {

QString dateText(QDate date)
{
    return date.isValid() ? QString::asprintf("%02d.%02d.%04d", date.day(), date.month(), date.year()) : QString();
}

QString dateTimeText(const QDateTime& time)
{
    return time.isValid() ? dateText(time.date()) + u' ' + time.time().toString("HH:mm:ss") : QString();
}

QDate parseDate(QStringView text)
{
    const auto parts = text.split(u'.');
    if (parts.size() != 3 || parts[2].trimmed().size() != 4 || parts[2].toInt() <= 0)
        return {};
    return {parts[2].toInt(), parts[1].toInt(), parts[0].toInt()};
}

std::optional<int> daysBetween(QDate from, QDate to)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    return static_cast<int>(from.daysTo(to));
}

QDateTime Clock::now() const
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

} // namespace obrix::inline values
