#pragma once

#include "books/rules/rows.table.h"
#include "framework/data/books.h"

#include <QList>

// The costs and revenues of a range of periods beside those of a comparison range, for the firm or by cost centre.
namespace obrix::books {

struct CostConditions {
    /// The period of the last internal document, against its fiscal year up to it.
    explicit CostConditions(Books& books);

    /// By centres, or the firm as a whole.
    bool byCentres = false;
    /// The range and the comparison range.
    Period qqood, qqodo, qqmod, qqmdo;
    /// 1 totals or by periods, 2 synthetic accounts, 3 analytic accounts, 4 single lines.
    int volxx = 1;
    /// 1 all centres together, 2 each centre apart.
    int volyy = 1;
    /// 1 profit, 2 revenues, 3 costs.
    int volzz = 1;
    /// The comparison taken to the length of the range.
    bool qqprum = false;
    /// The centres, numbers separated by commas; blank for all.
    QString _pstr;

    bool perCentre() const { return byCentres && volyy == 2; }
    /// Whether the comparison range is given the length of the range.
    bool sameLength() const { return volxx == 1 && !perCentre(); }
    bool averaged() const { return qqprum && (byCentres ? !sameLength() : volxx == 2 || volxx == 3); }
};

/// The months of a range, both ends counted.
int monthsOf(Period from, Period to);

/// The centres of a list such as "101, 102"; blank for all. Refuses anything but numbers separated by commas.
std::optional<QList<int>> centreList(const QString& text);

struct Costs {
    std::vector<CostRow> rows;
    std::vector<CostLine> lines;
    /// Why the previous year was left out, to be told.
    QStringList problems;
};

/// Sums the classes of costs and revenues in both ranges, the previous year's books for periods before the fiscal
/// year; single lines only of the range and of this year's books. With the totals by periods the comparison range is
/// first given the range's length.
Costs costsAndRevenues(Books& books, CostConditions& conditions);

} // namespace obrix::books
