/*
 * Builds the pairing lines of an account, orders them, sums them by mark and flags the marks that
 * balance. linesOf reads, completes and numbers the lines; the number, `poradi`, is the default
 * order and the tie-break of inOrder, so lines must be numbered before they are ordered. Marks are
 * compared through markKey, so that sums, filters and pairing agree on which marks are the same.
 * Of these functions only pairBalancedMarks writes to the books.
 */
#include "books/rules/pairing.h"

#include "framework/values/text.h"
#include "posting/rules/document_text.h"

#include <QSet>
#include <map>

namespace obrix::books {

using namespace posting;

namespace {

// Only trailing blanks go: "A1  " and "A1" are one mark, " A1" is another. A mark of blanks alone
// becomes empty, which pairing takes as no mark.
QString markKey(const QString& mark)
{
    QString key = mark;
    while (key.endsWith(' '))
        key.chop(1);
    return key;
}

/// The lines of the selection, the general ledger's by period and document, then the journal's by period.
std::vector<PairingLine> linesOf(Books& books, const LedgerSelection& selection, bool withItem,
                                 const std::function<void(Books&, PairingLine&)>& complete)
{
    std::vector<LedgerItem> ledger, journal;
    forEachLedgerItem(books, selection,
                      [&](LedgerItem item) { (item.neexp ? ledger : journal).push_back(std::move(item)); });
    std::ranges::stable_sort(ledger, {}, [](const LedgerItem& item) { return std::pair(item.obdobi, item.dintcis); });
    std::ranges::stable_sort(journal, {}, &LedgerItem::obdobi);
    std::vector<PairingLine> lines;
    for (const auto* part : {&ledger, &journal})
        for (const LedgerItem& item : *part) {
            lines.push_back(pairingLineOf(item, withItem));
            complete(books, lines.back());
            lines.back().poradi = static_cast<int>(lines.size());
        }
    return lines;
}

// Takes the digits that lead the trimmed mark: "12/345" gives 12, "A7" gives 0. Ten digits at most
// keep the value within qint64, so "12345678901" gives 1234567890.
qint64 numericValue(const QString& mark)
{
    const QString text = mark.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && digits < 10 && text[digits].isDigit())
        ++digits;
    return text.left(digits).toLongLong();
}

} // namespace

PairingOrder orderByField(const QString& field)
{
    return field == "CASTKA"   ? PairingOrder::Castka
           : field == "POZN"   ? PairingOrder::Pozn
           : field == "VARS"   ? PairingOrder::Vars
           : field == "VARS2"  ? PairingOrder::Vars2
           : field == "SPARZN" ? PairingOrder::Sparzn
                               : PairingOrder::Obdobi;
}

PairingLine pairingLineOf(const LedgerItem& item, bool withItem)
{
    PairingLine line{.soub = item.neexp != 0,
                     .obdobi = item.obdobi,
                     .ucet = item.ucet,
                     .str = item.str,
                     .zak = item.zak,
                     .md = item.md,
                     .dal = item.dal,
                     .pozn = item.pozn,
                     .dtyp = item.neexp ? "OD" : item.dtyp,
                     .ddruh = item.ddruh,
                     .dintcis = item.dintcis,
                     .dpor = item.neexp || !withItem ? 0 : item.dpor,
                     .did = item.did,
                     .sparzn = item.sparzn,
                     .sparid = item.sparid,
                     .recn = item.recn,
                     .dat_uct = item.dat_uct,
                     .castka = (item.md - item.dal).abs()};
    // Built from the line, not the item, so that the type "OD" and the cleared `dpor` set above
    // reach the document text.
    line.doklad = poznden(line.dtyp, line.ddruh, line.dintcis, line.dpor);
    return line;
}

void completeFromInvoice(Books& books, PairingLine& line)
{
    if (line.dtyp.startsWith('F') && !line.did.isEmpty())
        if (const auto invoice = books.faktury.find(Faktury::Id == line.did)) {
            line.vars = invoice->cisfa;
            line.vars2 = invoice->vars2;
            line.pozn = invoice->ad1fa;
            line.pozn2 = invoice->ad2fa;
        }
}

std::vector<PairingLine> pairingLines(Books& books, const MovementConditions& conditions)
{
    return linesOf(books, exactCentreSelection(books.station, conditions), !conditions.analytic, completeFromInvoice);
}

LineAt sourceOf(const PairingLine& line)
{
    return {.ledger = line.soub, .recno = line.recn};
}

// Numbers are padded with blanks on the left because the keys compare as text: unpadded, "10"
// would come before "9". The padding does not cut a longer number.
QString klic(const PairingLine& line, PairingOrder order)
{
    switch (order) {
    case PairingOrder::Castka:
        return line.castka.toString().rightJustified(17);
    case PairingOrder::Pozn:
        return line.pozn;
    case PairingOrder::Vars:
        return QString::number(line.vars).rightJustified(10);
    case PairingOrder::Vars2:
        return line.vars2;
    case PairingOrder::Sparzn:
        return line.sparzn;
    case PairingOrder::Obdobi:
        break;
    }
    return QString::number(line.poradi).rightJustified(10);
}

std::vector<PairingLine> inOrder(std::vector<PairingLine> lines, PairingOrder order)
{
    // Only the text fields use the Czech collation; the padded numbers rely on a blank sorting
    // before a digit, which plain comparison gives.
    const bool czech = order == PairingOrder::Pozn || order == PairingOrder::Vars2 || order == PairingOrder::Sparzn;
    std::ranges::stable_sort(lines, [&](const PairingLine& a, const PairingLine& b) {
        const QString first = klic(a, order), second = klic(b, order);
        if (first != second)
            return czech ? czechCompare(first, second) < 0 : first < second;
        return a.poradi < b.poradi;
    });
    return lines;
}

int pairBalancedMarks(Books& books, std::vector<PairingLine>& lines)
{
    // One entry for each line, in the same order, since `stored[at]` is read as the answer for
    // `lines[at]`.
    std::vector<LineAt> listed;
    listed.reserve(lines.size());
    for (const PairingLine& line : lines)
        listed.push_back(sourceOf(line));
    // Points into `lines`, which must therefore not grow or be reordered before the function
    // returns.
    std::vector<PairingLine*> balanced;
    // The marks are summed as stored, since another station may have changed or paired a line since the selection, or
    // corrected its amounts.
    books.transaction([&] {
        const auto stored = storedMarks(books, listed);
        std::vector<PairingLine*> open;
        std::map<QString, Decimal> sums;
        for (std::size_t at = 0; at < lines.size(); ++at) {
            // A line no longer stored keeps its values in the grid but is neither summed nor
            // flagged.
            if (!stored[at])
                continue;
            PairingLine& line = lines[at];
            line.sparzn = stored[at]->sparzn;
            line.sparid = stored[at]->sparid;
            line.md = stored[at]->md;
            line.dal = stored[at]->dal;
            line.castka = (line.md - line.dal).abs();
            if (!line.sparid && !markKey(line.sparzn).isEmpty()) {
                sums[markKey(line.sparzn)] += line.md - line.dal;
                open.push_back(&line);
            }
        }
        // A second pass, because a sum is final only when all lines are in. Debit 500.00 and
        // credit 499.50 on one mark leave 0.50, so both lines are flagged; credit 499.00 leaves
        // 1.00 and they stay open. A single line of 0.40 is flagged on its own.
        for (PairingLine* line : open)
            if (sums[markKey(line->sparzn)].abs() < Decimal(1))
                balanced.push_back(line);
        std::vector<LineAt> sources;
        sources.reserve(balanced.size());
        for (const PairingLine* line : balanced)
            sources.push_back(sourceOf(*line));
        writePaired(books, sources, true);
    });
    // Set only after the transaction, so that an exception out of it does not leave lines newly
    // flagged in the grid alone.
    for (PairingLine* line : balanced)
        line->sparid = true;
    return static_cast<int>(balanced.size());
}

std::vector<MarkSum> sumsByMark(const std::vector<PairingLine>& lines)
{
    // The key holds the mark without trailing blanks, while the row shows it as its first line
    // wrote it.
    std::map<std::tuple<QString, int, int>, MarkSum> sums;
    for (const PairingLine& line : lines) {
        MarkSum& sum = sums.try_emplace({markKey(line.sparzn), line.ucet, line.str},
                                        MarkSum{.sparzn = line.sparzn, .ucet = line.ucet, .str = line.str})
                           .first->second;
        sum.md += line.md;
        sum.dal += line.dal;
    }
    std::vector<MarkSum> rows;
    rows.reserve(sums.size());
    for (auto& [key, sum] : sums)
        rows.push_back(std::move(sum));
    std::ranges::stable_sort(rows, [](const MarkSum& a, const MarkSum& b) {
        if (markKey(a.sparzn) != markKey(b.sparzn))
            return czechCompare(markKey(a.sparzn), markKey(b.sparzn)) < 0;
        return std::pair(a.ucet, a.str) < std::pair(b.ucet, b.str);
    });
    return rows;
}

std::vector<PairingLine> linesOfMark(const std::vector<PairingLine>& lines, const QString& mark)
{
    const bool pattern = mark.contains('*') || mark.contains('?');
    std::vector<PairingLine> found;
    // The pattern is matched in upper case, a plain mark exactly: "a*" finds "A12", "a12" does
    // not. An empty plain mark finds the lines without one.
    for (const PairingLine& line : lines)
        if (pattern ? matchesJob(mark.trimmed().toUpper(), markKey(line.sparzn).toUpper())
                    : markKey(line.sparzn) == markKey(mark))
            found.push_back(line);
    return found;
}

std::vector<PairingLine> overviewByMarks(Books& books, const MovementConditions& conditions,
                                         const std::function<void(Books&, PairingLine&)>& complete, bool unbalancedOnly)
{
    const Station& station = books.station;
    MovementConditions upToEnd = conditions;
    // Reading from the opening period brings the earlier lines and those of the range in one pass.
    upToEnd.qqood = station.urokp;
    std::map<QString, PairingLine> opening;
    std::vector<PairingLine> rows;
    for (PairingLine& line : linesOf(books, exactCentreSelection(station, upToEnd), true, complete)) {
        line.trideni = numericValue(line.sparzn);
        if (line.obdobi >= conditions.qqood) {
            line.pozn = line.pozn.left(20);
            rows.push_back(std::move(line));
            continue;
        }
        // Earlier lines of a mark fold into one row, which keeps the default period; the sort
        // below places it by that.
        PairingLine& sum = opening.try_emplace(markKey(line.sparzn), PairingLine{}).first->second;
        sum.sparzn = line.sparzn;
        sum.trideni = line.trideni;
        sum.pozn = "Poč. měs. " + conditions.qqood.toString();
        sum.md += line.md;
        sum.dal += line.dal;
    }
    for (auto& [mark, sum] : opening)
        rows.push_back(std::move(sum));
    if (unbalancedOnly) {
        QSet<QString> unbalanced;
        // Each row is tested by itself: a row of 100 debit and another of 100 credit keep their
        // mark though it balances as a whole, and one unequal row keeps all rows of its mark.
        for (const PairingLine& row : rows)
            if (row.md != row.dal)
                unbalanced << markKey(row.sparzn);
        std::erase_if(rows, [&](const PairingLine& row) { return !unbalanced.contains(markKey(row.sparzn)); });
    }
    // The numeric value comes first so that "9" precedes "10"; marks without leading digits have 0
    // and come ahead of both, in Czech order among themselves.
    std::ranges::stable_sort(rows, [](const PairingLine& a, const PairingLine& b) {
        if (a.trideni != b.trideni)
            return a.trideni < b.trideni;
        if (markKey(a.sparzn) != markKey(b.sparzn))
            return czechCompare(markKey(a.sparzn), markKey(b.sparzn)) < 0;
        if (a.obdobi != b.obdobi)
            return a.obdobi < b.obdobi;
        return czechCompare(a.doklad, b.doklad) < 0;
    });
    return rows;
}

} // namespace obrix::books
