#pragma once

#include "framework/data/books.h"
#include "posting/rules/condition_bounds.h"

namespace obrix::bank {

using posting::Bounds;

/// A text that counts while its box is ticked, unless it is blank.
struct Wanted {
    bool on = false;
    QString text;

    QString value() const { return on ? text.trimmed() : QString(); }
};

/// Which bank items a print covers.
struct StatementConditions {
    /// Nothing ticked, and the usual bounds.
    static StatementConditions usual(Books& books);

    Bounds<Period> period;
    Wanted account;
    Bounds<int> statement;
    Bounds<QDate> date;
    Bounds<Decimal> amount;
    Bounds<qint64> symbol;
    /// Parts of the item's text and of the other party's account, in any letter case.
    Wanted text, counterAccount;
};

/// By account, then in the order of their entry.
std::vector<Platby> selectItems(Books& books, const StatementConditions& conditions);
/// "OBDOBĺ=2012/03 & BANK=B1"; empty when nothing is ticked.
QString conditionText(const StatementConditions& conditions);

} // namespace obrix::bank
