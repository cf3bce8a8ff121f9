/*
 * Gives cash documents, bank items, invoices and copies freshly drawn IDs, then points the rows
 * that refer to documents at those IDs. The ID columns must exist first, so addIdColumns() comes
 * before planIds(), which draws the IDs in memory and indexes them by document key. applyIds()
 * takes that plan, writes the IDs under the record numbers it holds, and looks up the targets of
 * journal lines and pairing rows in the plan's keys rather than in the tables.
 */
#include "admin/rules/id_completion.h"

#include "framework/data/repair.h"
#include "framework/values/unique_names.h"

namespace obrix::admin {
namespace {

// Counts the values in a map, so the result comes in the order of the values and names each
// repeated one once: a, b, a gives a single entry, a with count 2.
std::vector<Repeated> repeated(const std::vector<QString>& values)
{
    std::map<QString, int> counts;
    for (const QString& value : values)
        ++counts[value];
    std::vector<Repeated> found;
    for (const auto& [value, count] : counts)
        if (count > 1)
            found.push_back({value, count});
    return found;
}

bool isInvoiceType(const QString& type)
{
    return type == "FD" || type == "FO";
}

/// The pairing row's payment: a cash document is also looked for as the other kind, since the sign of the paired
/// amount does not always tell a receipt from an expense.
std::optional<QString> paymentOf(const DocumentKeys& keys, const Plafa& pairing)
{
    const QString kind = pairing.zplatba.trimmed();
    // An amount of zero counts as not positive, so the V key is tried first. For kind P and an
    // amount of -50 the search goes to PV and then to PP; for another kind the sign alone decides.
    const bool positive = pairing.zcaspl > Decimal();
    const auto key = [&](bool receipt) {
        return documentKey(kind + (receipt ? "P" : "V"), pairing.zobdpl, pairing.zoznpl, pairing.zcvupl);
    };
    if (const auto found = keys.find(key(positive)))
        return found;
    return kind == "P" ? keys.find(key(!positive)) : std::nullopt;
}

/// Sets a link and counts a miss when there was nothing to link to.
void link(QString& field, const std::optional<QString>& id, int& misses)
{
    // Without a match the field is emptied, so no earlier link stays behind.
    field = id.value_or(QString());
    misses += id ? 0 : 1;
}

} // namespace

bool addIdColumns(Books& books)
{
    const std::vector<std::pair<AnyTable, QString>> needs{{books.faktury, "ID"},  {books.pokladna, "ID"},
                                                          {books.platby, "ID"},   {books.opisy, "ID"},
                                                          {books.hlaknif, "DID"}, {books.plafa, "ZIDPL"}};
    // A table that does not exist is passed over, and one that has its column is left alone. The
    // loop ends at the first failed repair, so the tables after it are not tried.
    for (const auto& [table, field] : needs)
        if (table.exists() && !table.hasField(field) && !oprstru(books, table.name().toLower()))
            return false;
    return true;
}

IdPlan planIds(Books& books)
{
    IdPlan plan;
    std::vector<QString> ids, keys;
    const auto draw = [&](std::map<RecordNumber, QString>& into, RecordNumber recno, QChar letter) {
        const QString id = letter + uniqueName();
        into[recno] = id;
        return id;
    };
    // Registers a document both for the lookup by key and for the check of repeats. Copies are
    // drawn without it, as no row is linked to them by key.
    const auto enter = [&](const QString& key, const QString& id) {
        plan.keys.add(key, id);
        keys.push_back(key);
        ids.push_back(id);
    };
    books.opisy.all().forEach([&](const Opisy& copy) { draw(plan.copies, copy.recno, u'R'); });
    books.pokladna.all().forEach(
        [&](const Pokladna& document) { enter(documentKey(document), draw(plan.cash, document.recno, u'P')); });
    books.platby.all().forEach(
        [&](const Platby& item) { enter(documentKey(item), draw(plan.bank, item.recno, u'B')); });
    books.faktury.all().forEach([&](const Faktury& invoice) {
        const QString id = draw(plan.invoices, invoice.recno, invoice.smefa == "D" ? u'D' : u'O');
        // Invoices without an old ID stay out of the map, so a record with a blank did matches
        // nothing. When two invoices share an old ID, the first one read keeps it.
        if (!invoice.id.trimmed().isEmpty())
            plan.invoiceIds.try_emplace(invoice.id.trimmed(), id);
        enter(documentKey(invoice), id);
    });
    plan.repeatedIds = repeated(ids);
    plan.repeatedKeys = repeated(keys);
    return plan;
}

IdLinks applyIds(Books& books, const IdPlan& plan)
{
    // With a shared key it would be unclear which document a row means, so the check stands before
    // the transaction.
    ensure(plan.repeatedIds.empty() && plan.repeatedKeys.empty(), "IDs are written only when they are unique");
    IdLinks links;
    books.transaction([&] {
        const auto write = [](auto table, const std::map<RecordNumber, QString>& ids) {
            // Rows are addressed by the record numbers found in planning, so the tables must not
            // be renumbered between the two calls.
            for (const auto& [recno, id] : ids)
                table.edit(recno, [&](auto& row) { row.id = id; });
        };
        write(books.opisy, plan.copies);
        write(books.pokladna, plan.cash);
        write(books.platby, plan.bank);
        write(books.faktury, plan.invoices);

        for (const Hlaknif& line : books.hlaknif.rows()) {
            Hlaknif linked = line;
            int misses = 0;
            // A line of type UC gets no document link, and its emptied did is not a miss.
            if (line.dtyp.trimmed() == "UC")
                linked.did.clear();
            else
                link(linked.did, plan.keys.find(line), misses);
            if (isInvoiceType(line.styp.trimmed()))
                link(linked.sid, plan.keys.find(documentKey(line.styp, line.sobdobi, line.sdruh, line.sintcis)),
                     misses);
            else
                linked.sid.clear();
            // A line can miss twice, on did and on sid. It then adds 2 to the count but is listed
            // once, with the fields already emptied.
            links.journalMisses += misses;
            if (misses > 0)
                links.unlinkedLines.push_back(linked);
            books.hlaknif.update(line, linked);
        }

        for (const Plafa& pairing : books.plafa.rows()) {
            Plafa linked = pairing;
            int misses = 0;
            if (pairing.zplatba.trimmed() == "U")
                linked.zidpl.clear();
            else
                link(linked.zidpl, paymentOf(plan.keys, pairing), misses);
            // The side completes the invoice type of the key: D gives FD and O gives FO. Another
            // value leaves the row without an invoice and without a miss.
            const QString side = pairing.zsmefa.trimmed();
            if (side == "D" || side == "O")
                link(linked.zidfa,
                     plan.keys.find(documentKey("F" + side, pairing.zobdfa, pairing.zdrufa, pairing.zsbofa)), misses);
            else
                linked.zidfa.clear();
            links.pairingMisses += misses;
            if (misses > 0)
                links.unlinkedPairings.push_back(linked);
            books.plafa.update(pairing, linked);
        }

        // These records follow the invoice's old ID, not its key. One whose did is no old invoice
        // ID stays as it is.
        for (const PdpZaz& record : books.pdp_zaz.rows())
            if (const auto moved = plan.invoiceIds.find(record.did.trimmed()); moved != plan.invoiceIds.end())
                books.pdp_zaz.edit(record, [&](PdpZaz& row) { row.did = moved->second; });
    });
    return links;
}

} // namespace obrix::admin
