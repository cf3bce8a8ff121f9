/*
 * Stores the items of a summary expense as expense rows of one desk, each posted as it is stored,
 * and fills in an item's partner from its number. The desk, the expense kind and the company's VAT
 * status are checked before the first row, and the whole run is one transaction, so a refusal at a
 * later item takes back the rows before it.
 */
#include "cash/rules/summary_expense.h"

#include "cash/rules/line_posting.h"
#include "cash/rules/row_writer.h"
#include "masterdata/rules/partners.h"
#include "posting/rules/vat_balance.h"
#include "posting/rules/vat_split.h"

namespace obrix::cash {

Decimal totalOf(const std::vector<Doklps>& items)
{
    Decimal total;
    for (const Doklps& item : items)
        total += item.scastv;
    return total;
}

void resolvePartner(Books& books, Doklps& item)
{
    if (!masterdata::isPartnerNumber(item.scfmpo))
        return;
    auto partner = masterdata::findPartner(books, item.scfmpo);
    // With several partners under that number, the one with the lowest `fcis` is taken, so the
    // choice stays the same from call to call.
    if (!partner)
        partner = masterdata::partnersNumbered(books, item.scfmpo).orderBy(Afm::Fcis).first();
    if (partner) {
        item.scfmpo = partner->fcis;
        item.snaz = partner->fna1;
    }
}

void vstpokls(Books& books, const Pokladna& document, const std::vector<Doklps>& items,
              const posting::PostingLocks& locks)
{
    books.transaction([&] {
        requireLinesInCrowns(requireDesk(books, document.oznpo));
        requireKindAllowed(books, false);
        if (!posting::isVatPayer(books))
            throw Refusal(posting::notVatPayer, Refusal::Style::Stop);
        // One row is reused for the items: a field not set in the loop keeps its value from here,
        // so a field that differs between items has to be set on each turn.
        Pokladna row = firstRowOfRun(books, document, true);
        for (const Doklps& item : items) {
            if (item.scastv.isZero())
                continue;
            row.typpo = item.styp == taxItem ? "D" : "U";
            row.caspov = item.scastv;
            row.cispo = item.scisd;
            row.cfmpo = item.scfmpo;
            row.nazpo = item.snaz;
            row.vat() = item.vat();
            postLine(books, vstpoklp(books, row, locks), {item.sucet, item.sstred, item.szakaz}, locks);
        }
    });
}

} // namespace obrix::cash
