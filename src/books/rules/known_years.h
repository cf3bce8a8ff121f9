#pragma once

#include "framework/data/books.h"

// The fiscal years whose books the company knows: its own, the previous one and those of the memo of earlier years.
namespace obrix::books {

struct KnownYear {
    int year = 0;
    /// Empty for the books in use.
    QString folder;
    Period first, last;
    bool current = false;
};

struct KnownYears {
    /// Ascending by year, each year once; a folder whose company record could not be read is left out.
    std::vector<KnownYear> years;
    /// Why a folder was left out, to be told; a folder without a company record is left out without a word.
    QStringList problems;
};

/// `hl_roky`: the year in use first, then the previous year's folder, then the memo's, the first found of each year.
KnownYears knownYears(Books& books);

} // namespace obrix::books
