#include "cash/rules/entry_check.h"

#include "cash/rules/row_writer.h"
#include "cash/rules/split_document.h"
#include "cash/rules/summary_expense.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/allocation.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/periods.h"
#include "posting/rules/pre_posting_check.h"
#include "posting/rules/vat_balance.h"

#include <algorithm>

namespace obrix::cash {

namespace {

EntryFault fault(const QString& text, Refusal::Style style, EntryBox box = EntryBox::Unchanged)
{
    return {Refusal(text, style), box};
}

} // namespace

std::optional<EntryFault> checkEntry(Books& books, const CashEntry& entry)
{
    using enum Refusal::Style;
    const Pokladna& document = entry.document;
    // The lines of a run or of a split document are typed in CZK: a desk kept in a foreign currency is not offered
    // them.
    if (entry.desk.cizmpo && (entry.kind == Kind::Bulk || entry.kind == Kind::Summary || entry.kind == Kind::Split))
        return fault(onlySingleDocuments(entry.desk), Stop);
    // A tax document, and a summary expense of tax documents, are offered to a VAT payer only.
    if ((entry.kind == Kind::Tax || entry.kind == Kind::Summary) && !posting::isVatPayer(books))
        return fault(posting::notVatPayer, Stop);
    // Whether a document is split later, or paid in a run, is the company's setting as it is now: another station may
    // have changed it while the form was open.
    if (const auto offered = kindsOffered(books.dod.row(), entry.desk);
        std::ranges::find(offered, entry.kind) == offered.end())
        return fault(kindNotOffered, Stop);
    // A month that another station has closed meanwhile is no longer the one that the date was typed for.
    if (obdobi(document.datpo) != document.obdpo || document.obdpo != posting::obdobi_po_por(books, entry.desk.drupo))
        return fault(dateOutsidePeriod, Information, EntryBox::Date);
    // A negative rate would turn a receipt in the currency into an expense in crowns.
    if (entry.desk.cizmpo && document.kurspo < 0)
        return fault(masterdata::negativeRate, Information, EntryBox::Rate);
    if (entry.balanceAfter() < 0)
        return fault(overdrawnDesk, Information, document.caspovm.isZero() ? EntryBox::Unchanged : EntryBox::Expense);
    if (!entry.hasAmount())
        return fault({}, Silent);
    if (!entry.prePostingFits())
        return fault("Zaúčtování na chybnou částku !", Passing);
    // An invoice payment's lines only show how it would pay its invoice; settling it writes its own.
    if (entry.kind == Kind::Tax || entry.kind == Kind::Universal)
        if (auto refused = posting::prePostingFault(books, entry.doklad))
            return EntryFault{std::move(*refused)};
    if (entry.kind == Kind::Split)
        for (const Doklpr& line : entry.doklpr) {
            if (const auto refused = hasAmount(line) ? lineFault(books, line) : std::nullopt)
                return fault(refused->message, Information);
            // Each tax line is stored as a tax document of its own.
            if (hasAmount(line) && line.id.isEmpty() && line.typpo == "D" && !posting::isVatPayer(books))
                return fault(posting::notVatPayer, Stop);
            if (hasAmount(line) && hasUnbalancedVat(books, line))
                return fault(posting::unbalancedVat, Passing);
        }
    // The account box keeps the number typed when its picker is left without a choice, and an item is posted as stored.
    if (entry.kind == Kind::Summary)
        for (const Doklps& item : entry.doklps) {
            if (!item.scastv.isZero() && item.sucet != 0)
                if (const auto refused = posting::checkAllocation(books, {item.sucet, item.sstred, item.szakaz}))
                    return fault(refused->message, Information);
            // Each tax item is stored as a tax document of its own.
            if (!item.scastv.isZero() && item.styp == taxItem &&
                (!posting::isKnownTaxKind(books, item.vat().kind) ||
                 !posting::isBalancedVat(books, item.vat(), item.scastv)))
                return fault(posting::unbalancedVat, Passing);
        }
    if (entry.kind == Kind::Tax && (!posting::isKnownTaxKind(books, document.dddpo) ||
                                    !posting::isBalancedVat(books, document.vat(), entry.amount())))
        return fault(posting::unbalancedVat, Passing);
    return std::nullopt;
}

void requireStorable(Books& books, const CashEntry& entry)
{
    CashEntry current = entry;
    current.desk = requireDesk(books, entry.desk.drupo);
    current.takeAmountFromLines(books);
    posting::refuse(checkEntry(books, current));
    if (current.desk.cizmpo)
        posting::requireUnitsAsShown(books, current.desk.menapo, entry.units, entry.document.kurspo,
                                     {entry.document.caspopm, entry.document.caspovm});
}

} // namespace obrix::cash
