#pragma once

#include "books/rules/rows.table.h"
#include "framework/data/books.h"

// The lines of an account across the fiscal years that the company knows, each read from its own books.
namespace obrix::books {

struct HistoryConditions {
    /// From the opening of the first earlier year named, up to the period of the last internal document, for every
    /// account, centre and job.
    explicit HistoryConditions(Books& books);

    /// The first and the last period.
    Period qqobd1, qqobd2;
    /// The first and the last account.
    int qqucet1 = 0, qqucet2;
    /// The centre code.
    int qqstr = 999;
    /// The job pattern.
    QString qqzak = "*";
};

struct HistoryYear {
    int year = 0;
    /// Empty for the books in use.
    QString folder;
};

/// The earlier years of the memo, each once as its first line names it, then the year in use from its own folder.
std::vector<HistoryYear> historyYears(Books& books);

struct History {
    /// `TISK`: by account, period, document and record.
    std::vector<HistoryLine> lines;
    /// Why years were left out, to be told.
    QStringList problems;
};

/// Reads each fiscal year once, within its own periods; the opening balance only of the year at whose opening the
/// range starts.
History history(Books& books, const HistoryConditions& conditions, const std::vector<HistoryYear>& years);

} // namespace obrix::books
