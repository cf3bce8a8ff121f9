#pragma once

#include "framework/data/books.h"
#include "framework/values/dataset.h"

// The rows of the cash book's reports. The header and the lines of a split document hold the same money, and each
// report counts it once.
namespace obrix::cash {

/// For `r0poklw` and `r0poklw2`: the documents' own fields, the desk's name `pokladna`, the balances before and after
/// the row `pocatek` and `zustatek`, the amounts that count `prijem` and `vydej`, and each of these four in the desk's
/// currency under a name that ends in "m". A line whose header is listed counts nothing; it has its amount in `rozpis`.
Dataset cashBook(Books& books, const std::vector<Pokladna>& documents);

/// For `r0poklu`: the same with a row for each journal line on a counter account (`xkonto`, `xcastka`), or one row for
/// a document that has none. `xopak` marks a document's further rows.
Dataset postingListing(Books& books, const std::vector<Pokladna>& documents);

/// For `r0poklw3`: `cfmpo`, `nazpo` and the sums `caspop`, `caspov`, `caspo0` to `caspo2`. A split document counts by
/// its lines, and its header with what they leave.
Dataset sumsByPartner(Books& books, const std::vector<Pokladna>& documents);
/// The same for each description, which on bulk payments names the driver.
Dataset sumsByDriver(Books& books, const std::vector<Pokladna>& documents);

/// For `r0fyzicw`: the expenses paid to natural persons on those days, by partner, with the partner's `fna1`, `fna2`,
/// `fuli` and `fobe`. A header has only the amount that is not listed on its lines.
Dataset paymentsToPersons(Books& books, QDate from, QDate to);

} // namespace obrix::cash
