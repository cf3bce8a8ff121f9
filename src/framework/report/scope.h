#pragma once

#include <memory>
#include <vector>

namespace obrix::report {

/// Where the printing stands in one of a document's datasets.
struct Cursor {
    /// The rows chosen and sorted by the layout; null for all rows as they come.
    std::shared_ptr<const std::vector<int>> order;
    int at = 0;
    /// The positions that sums run over: the group being printed.
    int from = 0;
    int to = 0;

    bool hasRow() const { return at < to; }
    int row() const { return order ? (*order)[at] : at; }
};

/// All that an expression's value depends on.
struct Scope {
    /// One for each dataset; the document's main rows come first.
    std::vector<Cursor> cursors;
    int page = 1;
    int pages = 1;
    int copy = 1;
};

} // namespace obrix::report
