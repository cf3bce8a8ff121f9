#pragma once

#include "invoices/rules/buffer.h"

namespace obrix::invoices {

/// The register numbers of one side. An invoice belongs to the series of its type when the type has one or it is an
/// advance invoice, and else to the common series. A series runs through the year from a counter, or starts each month
/// from the month's number (301, 3001 or 30001 in March); either way it skips what the fiscal year has used.
class RegisterNumbers {
public:
    RegisterNumbers(Books& books, const Buffer& buffer);

    /// The number that the row would get after those forecast before. Nothing is written.
    int forecast(const Fakturyr& row);
    /// The number that draw() would give now.
    int peek(const Fakturyr& row) const;
    /// Uses the number up. The invoice has to be written in the same transaction.
    int draw(const Fakturyr& row);
    /// Whether an invoice of the row's series in the register has the row's number in this fiscal year.
    bool isTaken(const Fakturyr& row) const;

private:
    /// No value for the common series.
    using Series = std::optional<Drufakt>;

    template <class Row>
    Series seriesOf(const Row& row) const;
    int counterOf(const Series& series) const;
    /// Whether an invoice of the series has the number in this fiscal year, by its own type and advance mark.
    template <class Row>
    bool isHeld(const Table<Row>& table, const Series& series, int number) const;
    /// The first running number from `from` on that the series has not given yet.
    int firstFree(const Series& series, int from) const;
    int firstInMonth(const Series& series, Period period) const;
    int firstUnused(const Series& series, int from) const;

    Books& books_;
    Buffer buffer_;
    Dod company_;
    /// What a month's number is multiplied by; 0 for running numbers.
    int block_;
    /// The buffer's rows have their numbers for good.
    bool isFixed_;
    /// The next number by type code and, for monthly numbers, period.
    std::map<std::pair<QString, Period>, int> forecasts_;
};

/// Gives each row the number that storing them all would give it, and 0 when it has to wait. Fixed numbers stay.
void csbofa(Books& books, const Buffer& buffer);

} // namespace obrix::invoices
