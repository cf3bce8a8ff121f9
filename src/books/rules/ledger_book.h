#pragma once

#include "books/rules/conditions.h"

namespace obrix::books {

enum class BookLayout {
    Synthetic,
    SyntheticByCentre,
    Analytic,
    AnalyticInGroups,
    AnalyticByCentre,
    Items,
    ItemsByCentre,
    ItemsOfYear,
    AnalyticByPartner,
};

/// A centre code limits the book even in a company that uses no centres.
posting::LedgerSelection bookSelection(const Station& station, const LedgerConditions& conditions);

/// The general ledger book: fields of BookRow, or in the item layouts of LedgerItem, and the names of the accounts.
///
/// `nazev` and `synnazev` are the names in the report's language, `anazev`, `anazeva`, `snazev` and `snazeva` those
/// stored. The lines of one period bring their account's balance at the start of the year and of the month as `pocrok`
/// and `pocmes`; by centre those are the centre's, and the prefixes `poma_` and `poms_` give the analytic and the
/// synthetic account's.
Dataset ledgerBook(Books& books, const LedgerConditions& conditions, BookLayout layout);

} // namespace obrix::books
