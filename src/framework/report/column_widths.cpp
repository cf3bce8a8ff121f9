#include "framework/report/column_widths.h"

#include <algorithm>
#include <numeric>

namespace obrix::report {
namespace {

/// A text wider than this is not worth a smaller font.
constexpr double longText = 60;
constexpr double gentlestScale = 0.82;
constexpr double airBetweenColumns = 4;

template <class Measure>
double total(const std::vector<ColumnNeed>& needs, Measure measure)
{
    return std::accumulate(needs.begin(), needs.end(), 0.0,
                           [&](double sum, const ColumnNeed& need) { return sum + measure(need); });
}

double capped(const ColumnNeed& need, double cap)
{
    return std::max(need.least, std::min(need.natural, cap));
}

/// The widest that any text may be, if all columns are to fit.
double capFor(const std::vector<ColumnNeed>& needs, double room)
{
    double low = 0, high = room;
    while (high - low > 0.01) {
        const double cap = (low + high) / 2;
        (total(needs, [&](const ColumnNeed& need) { return capped(need, cap); }) > room ? high : low) = cap;
    }
    return low;
}

/// Hands out the spare room in proportion to the wishes, and no more than them when `limited`.
template <class Wish>
void handOut(std::vector<double>& widths, const std::vector<ColumnNeed>& needs, double room, bool limited, Wish wish)
{
    const double spare = room - std::accumulate(widths.begin(), widths.end(), 0.0);
    const double wished = total(needs, wish);
    if (spare <= 0 || wished <= 0)
        return;
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] += wish(needs[i]) * (limited ? std::min(1.0, spare / wished) : spare / wished);
}

} // namespace

ColumnWidths fitColumns(const std::vector<ColumnNeed>& needs, double room, double padding)
{
    const double wanted = total(needs, [](const ColumnNeed& need) { return capped(need, longText); });
    const double least = total(needs, [](const ColumnNeed& need) { return need.least; });
    ColumnWidths fit{.scale = std::min(std::clamp(room / wanted, gentlestScale, 1.0), room / least)};

    // The padding of a cell keeps its size when the font gets smaller: each column gets back what scaling took of it.
    double kept = padding * (1 - fit.scale);
    if (least * fit.scale + kept * double(needs.size()) > room)
        kept = 0;
    room = (room - kept * double(needs.size())) / fit.scale;
    const double cap = capFor(needs, room);
    for (const ColumnNeed& need : needs)
        fit.widths.push_back(capped(need, cap));
    handOut(fit.widths, needs, room, true, [](const ColumnNeed& need) { return need.comfortable - need.natural; });
    handOut(fit.widths, needs, room, true, [](const ColumnNeed& need) { return need.fixed ? 0 : airBetweenColumns; });
    handOut(fit.widths, needs, room, false, [](const ColumnNeed& need) { return need.stretches ? need.natural : 0; });
    handOut(fit.widths, needs, room, false, [](const ColumnNeed& need) { return need.fixed ? 0 : need.natural; });
    handOut(fit.widths, needs, room, false, [](const ColumnNeed& need) { return need.natural; });

    for (double& width : fit.widths)
        width = width * fit.scale + kept;
    return fit;
}

} // namespace obrix::report
