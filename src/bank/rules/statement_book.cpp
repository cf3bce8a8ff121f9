/*
 * Turns bank items into the tables that the prints and the workbook read. Two of the tables take
 * one row per item, while the posting table joins the items to their journal lines and repeats an
 * item for each line. Accounts and currency units are loaded into hashes first, so building rows
 * needs no query per item. The join works by position: the sorted items, the payment index and the
 * lists of lines share one order.
 */
#include "bank/rules/statement_book.h"

#include "framework/values/projection.h"
#include "framework/values/text.h"
#include "masterdata/rules/accounts.h"
#include "posting/rules/numbering.h"
#include "posting/rules/payment_index.h"

namespace obrix::bank {

using namespace posting;

namespace {

/// Finds an item's account without reading the register again. A missing one is blank.
auto accountFinder(Books& books)
{
    // Keyed by the code exactly as stored, which is also how an item's banpl is looked up.
    QHash<QString, Uctyb> accounts;
    for (const Uctyb& account : books.uctyb.rows())
        accounts.insert(account.druuc, account);
    // The hash is captured by value, so the finder outlives this call and can be copied into
    // several columns. It is a snapshot: later changes to the register do not show in it.
    return [accounts](const Platby& item) { return accounts.value(item.banpl); };
}

// One printed row: an item with one of its journal lines, or with a blank line whose recno is 0.
struct PostingRow {
    Platby item;
    Hlaknif line;
    /// The row before is of the same item.
    bool xopak = false;
};

/// "51800/100-A"
QString xxkonto(const Station& station, const Hlaknif& line)
{
    // The blank line of an item without postings gets no account text.
    if (line.recno == 0)
        return {};
    // A zero str or an empty zak drops out together with its separator: without the centre the
    // example above reads "51800-A".
    return masterdata::accountText(station, line.ucet) + (line.str == 0 ? QString() : '/' + QString::number(line.str)) +
           (line.zak.isEmpty() ? QString() : '-' + line.zak.trimmed());
}

// Returns one list per item, at the item's own position, so the caller must not reorder the items
// afterwards. An item without lines keeps an empty list.
std::vector<std::vector<Hlaknif>> counterLinesOf(Books& books, const std::vector<Platby>& items)
{
    PaymentIndex index;
    // Only the lines that may be the items' are read, not the bank book of the year: those of their IDs, and those
    // without an ID under one of their numbers. The index tells which of them belong.
    std::vector<QString> ids;
    std::vector<qint64> numbers;
    for (const Platby& item : items) {
        const Payment payment = Payment::of(item);
        index.add(payment);
        ids.push_back(payment.id);
        numbers.push_back(payment.number);
    }
    const auto accountOf = accountFinder(books);
    // The index was filled in the order of items, so the place it returns for a line is also valid
    // here.
    std::vector<std::vector<Hlaknif>> lines(items.size());
    const auto candidates = oneOf(Hlaknif::Did, ids) || (Hlaknif::Did == "" && oneOf(Hlaknif::Dintcis, numbers));
    books.hlaknif.where(linesOf(Book::Bank) && candidates)
        .orderBy(Hlaknif::Ucet, Hlaknif::Str)
        .forEach([&](const Hlaknif& line) {
            // A line is dropped when it belongs to no item, when the item's account is missing
            // from the register, or when it is on the bank account's own ledger account. For a
            // payment posted on 22100 and 64800, with uctuc 22100, just 64800 remains.
            if (const auto place = index.placeOf(line))
                if (const Uctyb account = accountOf(items[*place]); account.recno != 0 && line.ucet != account.uctuc)
                    lines[*place].push_back(line);
        });
    return lines;
}

} // namespace

Dataset statementRows(Books& books, std::vector<Platby> items)
{
    const auto accountOf = accountFinder(books);
    QHash<QString, int> units;
    for (const Meny& currency : books.meny.rows())
        units.insert(currency.mena, currency.mnozst);
    // A crown item is in crowns, also where a statement file left its currency fields empty.
    const auto currencyOf = [](const Platby& item) { return item.cizmpl ? item.menapl : QString("Kč"); };
    // A crown item takes its amounts from the crown fields and a rate of 1, whatever its currency
    // fields hold. A currency that the list lacks counts as 1 unit.
    return Dataset::of(std::move(items),
                       {{"recn", &Platby::recno},
                        {"vypis", [](const Platby& item) { return statementLineText(item.cvupl); }},
                        {"nazuc", [=](const Platby& item) { return accountOf(item).nazuc; }},
                        {"uctuc", [=](const Platby& item) { return accountOf(item).uctuc; }},
                        {"mena", currencyOf},
                        {"castkam", [](const Platby& item) { return item.cizmpl ? item.casplm : item.caspl; }},
                        {"zbytekm", [](const Platby& item) { return item.cizmpl ? item.zbyplm : item.zbypl; }},
                        {"kurs", [](const Platby& item) { return item.cizmpl ? item.kurspl : Decimal(1); }},
                        {"mnozst", [=](const Platby& item) { return units.value(currencyOf(item), 1); }}});
}

Dataset exportRows(std::vector<Platby> items)
{
    // Each pair names the workbook's column first and the item's field second.
    return projection(Dataset::of(std::move(items)),
                      {"banka=banpl", "obdobi=obdpl", "datum=datpl", "vypis=cvupl", "castka=caspl", "k_zauct=zbypl",
                       "nazev=adrpl", "ucet=uctpl", "druh=drfpl", "intcis=fakpl"});
}

Dataset postingRows(Books& books, std::vector<Platby> items)
{
    // Has to come before the lines are collected, since they are matched by position. Being
    // stable, it leaves items of the same account and period in the order they came in.
    std::ranges::stable_sort(items, [](const Platby& a, const Platby& b) {
        return a.banpl == b.banpl ? a.obdpl < b.obdpl : czechCompare(a.banpl, b.banpl) < 0;
    });
    auto lines = counterLinesOf(books, items);
    std::vector<PostingRow> rows;
    for (std::size_t place = 0; place < items.size(); ++place) {
        // Adds a blank line where there is none, so that an item without postings still gets its
        // row.
        lines[place].resize(std::max<std::size_t>(lines[place].size(), 1));
        // Comparing addresses marks all but the first line: three lines give false, true, true.
        // The loop must therefore go by reference, not by copy.
        for (const Hlaknif& line : lines[place])
            rows.push_back({items[place], line, &line != lines[place].data()});
    }

    using Row = const PostingRow&;
    // Makes a column of the joined row from an item's field, under the field's own name.
    const auto ofItem = [](auto field) {
        return Derived<PostingRow>(field.field().name, [field](Row row) { return field(row.item); });
    };
    const auto side = [](Row row) { return QString(row.line.recno == 0 ? "" : row.line.md.isZero() ? "D" : "M"); };
    // Follows the same test as the side: md 500 and dal 0 give "M" and 500, md 0 and dal 500 give
    // "D" and 500. With both filled, the side is "M" and the amount is md less dal.
    const auto amount = [](Row row) { return row.line.md.isZero() ? row.line.dal : row.line.md - row.line.dal; };
    const auto invoice = [](Row row) {
        return row.line.styp.isEmpty() ? QString()
                                       : row.line.styp + '-' + row.line.sdruh + '/' + QString::number(row.line.sintcis);
    };
    // The station is captured by reference, so these columns may be evaluated only while books
    // exists.
    return Dataset::of(std::move(rows),
                       {ofItem(Platby::Obdpl),
                        ofItem(Platby::Datpl),
                        ofItem(Platby::Adrpl),
                        ofItem(Platby::Cispl),
                        ofItem(Platby::Caspl),
                        ofItem(Platby::Zbypl),
                        {"xbank", [](Row row) { return row.item.banpl; }},
                        {"xrecn", [](Row row) { return row.item.recno; }},
                        {"nazuc", [accountOf = accountFinder(books)](Row row) { return accountOf(row.item).nazuc; }},
                        {"vypis", [](Row row) { return statementLineText(row.item.cvupl); }},
                        {"xucet", [](Row row) { return row.line.ucet; }},
                        {"xstr", [](Row row) { return row.line.str; }},
                        {"xzak", [](Row row) { return row.line.zak; }},
                        {"xxkonto", [&station = books.station](Row row) { return xxkonto(station, row.line); }},
                        {"xstrana", side},
                        {"xcastka", amount},
                        {"sfaktura", invoice},
                        {"xopak", &PostingRow::xopak}});
}

} // namespace obrix::bank
