#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// Two bounds that count while their box is ticked. A lower bound above the upper one means just that value.
template <class T>
struct Bounds {
    bool isOn = false;
    T from{}, to{};

    T last() const { return std::max(from, to); }
    bool admits(const T& value) const { return !isOn || (from <= value && value <= last()); }
};

/// A text that counts while its box is ticked, unless it is blank.
struct Wanted {
    bool isOn = false;
    QString text;

    QString value() const { return isOn ? text.trimmed() : QString(); }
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
