/*
 * Rebuilds the receipts of documents stored over several rows. A split document gets its lines
 * from `storedLinesOf`, while a bulk payment or summary expense is followed from its first row
 * through the rows stored after it. Those two put the run's total into a copy of the first row,
 * and the form is chosen from that total. Split and summary receipts also read the journal through
 * each row's id.
 */
#include "cash/rules/document_copy.h"

#include "cash/rules/split_document.h"

namespace obrix::cash {

namespace {

// A desk that is not found gives an empty card instead of a refusal, so the receipt can still be
// made.
Pokl deskOf(Books& books, const Pokladna& row)
{
    return books.pokl.find(Pokl::Drupo == row.oznpo).value_or(Pokl{});
}

Query<Hlaknif> journalLines(Books& books, const QString& id, const std::vector<int>& exceptAccounts)
{
    // Without the second condition a row with an empty id would match the journal lines that have
    // no document.
    const auto lines = books.hlaknif.where(Hlaknif::Did == id && Hlaknif::Did != "");
    return exceptAccounts.empty() ? lines : lines.where(!oneOf(Hlaknif::Ucet, exceptAccounts));
}

/// The first row and those stored right after it. Its number alone does not tell them: another desk, or the desk's
/// other series, may have a run that starts with the same.
std::vector<Pokladna> runFrom(Books& books, const Pokladna& first)
{
    const auto sameDirection = first.caspov.isZero() ? Pokladna::Caspov == 0 : Pokladna::Caspov != 0;
    const auto belongs = Pokladna::Cvupoh == first.cvupoh && Pokladna::Oznpo == first.oznpo && sameDirection;
    // The run ends at the first later row that differs in number, desk or direction. With `cvupoh`
    // 7, 7, 10, 7 only the first two rows belong. When nothing differs, the run reaches the last
    // stored row.
    const auto end = books.pokladna.find(after(first) && !belongs);
    return books.pokladna.where(!before(first) && (end ? before(*end) : Where<Pokladna>())).rows();
}

Doklps itemOf(const Pokladna& row)
{
    // An expense of 300 gives 300 and a receipt of 50 gives -50, so that the items add up to an
    // expense.
    Doklps item{.id = row.id,
                .cvupo = static_cast<int>(row.cvupo),
                .scastv = row.caspov - row.caspop,
                .scfmpo = row.cfmpo,
                .snaz = row.nazpo,
                .scisd = row.cispo,
                .styp = row.typpo == "D" ? 1 : 2};
    if (row.typpo == "D")
        item.vat() = row.vat();
    return item;
}

} // namespace

bool startsRun(const Pokladna& row)
{
    // The test for zero keeps out rows that belong to no run.
    return row.cvupoh != 0 && row.cvupo == row.cvupoh;
}

Receipt splitCopy(Books& books, const Pokladna& header, ReceiptForm form)
{
    std::vector<int> hidden;
    // For the other forms the list stays empty, which hides nothing.
    if (const Pokl desk = deskOf(books, header); form == ReceiptForm::A4WithCopy)
        hidden = {desk.uctpo, desk.ud1pop, desk.ud2pop, desk.ud1pov, desk.ud2pov, desk.stapop, desk.stapov};

    std::vector<Doklpr> rows;
    for (Doklpr line : storedLinesOf(books, header)) {
        // Marks the row that opens a line; the rows added below for further postings leave it
        // unset.
        line.prvni = true;
        rows.push_back(line);
        const auto postings = journalLines(books, line.id, hidden).orderBy(Hlaknif::Ucet).rows();
        for (const Hlaknif& posting : postings) {
            // The first posting fills the row already added and each further one gets its own, so
            // three postings take three rows and a line without postings still takes one.
            if (&posting != &postings.front())
                rows.push_back({.id = line.id, .dpor = line.dpor});
            // Taken only after the row is added, since growing the vector may move its elements.
            Doklpr& row = rows.back();
            std::tie(row.ucet, row.str, row.zak, row.md, row.dal, row.sparzn) =
                std::tie(posting.ucet, posting.str, posting.zak, posting.md, posting.dal, posting.sparzn);
            row.konto = kontoText(books.station, posting.ucet, posting.str);
        }
    }
    return {header, form, rows};
}

Receipt bulkCopy(Books& books, const Pokladna& first)
{
    Pokladna whole = first;
    whole.caspop = whole.caspov = 0;
    std::vector<Doklph> lines;
    for (const Pokladna& row : runFrom(books, first)) {
        lines.push_back({.cvupo = static_cast<int>(row.cvupo),
                         .cisfa = row.cispo,
                         .cfmfa = row.cfmpo,
                         .ad1fa = row.nazpo,
                         .uhrada = row.caspop - row.caspov});
        // The net goes into the receipt side alone: payments of 500 and 300 give 800, and an
        // expense of 500 gives -500 with `caspov` left at zero.
        whole.caspop += lines.back().uhrada;
    }
    return {whole, receiptFormOf(books.station, whole), lines};
}

Receipt summaryCopy(Books& books, const Pokladna& first)
{
    const Pokl desk = deskOf(books, first);
    Pokladna whole = first;
    whole.caspop = whole.caspov = 0;
    std::vector<Doklps> items;
    for (const Pokladna& row : runFrom(books, first)) {
        Doklps& item = items.emplace_back(itemOf(row));
        whole.caspov += item.scastv;
        // A purchase whose tax the recipient declares owes it on the output accounts as well.
        const auto counter =
            journalLines(books, row.id, {desk.uctpo, desk.ud1pov, desk.ud2pov, desk.ud1pop, desk.ud2pop, desk.stapov})
                .first();
        // Only a row with `zrupo` set shows a counter-account, the first journal line remaining
        // after the desk accounts listed above.
        if (row.zrupo && counter)
            std::tie(item.sucet, item.sstred) = std::tie(counter->ucet, counter->str);
    }
    return {whole, receiptFormOf(books.station, whole), items};
}

} // namespace obrix::cash
