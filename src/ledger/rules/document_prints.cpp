/*
 * Selects internal documents by period and turns their ledger lines into datasets for prints and
 * the export. chosenHeaders() and chosenLines() share one period condition, so both cover the same
 * months. linesForCopy() reads and also writes: it brings the header's totals into line with what
 * it returns. sumsOf() adds lines up and hands the totals to proofOf(), which drops empty rows and
 * adds the account names.
 */
#include "ledger/rules/document_prints.h"

#include "posting/rules/document_copies.h"

#include "framework/data/users.h"
#include "ledger/rules/document_export.table.h"
#include "ledger/rules/document_store.h"
#include "ledger/rules/draft.h"
#include "masterdata/rules/account_names.h"

#include <QHash>
#include <map>

namespace obrix::ledger {

using posting::accountNames;
using posting::documentKey;
using posting::headersByKey;

namespace {

template <class Row>
Where<Row> inPeriods(const Station& station, const DocumentChoice& choice)
{
    if (choice.span == DocumentChoice::Span::OnePeriod)
        return Row::Obdobi == choice.period;
    // The opening period is a separate alternative, so it is chosen whether or not it lies between
    // the year's first month and the chosen one.
    return Row::Obdobi == station.urokp || between(Row::Obdobi, station.urok1, choice.period);
}

} // namespace

std::vector<Idoklady> chosenHeaders(Books& books, const DocumentChoice& choice)
{
    return books.idoklady.where(inPeriods<Idoklady>(books.station, choice)).rows();
}

std::vector<Kniha> chosenLines(Books& books, const DocumentChoice& choice)
{
    const Query<Kniha> lines = books.kniha.where(inPeriods<Kniha>(books.station, choice));
    // exportOf() starts a document wherever the key changes, so it needs the lines of one document
    // side by side, as this order puts them.
    return lines.orderBy(Kniha::Obdobi, Kniha::Ddruh, Kniha::Doklad).rows();
}

std::vector<Kniha> linesForCopy(Books& books, const Idoklady& header)
{
    return books.transaction([&] {
        const Idoklady stored = reread(books, header);
        // Narrower than recount(), which takes in every line of the document: a line booked in
        // another period is neither returned nor counted here.
        const Query<Kniha> lines = linesOf(books, stored).where(Kniha::Obdobi == stored.obdobi);
        books.idoklady.edit(stored, [&](Idoklady& row) {
            row.poc = static_cast<int>(lines.count());
            row.obrat = lines.sum(Kniha::Md);
        });
        return lines.rows();
    });
}

Dataset exportOf(Books& books, const std::vector<Kniha>& lines)
{
    const auto headers = headersByKey(books);
    std::vector<ExportedLine> rows;
    QString document;
    for (const Kniha& line : lines) {
        ExportedLine row = convertRow<ExportedLine>(line);
        row.rada = line.ddruh;
        // The exchange stores this line's key and yields the previous one, so the test is true
        // just once per run of equal keys. After it, `document` is already the current key, which
        // the header lookup relies on.
        if (std::exchange(document, documentKey(line)) != documentKey(line)) {
            const Idoklady header = headers.value(document);
            rows.push_back({.obdobi = row.obdobi,
                            .dat = header.datuskut,
                            .rada = row.rada,
                            .doklad = row.doklad,
                            .hlavicka = "A",
                            .pozn = header.pozn.left(ExportedLine::Pozn.field().width)});
        }
        rows.push_back(row);
    }
    return Dataset::of(std::move(rows));
}

Dataset proofOf(Books& books, std::vector<Doklad1> lines)
{
    // Both sides must be zero for a row to go. From sumsOf(), MD 100 and MD -100 on one account
    // cancel out and vanish, while MD 100 and DAL 100 stay, because the sides are summed apart.
    std::erase_if(lines, std::not_fn(hasAmount));
    return Dataset::of(std::move(lines), {accountNames<Doklad1>(books)});
}

Dataset sumsOf(Books& books, const std::vector<Doklad1>& lines)
{
    // The map's key order, account and then centre, becomes the order of the printed rows.
    std::map<std::pair<int, int>, Doklad1> sums;
    for (const Doklad1& line : lines) {
        Doklad1& sum = sums[{line.ucet, line.str}];
        // The old sums are read before the assignment replaces the whole row. Fields not named
        // here, such as the text, fall back to their defaults, since a total belongs to no single
        // line.
        sum = {.ucet = line.ucet, .str = line.str, .md = sum.md + line.md, .dal = sum.dal + line.dal};
    }
    std::vector<Doklad1> rows;
    rows.reserve(sums.size());
    for (const auto& [key, sum] : sums)
        rows.push_back(sum);
    return proofOf(books, std::move(rows));
}

} // namespace obrix::ledger
