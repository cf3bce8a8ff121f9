/*
 * Gathers the tax documents that matter to a range and turns them into rows that say how each
 * counts: claimed, posted, or both. doklady classes the documents and splits their rows between
 * the return and the rows kept off it. documentList labels such rows, adds the second side of
 * self-assessed tax and sorts them, and summaryOf then folds the sorted list into sums. summaryOf
 * compares a row with the latest sum alone, so it needs the order that documentList gives.
 */
#include "vat/rules/collection.h"

#include "framework/values/text.h"
#include "vat/rules/tax_documents.h"

namespace obrix::vat {

using posting::VatReturn;

namespace {

/// The values of TRIDIT.
enum Counts { PostedAndClaimed, OnlyClaimed, OnlyPosted };

// Both sides of the first test must agree: a supplementary return takes documents with the
// supplementary mark, and the other two kinds of return take those without it.
bool isClaimed(const TaxDocument& document, const TaxPeriod& range, ReturnKind kind)
{
    if ((document.mark == VatReturn::Supplementary) != (kind == ReturnKind::Supplementary))
        return false;
    // An own-period document is claimed where it is posted; other marks defer to vatPeriod. Posted
    // in March with vatPeriod April, it is claimed in March under OwnPeriod and in April
    // otherwise.
    return range.contains(document.mark == VatReturn::OwnPeriod ? document.period : document.vatPeriod);
}

/// Adds the rows of one document.
void zaradd(std::vector<Dane>& rows, const Station& station, const TaxDocument& document, const Dandok* kind,
            Counts counts)
{
    // A rate without base and tax gives no row, but tax on a zero base still does.
    const auto add = [&](int rate, const Decimal& base, const Decimal& tax) {
        if (base.isZero() && tax.isZero())
            return;
        // With base 1000 and tax 200, a document that is only posted gives cas 0, dan 0 and dan_uc
        // 200; one that is only claimed gives 1000, 200 and 0; one that is both gives 1000, 200
        // and 200.
        rows.push_back({.tridit = counts,
                        .obd_uc = document.period,
                        .obd = document.mark == VatReturn::OwnPeriod ? document.period : document.vatPeriod,
                        .np = kind ? kind->smedd : "X",
                        .sme = document.source,
                        .dru = document.book,
                        .sbo = document.number,
                        .dat = document.date,
                        .cis = document.symbol,
                        .drd = document.split.kind,
                        .saz = rate,
                        .cas = counts == OnlyPosted ? 0 : base,
                        .dan = counts == OnlyPosted ? 0 : tax,
                        .dan_uc = counts == OnlyClaimed ? 0 : tax});
    };
    add(0, document.split.base0, 0);
    add(station.cfsd1, document.split.base1, document.split.vat1);
    add(station.cfsd2, document.split.base2, document.split.vat2);
}

int otherDocumentsClaimedElsewhere(Books& books, const TaxPeriod& range)
{
    // Without its period, a mark names the record's own month.
    const auto elsewhere =
        Danej::Ddpriz == 2 || (Danej::Ddpriz == 1 && Danej::Ddobd != Period() && !range.covers(Danej::Ddobd));
    // Mark 2 counts whatever Ddobd holds, mark 1 only when Ddobd is set and lies outside the
    // range.
    return static_cast<int>(books.danej.where(range.covers(Danej::Obdobi1) && elsewhere).count());
}

// The tuple refers to the fields of the row and copies nothing, so it must not outlive the row.
auto groupOf(const Dane& row)
{
    return std::tie(row.np, row.saz, row.drd, row.tridit);
}

} // namespace

Collection doklady(Books& books, const TaxPeriod& range, ReturnKind returnKind)
{
    const Kinds kinds(books);
    const bool isSupplementary = returnKind == ReturnKind::Supplementary;
    std::vector<TaxDocument> documents = otherTaxDocumentsOf(books, range);
    std::ranges::move(taxDocumentsOf(books, range), std::back_inserter(documents));
    // Last year's documents count in this year's returns only where those claim them; their own return was last
    // year's.
    std::ranges::copy_if(lastYearsTaxDocumentsOf(books, range), std::back_inserter(documents),
                         [&](const TaxDocument& document) { return isClaimed(document, range, returnKind); });

    Collection collection;
    for (const TaxDocument& document : documents) {
        const bool claimed = isClaimed(document, range, returnKind), posted = range.contains(document.period);
        // An unclaimed document goes on only if it is posted in the range and the return is not
        // supplementary.
        if (document.isOrphan || (!claimed && (isSupplementary || !posted)))
            continue;
        // This stands before the check for unconfirmed documents, so those are counted here
        // although they give no rows.
        if (!claimed && document.source != "I" && document.source != "J")
            ++collection.claimedElsewhere[document.source];
        if (document.isUnconfirmed && !isSupplementary)
            continue;

        const Dandok* kind = kinds.find(document.split.kind);
        const Counts counts = !claimed ? OnlyPosted : posted ? PostedAndClaimed : OnlyClaimed;
        // An unknown kind passes this test and the next one, which is how its rows reach both
        // lists.
        if (!kind || !kind->nepriznat)
            zaradd(collection.onReturn, books.station, document, kind, counts);
        if (!kind || kind->nepriznat)
            zaradd(collection.offReturn, books.station, document, kind, counts);
    }
    // The lookup leaves out the rows of unknown kinds. What is counted are rows, so a document
    // with two rates counts twice.
    for (const Dane& row : collection.offReturn)
        collection.keptOff += kinds.find(row.drd) != nullptr;
    // The loop above skips source J, so this assignment overwrites no count.
    if (const int others = isSupplementary ? 0 : otherDocumentsClaimedElsewhere(books, range))
        collection.claimedElsewhere["J"] = others;
    return collection;
}

std::vector<Dane> documentList(const Kinds& kinds, std::vector<Dane> rows)
{
    for (Dane& row : rows)
        row.popis = row.tridit == OnlyClaimed  ? "Účt." + row.obd_uc.toString()
                    : row.tridit == OnlyPosted ? "DPH " + row.obd.toString()
                                               : QString();
    const std::size_t collected = rows.size();
    // The bound was taken before the loop, so the appended copies are not visited. Indexes are
    // used because push_back can move the rows and invalidate iterators.
    for (std::size_t at = 0; at < collected; ++at) {
        if (rows[at].np == "N" && rows[at].saz != 0 && kinds.find(rows[at].drd) && kinds.find(rows[at].drd)->vyp_dph) {
            rows.push_back(rows[at]);
            rows.back().np = "P";
        }
    }
    // The kinds and the books in Czech order, as the index of the list has them.
    std::ranges::stable_sort(rows, [](const Dane& a, const Dane& b) {
        if (std::tie(a.np, a.saz) != std::tie(b.np, b.saz))
            return std::tie(a.np, a.saz) < std::tie(b.np, b.saz);
        if (const int kinds = czechCompare(a.drd, b.drd); kinds != 0)
            return kinds < 0;
        if (a.tridit != b.tridit)
            return a.tridit < b.tridit;
        if (const int units = czechCompare(a.dru, b.dru); units != 0)
            return units < 0;
        return a.sbo < b.sbo;
    });
    return rows;
}

std::vector<Dane> summaryOf(const std::vector<Dane>& list)
{
    // Indexed by tridit, so the texts must keep the order of Counts.
    constexpr std::array texts{"Zaúčt. i DPH v tomto období", "Zaúčt.v jiném období", "Zaúčt., DPH v jiném období"};
    std::vector<Dane> sums;
    for (const Dane& row : list) {
        // A new sum starts as soon as the group changes; in an unsorted list the same group would
        // appear several times.
        if (sums.empty() || groupOf(sums.back()) != groupOf(row))
            sums.push_back(
                {.tridit = row.tridit, .np = row.np, .drd = row.drd, .saz = row.saz, .popis = texts[row.tridit]});
        sums.back().cas += row.cas;
        sums.back().dan += row.dan;
        sums.back().dan_uc += row.dan_uc;
    }
    return sums;
}

} // namespace obrix::vat
