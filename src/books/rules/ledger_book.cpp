#include "books/rules/ledger_book.h"

#include "books/rules/item_order.h"
#include "books/rules/rows.table.h"
#include "books/rules/source_documents.h"
#include "masterdata/rules/account_names.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/chart.h"
#include "masterdata/rules/partners.h"

namespace obrix::books {

using namespace posting;
using enum BookLayout;

namespace {

/// The fields that name the analytic and the synthetic account of a row.
template <class Row>
std::vector<Derived<Row>> accountFields(Books& books, const std::function<int(const Row&)>& syntheticOf)
{
    const auto chart = std::make_shared<const masterdata::Chart>(books);
    const Station& station = books.station;
    const auto analytic = [chart](const Row& row) { return chart->analytic(row.ucet); };
    const auto synthetic = [chart, syntheticOf](const Row& row) { return chart->synthetic(syntheticOf(row)); };
    return {{"nazev", [=, &station](const Row& row) { return masterdata::txanazev(station, analytic(row)); }},
            {"synnazev", [=, &station](const Row& row) { return masterdata::txsnazev(station, synthetic(row)); }},
            {"anazev", [=](const Row& row) { return analytic(row).anazev; }},
            {"anazeva", [=](const Row& row) { return analytic(row).anazeva; }},
            {"snazev", [=](const Row& row) { return synthetic(row).snazev; }},
            {"snazeva", [=](const Row& row) { return synthetic(row).snazeva; }}};
}

std::vector<BookRow> balances(Books& books, const LedgerSelection& selection, BookLayout layout)
{
    const bool analytic = layout != Synthetic && layout != SyntheticByCentre;
    const Period period = selection.to;
    std::map<std::tuple<int, int, int, qint64>, BookRow> groups;
    const auto add = [&](const auto& line, qint64 partner) {
        const BookRow key{.tr = line.ucet / books.station.cfktr,
                          .syn = line.ucet / books.station.cfksu,
                          .ucet = analytic ? line.ucet : 0,
                          .str = line.str,
                          .cfm = partner};
        BookRow& row = groups.try_emplace({key.syn, key.ucet, key.str, key.cfm}, key).first->second;
        const Decimal balance = line.md - line.dal;
        if (line.zust)
            row.zustr += balance;
        if (line.obdobi < period)
            row.zustm += balance;
        if (line.obdobi == period && !line.zust) {
            row.pohybmmd += line.md;
            row.pohybmdal += line.dal;
        }
        if (line.obdobi <= period)
            row.zustk += balance;
    };

    if (layout == AnalyticByPartner) {
        const DocumentPartners partners(books);
        forEachLedgerItem(books, selection, [&](const LedgerItem& item) { add(item, partners.of(item)); });
    } else {
        const bool byCentre = layout == SyntheticByCentre || layout == AnalyticByCentre;
        for (const Turnover& turnover : hk_obraty(books, selection, byCentre ? Split::ByCentre : Split::None))
            add(turnover, 0);
    }

    std::vector<BookRow> rows;
    rows.reserve(groups.size());
    for (const auto& [key, row] : groups)
        rows.push_back(row);
    return rows;
}

Dataset balanceBook(Books& books, const LedgerSelection& selection, BookLayout layout)
{
    std::vector<BookRow> rows = balances(books, selection, layout);
    QHash<int, QString> centres;
    QHash<qint64, QString> partners;
    for (const BookRow& row : rows) {
        if (!centres.contains(row.str))
            centres[row.str] = masterdata::centreName(books, row.str);
        if (!partners.contains(row.cfm))
            partners[row.cfm] = masterdata::partnerName(books, row.cfm);
    }
    auto fields = accountFields<BookRow>(books, &BookRow::syn);
    // A group of analytic accounts shares the first analytic digit.
    fields.emplace_back("skupina",
                        [size = books.station.cfksu / 10](const BookRow& row) { return row.ucet / size * size; });
    fields.emplace_back("snaz", [centres](const BookRow& row) { return centres[row.str]; });
    fields.emplace_back("fna1", [partners](const BookRow& row) { return partners[row.cfm]; });
    return Dataset::of(std::move(rows), std::move(fields));
}

/// Adds `pocrok` and `pocmes` under a prefix, summed over the lines for which `keyOf(account, centre)` is the same.
void addStartingBalances(std::vector<Derived<LedgerItem>>& fields, const QString& prefix,
                         const std::vector<Turnover>& turnovers, const LedgerSelection& selection,
                         const std::function<qint64(int account, int centre)>& keyOf)
{
    QHash<qint64, Decimal> year, month;
    for (const Turnover& line : turnovers) {
        if (line.obdobi == selection.opening)
            year[keyOf(line.ucet, line.str)] += line.md - line.dal;
        if (line.obdobi == selection.opening || line.obdobi < selection.to)
            month[keyOf(line.ucet, line.str)] += line.md - line.dal;
    }
    for (const auto& [name, sums] : {std::pair("pocrok", year), std::pair("pocmes", month)})
        fields.emplace_back(prefix + name,
                            [sums = sums, keyOf](const LedgerItem& item) { return sums[keyOf(item.ucet, item.str)]; });
}

std::vector<LedgerItem> itemsOf(Books& books, LedgerSelection selection, BookLayout layout)
{
    if (layout != ItemsOfYear) {
        selection.from = selection.to;
        selection.opening.reset();
    }
    std::vector<LedgerItem> items;
    forEachLedgerItem(books, selection, [&](LedgerItem item) {
        if (item.neexp)
            item.ddruh.clear();
        items.push_back(std::move(item));
    });
    if (layout == Items)
        completeFromDocuments(books, items);
    else
        completeCashTexts(books, items);

    const auto leading = [layout](const LedgerItem& item) {
        return std::tuple(item.ucet, layout == ItemsByCentre ? item.str : 0, item.obdobi, item.neexp);
    };
    sortByDocument(items, leading, [layout](const LedgerItem& item) {
        return std::pair(item.dintcis, layout == Items ? item.dpor : 0);
    });
    return items;
}

Dataset itemBook(Books& books, const LedgerSelection& selection, BookLayout layout)
{
    std::vector<LedgerItem> items;
    std::vector<Turnover> turnovers;
    // The lines must continue the balances that they start from.
    books.station.store.reading(books.folder, [&] {
        items = itemsOf(books, selection, layout);
        if (layout != ItemsOfYear)
            turnovers = hk_obraty(books, selection, layout == ItemsByCentre ? Split::ByCentre : Split::None);
    });

    const int cfksu = books.station.cfksu;
    const auto syntheticOf = [cfksu](const LedgerItem& item) { return item.ucet / cfksu; };
    auto fields = accountFields<LedgerItem>(books, syntheticOf);
    fields.emplace_back("syn", syntheticOf);
    const auto byAccount = [](int account, int) { return account; };
    if (layout == Items)
        addStartingBalances(fields, "", turnovers, selection, byAccount);
    if (layout == ItemsByCentre) {
        addStartingBalances(fields, "", turnovers, selection,
                            [](int account, int centre) { return account * 1000LL + centre; });
        addStartingBalances(fields, "poma_", turnovers, selection, byAccount);
        addStartingBalances(fields, "poms_", turnovers, selection,
                            [cfksu](int account, int) { return account / cfksu; });
    }
    return Dataset::of(std::move(items), std::move(fields));
}

} // namespace

LedgerSelection bookSelection(const Station& station, const LedgerConditions& conditions)
{
    return conditions.selection(station, centreRange(conditions._pstr));
}

Dataset ledgerBook(Books& books, const LedgerConditions& conditions, BookLayout layout)
{
    const LedgerSelection selection = bookSelection(books.station, conditions);
    const bool listsItems = layout == Items || layout == ItemsByCentre || layout == ItemsOfYear;
    return listsItems ? itemBook(books, selection, layout) : balanceBook(books, selection, layout);
}

} // namespace obrix::books
