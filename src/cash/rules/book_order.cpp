/*
 * Orders cash book rows for listing and finds what belongs to a split document. A line points to
 * its header by `idh`, which holds the header's `id`; the sorting and headerOf() both rest on that
 * link.
 */
#include "cash/rules/book_order.h"

#include "framework/values/text.h"

#include <QHash>

namespace obrix::cash {

std::vector<Pokladna> inBookOrder(Books& books, std::vector<Pokladna> rows)
{
    QHash<QString, RecordNumber> headers;
    books.pokladna.where(Pokladna::Hlav && Pokladna::Id != "").forEach([&](const Pokladna& header) {
        headers.insert(header.id, header.recno);
    });
    // A line sorts by its header's record number, then by `dpor`. With a header at record 10, its
    // lines at 12 and 13 get the keys (10, 1, 12) and (10, 2, 13) and so precede an unrelated
    // document at 11.
    std::ranges::sort(rows, {}, [&](const Pokladna& row) {
        return std::tuple(row.idh.isEmpty() ? row.recno : headers.value(row.idh, row.recno), row.dpor, row.recno);
    });
    return rows;
}

std::vector<Pokladna> inDeskOrder(Books& books, std::vector<Pokladna> rows)
{
    rows = inBookOrder(books, std::move(rows));
    // Has to be a stable sort, as that alone keeps the book order within each desk.
    std::ranges::stable_sort(rows, [](const Pokladna& a, const Pokladna& b) {
        return a.oznpo != b.oznpo && czechCompare(a.oznpo, b.oznpo) < 0;
    });
    return rows;
}

std::optional<Pokladna> headerOf(Books& books, const Pokladna& row)
{
    if (!row.idh.isEmpty())
        return books.pokladna.find(Pokladna::Id == row.idh);
    return row.hlav ? std::optional(row) : std::nullopt;
}

// The padding makes the description start at the same position in each row, whatever the length of
// the name.
QString searchedText(const Pokladna& row)
{
    return padRight(row.nazpo, Pokladna::Nazpo.field().width) + row.naz2po;
}

} // namespace obrix::cash
