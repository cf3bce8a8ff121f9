#pragma once

#include "framework/data/station.h"

#include <functional>

// The indicator groups by which the graphs and the monthly balances analyse the books: one account typed by the user,
// or one of the economic indicators built from classes, groups and synthetic accounts of the chart.
namespace obrix::books {

constexpr int indicatorGroupCount = 21;

/// A group of the list: which turnovers it takes, what labels it, and whether its amounts are turned to credit less
/// debit.
struct IndicatorGroup {
    /// Of an analytic account and a centre.
    std::function<bool(int ucet, int str)> podm;
    QString napis;
    bool imin = false;
};

/// `skuctu(0)`: the entries of the list, in the interface language.
QStringList indicatorList(const Station& station);

/// `skuctu`: group 1 to 21. `account` is the analytic account of group 1, the synthetic one of group 2; a centre other
/// than 999 limits every group in a company with centres, one ending in 99 to its hundred.
IndicatorGroup skuctu(const Station& station, int group, int account, int centre);

/// `txg`: a label of the groups in the interface language; a text that is not among them stays as it is.
QString txg(const Station& station, const QString& czech, const QString& german = {}, const QString& english = {});

} // namespace obrix::books
