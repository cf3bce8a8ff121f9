#pragma once

#include "posting/rules/condition_bounds.h"

#include "framework/data/books.h"

namespace obrix::cash {

using posting::Bounds;

/// Which documents a print of the cash book takes. Each condition counts only while its switch is on.
struct BookConditions {
    /// All switched off, with the bounds that are offered first.
    static BookConditions initial(Books& books);

    Bounds<Period> periods;
    Bounds<qint64> rows, partners;
    Bounds<Decimal> amounts;
    Bounds<QDate> dates;
    bool byDesk = false, byDirection = false, bySymbol = false, byText = false;
    QString desk, text;
    /// Both, or neither, restrict nothing.
    bool receipts = false, expenses = false;
    qint64 symbol = 0;
};

struct SelectedDocuments {
    /// By desk, and there in the order of the book.
    std::vector<Pokladna> rows;
    /// The conditions in words: "POKL=P1 & PŘÍJMY".
    QString napis;
};

/// Refuses when no document meets the conditions.
SelectedDocuments selectDocuments(Books& books, const BookConditions& conditions);

} // namespace obrix::cash
