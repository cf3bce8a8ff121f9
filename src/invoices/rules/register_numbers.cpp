/*
 * Finds an invoice's register number, either from a counter that runs through the year or from the
 * highest number in the invoice's month. csbofa previews a whole buffer through forecast, which
 * remembers what it gave and moves no counter. peek ignores those forecasts, and draw takes peek's
 * number and moves a running series' counter past it. The buffer's own numbers count as used only
 * when they are fixed.
 */
#include "invoices/rules/register_numbers.h"

namespace obrix::invoices {

namespace {

int blockOf(int mode)
{
    return mode <= 1 ? 0 : mode == 2 ? 100 : mode == 3 ? 1000 : 10000;
}

/// The register and the buffers have these fields under the same names.
template <class Row>
Query<Row> inSeries(const Table<Row>& table, const QString& side, const std::optional<Drufakt>& series)
{
    const Query<Row> ofSide = table.where(Row::Smefa == side);
    return series ? ofSide.where(Row::Drufa == series->drufa) : ofSide;
}

} // namespace

// block_ is worked out from company_, so company_ has to stay declared before it. company_ is a
// copy made here, while counterOf reads the counters afresh and so sees what an earlier draw
// wrote.
RegisterNumbers::RegisterNumbers(Books& books, const Buffer& buffer)
    : books_(books), buffer_(buffer), company_(books.dod.row()),
      block_(blockOf(buffer.isSuppliers() ? company_.df_cis : company_.of_cis)),
      isFixed_(hasFixedNumbers(books, buffer))
{}

int RegisterNumbers::forecast(const Fakturyr& row)
{
    Series series = books_.drufakt.find(Drufakt::Drufa == row.drufa);
    if (!series && block_ == 0)
        return 0;
    if (series && !series->vl_rada && !(block_ == 0 ? row.zalohova : series->zalohova))
        series.reset();

    const Period period = block_ == 0 ? Period() : storingPeriod(books_, buffer_, row);
    // A 0 means that nothing was forecast for this key yet. With a counter at 7 and number 8
    // already held, the first row gets 7 and leaves 8; the second steps on to 9 and leaves 10.
    int& next = forecasts_[{series ? series->drufa : QString(), period}];
    if (block_ == 0)
        next = firstFree(series, next == 0 ? counterOf(series) : next);
    else
        next = next == 0 ? firstInMonth(series, period) : firstUnused(series, next);
    return next++;
}

int RegisterNumbers::peek(const Fakturyr& row) const
{
    const Series series = seriesOf(row);
    return block_ == 0 ? firstFree(series, counterOf(series))
                       : firstInMonth(series, storingPeriod(books_, buffer_, row));
}

int RegisterNumbers::draw(const Fakturyr& row)
{
    const int number = peek(row);
    // Monthly numbers have no counter: the written invoice is what uses the number up, and until
    // then the next call finds the same one.
    if (block_ != 0)
        return number;
    const Series series = seriesOf(row);
    // The counter would have no next number to hold: the series ends rather than starting again below.
    const Field& counter = series ? Drufakt::Cisfa.field() : (buffer_.isSuppliers() ? Dod::Dsfad : Dod::Dsfao).field();
    if (!counter.fits(number + 1))
        throw Refusal(series ? "Číselná řada faktur druhu " + series->drufa + " je vyčerpána !"
                             : QString("Číselná řada sborníkových čísel faktur je vyčerpána !"),
                      Refusal::Style::Stop);
    if (series)
        books_.drufakt.edit(*series, [&](Drufakt& type) { type.cisfa = number + 1; });
    else
        books_.dod.edit([&](Dod& company) { (buffer_.isSuppliers() ? company.dsfad : company.dsfao) = number + 1; });
    return number;
}

bool RegisterNumbers::isTaken(const Fakturyr& row) const
{
    return isHeld(books_.faktury, seriesOf(row), row.sbofa);
}

// The common series spans several types, so a condition on the type code would not do: each
// invoice with the number is assigned to its series first, and the codes are compared, empty for
// the common one.
template <class Row>
bool RegisterNumbers::isHeld(const Table<Row>& table, const Series& series, int number) const
{
    const auto codeOf = [](const Series& of) { return of ? of->drufa : QString(); };
    const auto sameNumber =
        table.where(Row::Smefa == buffer_.side && Row::Sbofa == number && Row::Obdfa >= company_.dobdu1);
    return std::ranges::any_of(sameNumber.rows(),
                               [&](const Row& other) { return codeOf(seriesOf(other)) == codeOf(series); });
}

int RegisterNumbers::firstFree(const Series& series, int from) const
{
    int number = from;
    while (isHeld(books_.faktury, series, number) || (isFixed_ && isHeld(buffer_.rows, series, number)))
        ++number;
    return number;
}

template <class Row>
RegisterNumbers::Series RegisterNumbers::seriesOf(const Row& row) const
{
    const auto type = books_.drufakt.find(Drufakt::Drufa == row.drufa);
    return type && (type->vl_rada || row.zalohova) ? type : std::nullopt;
}

int RegisterNumbers::counterOf(const Series& series) const
{
    const auto common = buffer_.isSuppliers() ? Dod::Dsfad : Dod::Dsfao;
    return std::max(series ? series->cisfa : common(books_.dod.row()), 1);
}

int RegisterNumbers::firstInMonth(const Series& series, Period period) const
{
    const auto highestOf = [&]<class Row>(const Table<Row>& table) {
        return inSeries(table, buffer_.side, series).where(Row::Obdfa == period).max(Row::Sbofa).value_or(0);
    };
    const int highest = std::max(highestOf(books_.faktury), isFixed_ ? highestOf(buffer_.rows) : 0);
    // With March's highest at 317 the search starts at 318; an April without invoices, in blocks
    // of 100, starts at 4 * 100 + 1 = 401. If March has run on and used 401, April gets 402,
    // because firstUnused looks at the whole year.
    return firstUnused(series, (highest != 0 ? highest : period.month() * block_) + 1);
}

int RegisterNumbers::firstUnused(const Series& series, int from) const
{
    int number = from;
    const auto isUsedIn = [&]<class Row>(const Table<Row>& table) {
        const auto thisYear = inSeries(table, buffer_.side, series).where(Row::Obdfa >= company_.dobdu1);
        return thisYear.where(Row::Sbofa == number).exists();
    };
    while (isUsedIn(books_.faktury) || (isFixed_ && isUsedIn(buffer_.rows)))
        ++number;
    return number;
}

void csbofa(Books& books, const Buffer& buffer)
{
    if (hasFixedNumbers(books, buffer))
        return;
    books.transaction([&] {
        // One object serves all the rows: its forecasts_ keep two rows of a series from getting
        // the same number.
        RegisterNumbers numbers(books, buffer);
        buffer.rows.all().edit(
            [&](Fakturyr& row) { row.sbofa = obd_ulozit(books, buffer, row) ? numbers.forecast(row) : 0; });
    });
}

} // namespace obrix::invoices
