#pragma once

#include "framework/store/condition.h"

namespace obrix::vat {

/// The months, both included, for which a filing or a list is made.
struct TaxPeriod {
    Period from, to;

    bool contains(Period period) const { return from <= period && period <= to; }
    template <class Row>
    Where<Row> covers(Column<Row, Period> column) const
    {
        return between(column, from, to);
    }

    /// 0 unless the range is one month.
    int month() const { return from == to ? from.month() : 0; }
    /// 0 unless the range is a calendar quarter.
    int quarter() const
    {
        return from.isCalendarMonth() && from.month() % 3 == 1 && to.number() == from.number() + 2 ? to.month() / 3 : 0;
    }
    /// "2012/03" or "2012/01-2012/03".
    QString toString() const { return from == to ? from.toString() : from.toString() + '-' + to.toString(); }
};

} // namespace obrix::vat
