/*
 * Foretells the row number of a desk's exchange difference and stores that difference through the
 * row writer.
 */
#include "cash/rules/revaluation.h"

#include "cash/rules/row_writer.h"
#include "posting/rules/periods.h"

namespace obrix::cash {

using namespace posting;

int differenceRow(Books& books, const Revaluation& revaluation)
{
    Pokl desk = books.pokl.find(Pokl::Drupo == revaluation.holding.code).value_or(Pokl{});
    // Only this local copy of the desk moves; the stored counter stays.
    passStoredRows(books, desk);
    return nextRowNumber(desk, revaluation.difference() <= 0);
}

Payment writeDifference(Books& books, const Revaluation& revaluation, const PostingLocks& locks)
{
    const QString& desk = revaluation.holding.code;
    // Without currency amounts, a foreign-currency desk changes only its CZK balance. A difference
    // of -120 is stored as 120 in caspov.
    Pokladna document{.obdpo = obd_pokl(books, desk),
                      .oznpo = desk,
                      .typpo = "U",
                      .datpo = revaluation.date,
                      .nazpo = revaluation.text,
                      .kurspo = revaluation.rate};
    (revaluation.difference() > 0 ? document.caspop : document.caspov) = revaluation.difference().abs();
    return Payment::of(vstpoklp(books, document, locks));
}

} // namespace obrix::cash
