/*
 * Turns a buffer's rows into report data: the invoice list, the totals of the posting lines, and
 * the pairs of invoices that share a variable symbol. The two datasets find their names by code
 * through callbacks. kontvs runs sameSymbol over each row and joins the results.
 */
#include "invoices/rules/buffer_reports.h"

#include "framework/values/text.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"

namespace obrix::invoices {

Dataset bufferList(Books& books, const Buffer& buffer)
{
    const auto kindName = [&books](const Fakturyr& row) {
        // A code without a record in dandok gives an empty name, and the invoice is still listed.
        return books.dandok.find(Dandok::Drudd == row.dddfa).value_or(Dandok{}).nazdd;
    };
    return Dataset::of(buffer.rows.rows(), {{"nazdd", kindName}});
}

Dataset summaryPrePosting(Books& books, const Buffer& buffer)
{
    using Key = std::tuple<QString, QString, int, int>;
    // The types in Czech order: a type ČF comes between CF and DF.
    std::map<Key, SummaryLine, CzechTupleLess> sums;
    for (const Fakturyr& row : buffer.rows.where(Fakturyr::Muc).rows()) {
        const QString side = row.smefa.toUpper() == "D" ? "D" : "O", type = row.drufa.toUpper();
        for (const auto& line : linesOf(buffer, row)) {
            SummaryLine& sum = sums[{side, type, line.ucet, line.str}];
            // The right side is built from the old sums before it is assigned, so lines of 100 and
            // 50 md with the same key give md 150. A key met for the first time starts at zero.
            sum = {side, type, line.ucet, line.str, sum.md + line.md, sum.dal + line.dal};
        }
    }
    std::vector<SummaryLine> lines;
    lines.reserve(sums.size());
    for (const auto& [key, sum] : sums)
        lines.push_back(sum);
    const auto typeName = [&books](const SummaryLine& line) {
        return books.drufakt.find(Drufakt::Drufa == line.drufa).value_or(Drufakt{}).nazfa;
    };
    const auto accountName = [&books](const SummaryLine& line) { return masterdata::accountName(books, line.ucet); };
    const auto centreName = [&books](const SummaryLine& line) { return masterdata::centreName(books, line.str); };
    return Dataset::of(lines, {{"nazfa", typeName}, {"anazev", accountName}, {"snaz", centreName}});
}

std::vector<SymbolPair> sameSymbol(Books& books, const Buffer& buffer, const Fakturyr& row)
{
    std::vector<SymbolPair> pairs;
    const auto add = [&](const auto& other, const QString& place, Period period) {
        pairs.push_back({row.recno, row.cisfa, row.casfa, row.ad1fa, place, period, other.drufa, other.sbofa,
                         other.casfa, other.ad1fa});
    };
    // The query does not ask for the side, so stored invoices of the other side are dropped in the
    // loop.
    for (const Faktury& other : books.faktury.where(Faktury::Cisfa == row.cisfa).rows())
        if (other.smefa == buffer.side)
            add(other, "Sborník", other.obdfa);
    // The row is in the buffer too and is told apart by its record number. Buffered invoices get
    // an empty period.
    for (const Fakturyr& other : buffer.rows.where(Fakturyr::Cisfa == row.cisfa).rows())
        if (other.recno != row.recno)
            add(other, "Pořízení", {});
    return pairs;
}

std::vector<SymbolPair> kontvs(Books& books, const Buffer& buffer, const Progress& progress)
{
    std::vector<SymbolPair> pairs;
    const auto rows = buffer.rows.rows();
    for (const Fakturyr& row : rows) {
        // `row` refers into `rows`, so the pointer difference gives its position, counted from 1.
        // A copy would break that.
        progress(&row - rows.data() + 1, std::ssize(rows));
        std::ranges::move(sameSymbol(books, buffer, row), std::back_inserter(pairs));
    }
    return pairs;
}

} // namespace obrix::invoices
