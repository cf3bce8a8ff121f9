/*
 * Turns what is typed into boxes of fixed places into dates and periods, and does the arithmetic
 * of period bounds. LineBox handles keys and arrows and calls read() and stepped() here; read()
 * returns a value or throws through refuseInput(). Parts left blank in a date come from the form's
 * working date. A bound is either a month that recurs yearly or a full period such as 202603, told
 * apart by lastMonthBound, and stepping, admitting and clamping treat the two differently.
 */
#include "framework/data/zq.h"
#include "framework/ui/boxes.h"
#include "framework/ui/controls/line_box.h"
#include "framework/ui/form.h"
#include "framework/ui/ranges.h"

#include <QRegularExpression>

namespace obrix::ui {

namespace {

/// Bounds up to this are months.
constexpr int lastMonthBound = 100;
// The ceiling for admits() when obd_max is only a month and so sets no last year.
constexpr int lastPeriod = 210012;

/// A year typed with two digits is the one of those digits that lies at most this many years after the working date's,
/// and less than a hundred before it: a due date or a lease runs into the next years, a birth date lies far back.
constexpr int twoDigitYearsAhead = 20;

int fullYear(int twoDigits, int workingYear)
{
    // With the working year 2026 the latest is 2046: "46" gives 2046, while "47" gives 2047 first
    // and falls back to 1947.
    const int latest = workingYear + twoDigitYearsAhead;
    const int year = latest - latest % 100 + twoDigits;
    return year > latest ? year - 100 : year;
}

class DateBox : public LineBox {
public:
    using LineBox::LineBox;

    QString display(const Value& value) const override { return dateText(value.toDate()); }

protected:
    int screenChars() const override { return 10; }
    QString places() const override { return "00.00.0000"; }
    bool isFull(const QString& text) const override { return !text.contains(u' '); }

    Value read() const override
    {
        const QStringList parts = typedParts();
        // Must come before the defaults below: an emptied box means no date, whereas "5" alone is
        // the 5th of the working month and year.
        if (parts.join(QString()).isEmpty())
            return QDate();
        const QDate working = form().zq().station.datum;
        const int year = parts[2].isEmpty()     ? working.year()
                         : parts[2].size() == 2 ? fullYear(parts[2].toInt(), working.year())
                                                : parts[2].toInt();
        const QDate date(year, parts[1].isEmpty() ? working.month() : parts[1].toInt(), parts[0].toInt());
        // A blank day becomes 0 and is refused here, as is a year typed with one or three digits,
        // which is taken literally.
        if (!date.isValid() || year < 1900)
            refuseInput("Neplatné datum.");
        return date;
    }
};

/// Which periods a box pulls into its bounds.
enum class Clamp { never, typed, always };

class PeriodBox : public LineBox {
public:
    PeriodBox(Binding binding, PeriodBounds bounds, Clamp clamp)
        : LineBox(std::move(binding)), bounds_(bounds), clamp_(clamp)
    {}

    QString display(const Value& value) const override { return value.toPeriod().toString(); }
    void leave(Key key) override
    {
        // An untouched value never passes through read(), so it is pulled into the bounds here.
        // Clamp::typed leaves it as it was stored.
        if (clamp_ == Clamp::always && !isEdited() && !isReadOnly())
            binding.set(withinBounds(binding.get().toPeriod()));
        LineBox::leave(key);
    }

protected:
    int screenChars() const override { return 7; }
    QString places() const override { return "0000/00"; }
    bool isFull(const QString& text) const override { return !text.contains(u' '); }
    bool hasArrows() const override { return true; }

    Value stepped(const Value& value, bool up) const override
    {
        const Period from = value.toPeriod();
        if (from.isEmpty() && bounds_.obd_max <= lastMonthBound)
            return obdobi(form().zq().station.datum);
        const Period to = up ? bounds_.stepUp(from) : bounds_.stepDown(from);
        // A step out of bounds keeps the old value: with months 1 to 12, up from 2100/12 would
        // give 2101/01 and stays.
        return bounds_.admits(to) ? to : from;
    }

    Value read() const override
    {
        const QStringList parts = typedParts();
        Period period(parts[0].toInt(), parts[1].toInt());
        // A month typed alone over the first places is a month of the year shown, or of the working date's year.
        static const QRegularExpression month(QRegularExpression::anchoredPattern("\\d{1,2}"));
        // The digits overwrite the year's places, so "3" over 2026/05 reads as the year 3026; the
        // keys themselves show that March 2026 is meant.
        if (const QString keyed = keyedFromStart(); month.match(keyed).hasMatch()) {
            const Period shown = binding.get().toPeriod();
            const int year = shown.isEmpty() ? form().zq().station.datum.year() : shown.year();
            period = Period(year, keyed.toInt());
            // A fiscal year may span two calendar years: the month is the one within it.
            if (bounds_.obd_max > lastMonthBound && !bounds_.admits(period))
                for (const int other : {year + 1, year - 1})
                    if (bounds_.admits(Period(other, keyed.toInt()))) {
                        // In 202504 to 202603 with 2025/10 shown, "2" gives 2025/02, which is
                        // outside, and so becomes 2026/02.
                        period = Period(other, keyed.toInt());
                        break;
                    }
        }
        if (bounds_.obd_max > lastMonthBound && !bounds_.admits(period))
            refuseInput("Zadejte období od " + Period(bounds_.obd_poc ? bounds_.obd_poc : bounds_.obd_min).toString() +
                        " do " + Period(bounds_.obd_max).toString() + ".");
        if (!period.isEmpty() && (period.year() < 1000 || !bounds_.admits(period)))
            refuseInput("Neplatné období.");
        // Full-period bounds have refused outsiders by now, so clamping mostly serves month
        // bounds; an empty period stays empty.
        return withinBounds(period);
    }

private:
    Period withinBounds(Period period) const
    {
        return clamp_ != Clamp::never && !period.isEmpty() ? bounds_.clamped(period) : period;
    }

    PeriodBounds bounds_;
    Clamp clamp_;
};

} // namespace

Period PeriodBounds::stepUp(Period period) const
{
    const int number = period.number();
    // Month bounds wrap into the next year: with 4 to 9, 2026/09 steps to 2027/04.
    if (obd_max <= lastMonthBound)
        return period.month() >= obd_max ? Period(period.year() + 1, obd_min) : Period(number + 1);
    if (number < obd_min)
        return Period(obd_min);
    if (number >= obd_max)
        return Period(obd_max);
    // If obd_max lies in the same year yet above December, its month number exceeds 12, and the
    // step goes straight to it.
    if (period.month() >= 12)
        return Period(obd_max).year() > period.year() ? period.next() : Period(obd_max);
    return Period(number + 1);
}

Period PeriodBounds::stepDown(Period period) const
{
    const int number = period.number();
    if (obd_min <= lastMonthBound) {
        if (period.month() <= obd_min)
            return {period.year() - 1, obd_max};
        return period.month() > obd_max ? Period(period.year(), obd_max) : Period(number - 1);
    }
    // obd_poc, when set, is a further stop below obd_min, reached by stepping down from it.
    const Period lowest(obd_poc ? obd_poc : obd_min);
    if (number <= obd_min)
        return lowest;
    if (period.month() <= 1)
        return period.year() > Period(obd_min).year() ? period.previous() : lowest;
    return Period(number - 1);
}

bool PeriodBounds::admits(Period period) const
{
    // Month bounds admit by number alone and do not check the month; keeping it within them is
    // left to clamped().
    const int lowest = obd_min <= lastMonthBound ? 0 : obd_poc ? obd_poc : obd_min;
    return period.number() >= lowest && period.number() <= (obd_max <= lastMonthBound ? lastPeriod : obd_max);
}

Period PeriodBounds::clamped(Period period) const
{
    // A month bound takes the period's own year, so only the month moves: with 4 to 9, 2026/11
    // becomes 2026/09.
    const auto bound = [&](int limit) {
        return limit <= lastMonthBound ? Period(period.year(), limit) : Period(limit);
    };
    return std::max(std::min(period, bound(obd_max)), bound(obd_min));
}

Box date(Binding value)
{
    return Box(std::make_shared<DateBox>(std::move(value)));
}

// With obd_poc set nothing is clamped, since clamped() knows only obd_min and would lift the
// admitted periods below it.
Box period(Binding value, PeriodBounds bounds)
{
    return Box(
        std::make_shared<PeriodBox>(std::move(value), bounds, bounds.obd_poc == 0 ? Clamp::always : Clamp::never));
}

Part periodRange(Period& from, Period& to, PeriodBounds bounds, bool typedWithinBounds)
{
    const Clamp clamp = typedWithinBounds ? Clamp::typed : Clamp::never;
    const auto box = [&](Period& end) { return Box(std::make_shared<PeriodBox>(end, bounds, clamp)); };
    return orderedPair(box(from), box(to));
}

} // namespace obrix::ui
