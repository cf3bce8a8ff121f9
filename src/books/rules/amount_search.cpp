/*
 * Finds postings in two ways. The search by amount collects the runs of lines around each hit and
 * flattens them into one list. The agreement loads an account's lines, numbers them in a fixed
 * order, and then matches lines whose net amounts are opposite, each recording the serial number
 * of the other. Numbering has to come before matching, and the filter for unmatched lines has to
 * come last.
 */
#include "books/rules/amount_search.h"

#include <map>

namespace obrix::books {

using namespace posting;

namespace {

/// "OD-ZV-7" for a line of the general ledger, else the type, kind and number of its document.
QString documentOf(const LedgerItem& item, int numberWidth = 0)
{
    const QString type = item.neexp ? "OD" : item.dtyp;
    return type + '-' + item.ddruh + '-' + QString::number(item.dintcis).leftJustified(numberWidth);
}

AmountSide sideOf(int strana)
{
    // Any value other than 2 and 3 means either side.
    return strana == 2 ? AmountSide::Debit : strana == 3 ? AmountSide::Credit : AmountSide::Either;
}

} // namespace

AmountConditions::AmountConditions(Books& books) : qqodo(books.dod.row().dobdu)
{
    qqood = yearFirstMonthOf(books.station, qqodo);
}

std::vector<FoundLine> searchAmount(Books& books, const AmountConditions& conditions, const Progress& progress)
{
    const LedgerSelection periods{.from = conditions.qqood, .to = conditions.qqodo};
    std::vector<FoundLine> found;
    forEachRunAround(
        books, periods, {conditions.cas1, conditions.tol, sideOf(conditions.strana)},
        [&](const std::vector<LedgerItem>& run) {
            for (const LedgerItem& item : run)
                found.push_back({.doklad = documentOf(item),
                                 .dat = item.dat_uct,
                                 .obdobi = item.obdobi,
                                 .ucet = item.ucet,
                                 .str = item.str,
                                 .zak = item.zak,
                                 .md = item.md,
                                 .dal = item.dal,
                                 .pozn = item.pozn.left(20)});
        },
        progress);
    return found;
}

AgreementConditions::AgreementConditions(Books& books) : MovementConditions(books)
{
    // Replaces the start set by the base constructor, which is the opening period, with the first
    // month.
    qqood = yearFirstMonthOf(books.station, qqodo);
}

std::vector<AgreedLine> agreeAmounts(Books& books, const AgreementConditions& conditions)
{
    std::vector<LedgerItem> ledger, journal;
    // Splits the lines into general ledger and journal, because the two are sorted by different
    // rules and numbered one after the other.
    forEachLedgerItem(books, exactCentreSelection(books.station, conditions),
                      [&](LedgerItem item) { (item.neexp ? ledger : journal).push_back(std::move(item)); });
    std::vector<AgreedLine> lines;
    // The serial number is the size before the insertion plus one, so the first line gets 1 and 0
    // stays free to mean "no partner" in `ods`.
    const auto take = [&](const LedgerItem& item) {
        lines.push_back({.doklad = documentOf(item, 10),
                         .obdobi = item.obdobi,
                         .ucet = item.ucet,
                         .str = item.str,
                         .md = item.md,
                         .dal = item.dal,
                         .pozn = item.pozn,
                         .por = static_cast<int>(lines.size()) + 1,
                         .recn = item.recn});
    };
    std::ranges::stable_sort(ledger, [](const LedgerItem& a, const LedgerItem& b) {
        return std::pair(a.obdobi, documentOf(a, 10)) < std::pair(b.obdobi, documentOf(b, 10));
    });
    // Stable, so journal lines of one period keep the order in which they were read.
    std::ranges::stable_sort(journal, {}, &LedgerItem::obdobi);
    std::ranges::for_each(ledger, take);
    std::ranges::for_each(journal, take);

    // Lines of one absolute amount, each in the order of its serial number.
    std::map<Decimal, std::vector<AgreedLine*>> byAmount;
    // The map holds pointers into `lines`, so the vector must not grow, shrink or be reordered
    // until the matching is done.
    for (AgreedLine& line : lines)
        byAmount[(line.md - line.dal).abs()].push_back(&line);
    for (auto& [amount, same] : byAmount)
        for (auto line = same.begin(); line != same.end(); ++line) {
            if ((*line)->ods != 0)
                continue;
            const Decimal net = (*line)->md - (*line)->dal;
            const auto partner = std::find_if(line + 1, same.end(), [&](const AgreedLine* other) {
                return other->ods == 0 && other->md - other->dal == -net;
            });
            if (partner != same.end()) {
                (*line)->ods = (*partner)->por;
                (*partner)->ods = (*line)->por;
            }
        }
    // Numbers are not reassigned, so the remaining lines can show gaps in `por`.
    if (conditions.differencesOnly)
        std::erase_if(lines, [](const AgreedLine& line) { return line.ods != 0; });
    return lines;
}

} // namespace obrix::books
