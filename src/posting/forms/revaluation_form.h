#pragma once

#include "posting/rules/revaluation.h"

namespace obrix::posting {

/// What sets the revaluation of the cash desks apart from that of the bank accounts.
struct RevaluedBook {
    Book book;
    QString question, title;
    /// The caption of the desk or account, and the question whether to leave it out.
    QString caption, skipQuestion;
    /// Ends the summary.
    QString holdings;
    int textWidth;
    /// The number that the document would get.
    std::function<int(Books&, const Revaluation&)> rowNumber;
    DifferenceWriter write;
};

/// Offers each foreign-currency desk or account in turn, and stores each one confirmed before it offers the next. No
/// other station can have the documents of the book open meanwhile.
void runRevaluation(Books& books, const RevaluedBook& revalued);

} // namespace obrix::posting
