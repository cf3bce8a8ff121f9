#pragma once

#include "posting/rules/book.h"

namespace obrix::posting {

/// What the user chose to close.
struct ClosingChoice {
    /// Only the entry periods are to move on.
    bool isForEntry = false;
    /// The desks, accounts or invoice types ticked; there may be none.
    QStringList codes;
};

/// `uzaverp`, the dialog: which units of a book that keeps a period for each are closed for `month`.
std::optional<ClosingChoice> askClosing(Books& books, Book book, Period month);

} // namespace obrix::posting
