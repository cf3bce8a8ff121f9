#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// A null QDate is the empty date. It sorts before every other.
namespace obrix::inline values {

/// "15.03.2012"; an empty date gives an empty text.
QString dateText(QDate date);
/// "15.03.2012 10:04:00"
QString dateTimeText(const QDateTime& time);
/// Reads day, month and four-digit year with dots between them. Anything else gives an empty date.
QDate parseDate(QStringView text);
/// `to` minus `from`, or no value when either is empty.
std::optional<int> daysBetween(QDate from, QDate to);

/// Where the time comes from, so that tests can set it.
class Clock {
public:
    virtual ~Clock() = default;
    /// Local time, to the second. Its user or the network may set it back or forward at any moment.
    virtual QDateTime now() const;
    QDate today() const { return now().date(); }
    /// Seconds since some moment of this run, which setting the time does not move: for how long something lasted.
    virtual qint64 runningSeconds() const;
};

} // namespace obrix::inline values
