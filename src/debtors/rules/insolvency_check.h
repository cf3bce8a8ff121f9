#pragma once

#include "framework/data/books.h"

// The debtors checked against the public insolvency register: the user copies the result page of a search in the
// register, and the proceedings read from that text are matched with the open customer invoices. The text is only
// parsed and printed; nothing of it reaches the store, a command or a path.
namespace obrix::debtors {

/// One proceeding as the page shows it, each field cut to its width.
struct Proceeding {
    QString spis_zn, jmeno, ico, rc, dat_nar, adresa, stav, datum;
};

/// The most characters that a page may have.
constexpr qsizetype longestRegisterText = 1'000'000;

/// The proceedings of a page, in its order. Refuses a text that is too long.
std::vector<Proceeding> parseRegisterPage(const QString& text);

/// A proceeding of the printed list, with the open invoices of its debtor.
struct ListedProceeding {
    Proceeding found;
    bool matched = false;
    /// The first proceeding that found these invoices: the totals count a debtor with several proceedings once.
    bool first = false;
    int pocet = 0;
    Decimal dluzi;
};

/// Looks each company number up among the partner numbers of the open customer invoices first, then among their
/// company numbers.
std::vector<ListedProceeding> matchDebtors(Books& books, const std::vector<Proceeding>& proceedings);

/// What the list prints: `spis_zn`, `jmeno`, `ico`, `rc`, `dat_nar`, `adresa`, `stav`, `datum`, `pocet`, `dluzi`,
/// and `prvni`, which marks the proceedings whose debts the totals count.
Dataset insolvencyRows(const std::vector<ListedProceeding>& rows);

} // namespace obrix::debtors
