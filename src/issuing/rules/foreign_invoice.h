#pragma once

#include "issuing/rules/issue_store.h"

// The invoice in a foreign language and currency, issued under one of the user's forms, which gives its captions,
// currency, invoice type, centre and tax kind. The whole amount enters the invoice ledger untaxed. A proforma is
// numbered in the same series; it leaves a marker among the prepared items, from which the real invoice takes its
// items later.

namespace obrix::issuing {

/// What a form gives every invoice of one run.
struct ForeignRun {
    /// The form as chosen; for a correction its captions come from the copy instead.
    Faktvz form;
    /// `pp_kurs`: the rate, kept from one invoice to the next of the run.
    Decimal rate;
    /// `qqpom`: the units of the currency that the rate is for.
    int units = 1;
    /// The invoice type's flag of advance invoices, which a proforma's pending row takes.
    bool advanceType = false;
};

struct ForeignDocument {
    IssuedDocument head;
    /// `llprof`.
    bool proforma = false;
    ForeignRun run;
    /// `vybafm`, `vybcis`: the group of prepared items taken last.
    qint64 takenCustomer = 0, takenProforma = 0;
    /// The markers of the proforma whose items the rows hold; the store marks them with the items taken by hand.
    std::vector<RecordNumber> markers;
    /// The decimals the form rounded the total to; none when no form has shown it.
    std::optional<int> roundedTo;
};

/// The run of a chosen form: a rate of 0 starts from the currency's rate.
ForeignRun foreignRun(Books& books, const Faktvz& form);

/// A new invoice of the run dated `today`, with its blank rows.
ForeignDocument newForeign(Books& books, const ForeignRun& run, QDate today);

/// The layout a form prints with: the user's "FAKTC" + suffix.
QString foreignLayout(const Faktvz& form);

/// The line amount: quantity times price, or the price without a quantity, with VAT added unless prices hold it.
void foreignLine(const Dodf& settings, IssuedItem& item);

/// The partner's name, address, numbers, country and due days.
void takeForeignPartner(ForeignDocument& document, const Afm& partner);

/// A group of prepared items that waits: its customer and its proforma number, 0 for items prepared by hand.
struct PreparedGroup {
    qint64 customer = 0, proforma = 0;
    auto operator<=>(const PreparedGroup&) const = default;
};
/// Every group that waits, in order of customer and number.
std::vector<PreparedGroup> preparedGroups(Books& books);

/// Takes a group: items prepared by hand go into free rows at rate 0, counted without VAT, each row naming its item;
/// a proforma's items and texts come from its copy, which replaces the rows, and its markers are remembered. The
/// store marks what the document then holds. A proforma copy that does not read is refused and the document stays as
/// it was.
void takeGroup(Books& books, ForeignDocument& document, const PreparedGroup& group);

/// What the print counts: the sum of the line amounts, rounded as set.
Decimal foreignPrintTotal(const Dodf& settings, const IssuedDocument& head);

/// The rows the print shows: filled up to a page, then those up to the last used one and any with a price.
std::vector<IssuedItem> foreignPrintRows(const IssuedDocument& head);

/// The print's values: the document, the form's captions and the total.
std::map<QString, Value> foreignPrintValues(Books& books, const ForeignDocument& document);

/// Stores a new invoice or proforma, or the correction of the copy `corrected`, in one transaction. A new one writes
/// its copy with the form's captions, its pending row (for a proforma only where advances are kept), the marks of
/// the items taken, a proforma's marker, the next number and the form's texts. A correction rewrites the copy, keeping
/// its captions, currency and layout, and the one pending row the copy had; that of a proforma stays the advance it
/// asks for, in the currency and in crowns at the rate. An invoice at rate 0 is refused, as is a proforma whose
/// advance is kept, and so is one whose form rounded its total otherwise than the settings
/// now do, where that gives another total: its copy and pending row would hold another total than the form showed.
IssueOutcome storeForeign(Books& books, const ForeignDocument& document, const std::optional<Opisy>& corrected = {});

/// Whether a copy is of a proforma: a proforma, and nothing else, leaves its marker among the prepared items.
bool isProformaCopy(Books& books, const Opisy& copy);

/// Whether the document lacks the rate that its pending row is counted in crowns at: an invoice's always, a
/// proforma's where the advance it asks for is kept among the unsaved invoices.
bool needsRate(const Dodf& settings, const ForeignDocument& document, bool proforma);

/// The invoice a copy holds, for its reprint or correction; a proforma's copy gives a proforma.
ForeignDocument foreignOf(Books& books, const Opisy& copy);

} // namespace obrix::issuing
