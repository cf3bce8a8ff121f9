#pragma once

#include "framework/data/books.h"
#include "framework/values/period.h"

#include <vector>

// The memo `DCROKY` of the company record has a line for each earlier year: the year in 4 characters, its data folder
// in 40, and a carriage return.
namespace obrix::masterdata {

struct PreviousYear {
    /// The year.
    int mrok = 0;
    /// Its data folder: absolute, or relative to the start folder.
    QString mcesta;

    bool operator==(const PreviousYear&) const = default;
};

std::vector<PreviousYear> previousYears(const QString& memo);

/// In the order of the years. Those before 1995 or after the fiscal year are left out.
QString previousYearsMemo(std::vector<PreviousYear> years, int fiscalYear);

/// A folder as the memo can hold it: relative to the start folder when it lies inside that, else in full, or else
/// relative all the same. Throws Refusal when none fits.
QString previousYearFolder(const QString& startFolder, const QString& folder);

/// The data folder of the previous fiscal year, as the company settings name it; none when they name none.
std::optional<QString> lastYearFolder(Books& books);

/// Whether a folder named as another year's is the open company's own, under another spelling or through a link, so
/// that reading it as that year would count this year twice.
bool isThisYearsFolder(const Station& station, const QString& folder);

/// Refuses the books of another year that belong to another firm: their settings give another registration number
/// (IČO) and another name. A number that either side has not filled in tells nothing, and so does another number
/// under the same name, as of a firm whose number was mended since.
void requireSameFirm(Books& books, const Books& otherYear);

/// Refuses the books named as last year's when they belong to another firm, or when their settings give a fiscal year
/// that does not end in the month before this one begins, as a path left at an older year does. Settings of old that
/// give no bounds pass, and so do all when this year's give none.
void requireLastYear(Books& books, const Books& lastYear);

/// What to tell of a folder of the previous year that is this year's own.
QString thisYearsFolderText(const Station& station, const QString& folder);

} // namespace obrix::masterdata
