/*
 * Converts dates to text and back, counts the days between them and reads the system clocks.
 */
#include "framework/values/dates.h"

#include <chrono>

namespace obrix::inline values {

QString dateText(QDate date)
{
    if (!date.isValid())
        return {};
    const int year = date.year();
    // The digits below cover only years of up to four digits without a sign; others take the
    // slower formatting.
    if (year < 0 || year > 9999)
        return QString::asprintf("%02d.%02d.%04d", date.day(), date.month(), year);
    // A list shows thousands of dates, and the format string would be read for each.
    const auto digit = [](int number) { return QChar(u'0' + number % 10); };
    const QChar text[] = {digit(date.day() / 10),
                          digit(date.day()),
                          u'.',
                          digit(date.month() / 10),
                          digit(date.month()),
                          u'.',
                          digit(year / 1000),
                          digit(year / 100),
                          digit(year / 10),
                          digit(year)};
    return QString(text, std::size(text));
}

QString dateTimeText(const QDateTime& time)
{
    return time.isValid() ? dateText(time.date()) + u' ' + time.time().toString("HH:mm:ss") : QString();
}

QDate parseDate(QStringView text)
{
    // Day and month may lack a leading zero, but the year needs four characters. "31.2.2012"
    // passes the checks here and still gives an invalid date, because QDate refuses it.
    const auto parts = text.split(u'.');
    if (parts.size() != 3 || parts[2].trimmed().size() != 4 || parts[2].toInt() <= 0)
        return {};
    return {parts[2].toInt(), parts[1].toInt(), parts[0].toInt()};
}

std::optional<int> daysBetween(QDate from, QDate to)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    // The result is negative when `to` is the earlier date.
    return static_cast<int>(from.daysTo(to));
}

QDateTime Clock::now() const
{
    // Whole seconds drop the milliseconds, so two readings within one second are equal.
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

qint64 Clock::runningSeconds() const
{
    using namespace std::chrono;
    // The steady clock never goes back, but its starting point is arbitrary: only the difference
    // of two readings has a meaning.
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace obrix::inline values
