#pragma once

#include <QDate>
#include <QString>
#include <compare>

namespace obrix::inline values {

/// An accounting period, YYYYMM. Month 00 holds a year's opening balance and month 13 its closing document; 0 is no
/// period. Users can type any month, so nothing here fails on one.
class Period {
public:
    constexpr Period() = default;
    constexpr explicit Period(int yyyymm) : number_(yyyymm) {}
    constexpr Period(int year, int month) : number_(year * 100 + month) {}

    constexpr int number() const { return number_; }
    constexpr int year() const { return number_ / 100; }
    constexpr int month() const { return number_ % 100; }
    constexpr bool isEmpty() const { return number_ == 0; }
    constexpr bool isCalendarMonth() const { return month() >= 1 && month() <= 12; }

    /// The next calendar month: January follows both 12 and 13.
    constexpr Period next() const { return month() >= 12 ? Period(year() + 1, 1) : Period(number_ + 1); }
    /// The calendar month before: last December precedes both 01 and 00.
    constexpr Period previous() const { return month() <= 1 ? Period(year() - 1, 12) : Period(number_ - 1); }
    Period plusMonths(int months) const;
    constexpr Period plusYears(int years) const { return {year() + years, month()}; }

    /// Month 00 counts as January, and a month above 12 as December. An empty period gives an empty date.
    QDate firstDay() const;
    QDate lastDay() const;

    /// "2012/03"; an empty period gives an empty text.
    QString toString() const;

    constexpr auto operator<=>(const Period&) const = default;

private:
    int number_ = 0;
};

/// The period of a date; an empty date gives an empty period.
Period obdobi(QDate date);

} // namespace obrix::inline values
