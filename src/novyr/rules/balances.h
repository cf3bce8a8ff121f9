#pragma once

#include "framework/data/year_end_balances.h"

#include <optional>
#include <set>

namespace obrix::inline data {
class Books;
}

// The balances of the new year's desks and accounts once the steps have placed its documents: each opens the year as
// it did and holds the documents of the year that the new folder now has, as a recount in the books leaves it. So the
// documents that the new folder held of its own, or that stayed behind where a step did not run, count as they are.
namespace obrix::novyr {

/// The months of the new year.
struct NewYear {
    Period first, last;
};

/// As the new folder's settings give them where they begin the year at `first`, else the twelve months from it.
NewYear newYearOf(Books& fresh, Period first);

/// What each desk opens the new year with, by its code.
using DeskOpenings = std::map<QString, CrownsAndCurrency>;

/// What the new folder's desks opened the year with before the run: each one's balance less its documents of the year.
DeskOpenings heldDeskOpenings(Books& fresh, const NewYear& year);

/// The codes of the desks that the new folder holds documents of the year for, of its own: other than those of the old
/// folder, which an earlier run may have carried.
std::set<QString> desksWithDocuments(Books& fresh, const QString& oldFolder, Period first);

/// What the desks that the new folder copied from the old one ended the old year with there; only those of `only`
/// where it is given.
DeskOpenings oldYearEndDesks(Books& fresh, const QString& oldFolder, Period first,
                             const std::optional<std::set<QString>>& only = std::nullopt);

/// Each desk of a known opening starts from it, with its documents of the year chained anew.
void recountDesks(Books& fresh, const DeskOpenings& openings, const NewYear& year);

/// Each account starts from its opening balance of the year.
void recountAccounts(Books& fresh, const NewYear& year);

} // namespace obrix::novyr
