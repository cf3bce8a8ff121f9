/*
 * Lists the cash documents whose `zrupo` is unset, puts them in order for a report and changes the
 * type or symbol of a single document. Both changes go through one helper that answers a refused
 * edit with a fresh read of the row, so the caller gets stored values either way. The report sorts
 * the rows first and then gathers the desk and partner names that its extra columns look up.
 */
#include "cash/rules/deferred_documents.h"

#include "masterdata/rules/partners.h"
#include "posting/rules/deferred_posting.h"

namespace obrix::cash {

namespace {

std::vector<Pokladna> inOrderOf(UnpostedLayout layout, const Query<Pokladna>& documents)
{
    if (layout == UnpostedLayout::ByPartner)
        return documents.orderBy(Pokladna::Cfmpo, Pokladna::Datpo).rows();
    // `ByPeriod` and `ByCurrency` both end here and share the order by desk, period and date.
    if (layout != UnpostedLayout::ByAccount)
        return documents.orderBy(Pokladna::Oznpo, Pokladna::Obdpo, Pokladna::Datpo).rows();
    std::vector<Pokladna> rows = documents.rows();
    posting::sortByKonto(rows);
    return rows;
}

/// The list shows what is stored, so a document that another station holds simply keeps its values. One that another
/// station has deleted is refused.
Pokladna editUnlessHeld(Books& books, const Pokladna& document, const std::function<void(Pokladna&)>& change)
{
    try {
        return books.pokladna.editExisting(document, change);
    } catch (const Refusal&) {
        // Any refusal of the edit lands here, so the row is read again by record number and its
        // deleted flag decides which case it is.
        const Pokladna stored = books.pokladna.read(document.recno);
        if (stored.deleted)
            refuseDeletedMeanwhile();
        return stored;
    }
}

} // namespace

Query<Pokladna> unpostedDocuments(Books& books)
{
    return books.pokladna.where(!Pokladna::Zrupo);
}

Pokladna retype(Books& books, const Pokladna& document, const QString& type)
{
    // The header test comes first, so a header becomes "R" even for an unknown letter. On other
    // rows "F" is stored as "F" while `cddpo` is 0 and as "D" once it is set, and "X" changes
    // nothing.
    return editUnlessHeld(books, document, [&](Pokladna& stored) {
        if (stored.hlav)
            stored.typpo = "R";
        else if (type == "U" || type == "F" || type == "D")
            stored.typpo = stored.cddpo != 0 ? "D" : type;
    });
}

Pokladna resymbol(Books& books, const Pokladna& document, qint64 symbol)
{
    return editUnlessHeld(books, document, [&](Pokladna& stored) { stored.cispo = symbol; });
}

Dataset unpostedReport(Books& books, UnpostedLayout layout)
{
    std::vector<Pokladna> rows = inOrderOf(layout, unpostedDocuments(books));
    QHash<QString, QString> desks;
    for (const Pokl& desk : books.pokl.rows())
        desks[desk.drupo] = desk.nazpo;
    QHash<qint64, QString> partners;
    for (const Pokladna& row : rows)
        if (!partners.contains(row.cfmpo))
            partners[row.cfmpo] = masterdata::partnerName(books, row.cfmpo);

    // Holds the station by reference, so the station must outlive this function object; the two
    // name columns below carry copies of their tables.
    const auto konto = [&station = books.station](const Pokladna& row) {
        return posting::printedKonto(station, posting::Payment::of(row));
    };
    // `rows` is moved away here, so the partner names have to be collected before this point.
    return Dataset::of(std::move(rows), {{"konto", konto},
                                         {"pokladna", [desks](const Pokladna& row) { return desks[row.oznpo]; }},
                                         {"partner", [partners](const Pokladna& row) { return partners[row.cfmpo]; }}});
}

} // namespace obrix::cash
