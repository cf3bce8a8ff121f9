#pragma once

#include "ledger/rules/draft.h"

// The closing of the previous year and the opening of this one, both computed from the previous year's books.
namespace obrix::ledger {

/// The accounts through which the year is closed and opened.
struct YearAccounts {
    static YearAccounts proposed(const Station& station);

    int opening = 0, closing = 0, profitAndLoss = 0, result = 0;
};

/// A line of the year-closing document.
struct ClosingLine {
    int ucet = 0, str = 0;
    Decimal md, dal;
};

/// What a run computes, and from which accounts.
struct YearClosing {
    YearAccounts accounts;
    std::vector<ClosingLine> closing;
    std::vector<Doklad1> opening;
};

/// The previous year's folder, as the company settings name it. Refuses when they name none.
QString previousYearFolder(Books& books);

/// Brings every account of the previous year to zero through the closing balance account and the profit and loss
/// account, and opens this year's balance-sheet accounts and the year's result through the opening balance account.
/// Opening lines of this year that are paired or carry a pairing mark are kept, and only the rest of each balance is
/// added. Refuses when either document's sides differ, when the folder is this year's own, another firm's or that of a
/// year which does not end just before this one, and when it holds no line of the previous year's months.
YearClosing computeYearClosing(Books& books, Books& previous, const YearAccounts& accounts);

/// Who signs both documents, and their dates.
struct YearSignature {
    QDate issued, event;
    int zauct = 0, odpoved = 0;
};

/// Stores this year's opening balance and, when `closePreviousYear`, the closing document into the previous year's
/// folder, and empties the work table. Both are computed again inside the transaction, by the accounts of `computed`,
/// so that what another station has posted into the previous year since `computed` was made is closed and opened as
/// well. Either both folders change or neither does. Refuses while another station has the previous year's headers
/// open, and as computeYearClosing() does.
void storeYearClosing(Books& books, Books& previous, WorkTables& work, const YearClosing& computed,
                      bool closePreviousYear, const YearSignature& signature);

/// The texts of the documents that a run writes.
inline constexpr const char* closingText = "Uzavření účtů";
inline constexpr const char* openingText = "Otevření účtů";

} // namespace obrix::ledger
