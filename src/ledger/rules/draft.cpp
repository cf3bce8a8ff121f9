/*
 * Carries an internal document from the work tables into the ledger, and a stored one back into a
 * Draft for correction. WorkTables locks the tables of one entry mode for as long as it lives;
 * storeDraft() and storeOpeningBalance() check what waits there, write it and empty the tables in
 * one transaction. A correction instead starts from draftOf(), and storeCorrection() compares that
 * reading with the stored state before it overwrites anything. VAT records hang on the header's ID
 * and on the `id_d` of single lines, so the header must have its ID before they are written.
 */
#include "ledger/rules/draft.h"

#include "ledger/rules/document_store.h"
#include "ledger/rules/draft_check.h"
#include "ledger/rules/posting_import.h"
#include "posting/rules/taken_files.h"
#include "posting/rules/vat_balance.h"

#include <algorithm>

namespace obrix::ledger {

namespace {

// Decides whether a new document's own VAT record counts. Corrections use hasBaseOrVat(), which
// also keeps a record that has VAT but no base.
bool hasBase(const Doklad1D& record)
{
    return !record.casdd0.isZero() || !record.casdd1.isZero() || !record.casdd2.isZero();
}

bool hasBaseOrVat(const Doklad1D& record)
{
    return hasBase(record) || !record.dandd1.isZero() || !record.dandd2.isZero();
}

const Doklad1D* recordOf(const Draft& draft, const Doklad1& line)
{
    const auto found = std::ranges::find(draft.vat, line.id_d, &Doklad1D::id);
    // Without the test for an empty ID, a line that names no record could match the whole
    // document's. The pointer leads into `draft.vat` and holds only while that vector is
    // unchanged.
    return line.ano_d && !line.id_d.isEmpty() && found != draft.vat.end() ? &*found : nullptr;
}

/// The document's own VAT record as it is stored, when it has one that `counts`.
std::optional<DaneId> wholeDocumentRecord(const Draft& draft, bool counts(const Doklad1D&))
{
    const auto found = std::ranges::find_if(draft.vat, isForWholeDocument);
    if (found == draft.vat.end() || !counts(*found))
        return std::nullopt;
    // The record may have been recognised by its empty ID or by its mark; from here on it has
    // both, so it is stored in one form.
    DaneId record = convertRow<DaneId>(*found);
    record.id.clear();
    record.hlavicka = true;
    return record;
}

/// What every stored line takes from the work line.
Kniha postedLine(const Doklad1& line, QDate date)
{
    // Number, kind, period and document ID are left at their defaults; lineUnder() supplies them.
    return {.dat = date,
            .ucet = line.ucet,
            .str = line.str,
            .zak = line.zak,
            .md = line.md,
            .dal = line.dal,
            .pozn = line.pozn,
            .sparzn = line.sparzn,
            .sparid = line.sparid};
}

Query<DaneId> vatRecordsOf(Books& books, const Idoklady& header)
{
    // The second condition keeps a header without an ID from picking up every VAT record that has
    // no link either.
    return books.dane_id.where(DaneId::IdIdokl == header.id && DaneId::IdIdokl != "");
}

/// Writes `rows` over the selected ones, in their order; adds the rest, or deletes those left over.
template <class Row>
void overwrite(const Query<Row>& selected, std::vector<Row> rows)
{
    Table<Row> table = selected.table();
    // The stored rows are read once, before the first write, so changes made in the loop can't
    // alter which rows are paired.
    const std::vector<Row> stored = selected.rows();
    // Three stored rows and two new ones mean two updates and one removal; two stored and three
    // new mean two updates and one append.
    for (std::size_t at = 0; at < std::max(rows.size(), stored.size()); ++at) {
        if (at >= stored.size()) {
            table.append(rows[at]);
        } else if (at >= rows.size()) {
            table.remove(stored[at]);
        } else {
            // The new row takes over the record number of the row it replaces, so the document's
            // lines keep their places.
            rows[at].recno = stored[at].recno;
            table.update(stored[at], rows[at]);
        }
    }
}

/// The VAT return counts a record by its kind, which another station may have removed since the record's dialog
/// offered it. A record keeps the kind that it had among `kept`, the records as the document was read; that of the
/// whole document is stored without an ID, but one that another installation stored may carry one.
void requireKnownKinds(Books& books, const std::vector<DaneId>& records, const std::vector<Doklad1D>& kept = {})
{
    for (const DaneId& record : records) {
        const bool unchanged = std::ranges::any_of(kept, [&](const Doklad1D& before) {
            // The whole document's record has had its ID cleared, so it is matched by its role,
            // the others by ID. With `kept` left empty, as for a new document, nothing counts as
            // unchanged and each kind is looked up.
            const bool same = record.hlavicka ? isForWholeDocument(before) : before.id == record.id;
            return same && before.drudd == record.drudd;
        });
        if (!unchanged && !posting::isKnownTaxKind(books, record.drudd))
            throw Refusal(posting::unbalancedVat, Refusal::Style::Stop);
    }
}

Idoklady writeVatRecords(Books& books, const Idoklady& header, std::vector<DaneId> records)
{
    for (DaneId& record : records)
        record.id_idokl = header.id;
    // `records` is passed as a copy, because its size is still needed for the header's count
    // below.
    overwrite(vatRecordsOf(books, header), records);
    return books.idoklady.edit(header, [&](Idoklady& row) { row.poc_dph = static_cast<int>(records.size()); });
}

} // namespace

bool hasAmount(const Doklad1& line)
{
    return !line.md.isZero() || !line.dal.isZero();
}

bool isForWholeDocument(const Doklad1D& record)
{
    return record.id.isEmpty() || record.hlavicka;
}

WorkTables::WorkTables(Books& books, EntryMode entryMode)
    : mode(entryMode), lines(mode == EntryMode::ByHand     ? books.doklad1
                             : mode == EntryMode::Imported ? books.doklad2
                                                           : books.dokladz)
{
    // The locks live in `held_`, so they are released when this object is destroyed.
    held_.push_back(lines.exclusive());
    if (mode == EntryMode::Opening) {
        // Storing an opening balance may insert or reorder headers in vloz_poc(), so the whole
        // header table is taken and not just the work table.
        held_.push_back(books.idoklady.exclusive());
        return;
    }
    vat.emplace(mode == EntryMode::ByHand ? books.doklad1_d : books.doklad2_d);
    held_.push_back(vat->exclusive());
    books.open(books.idoklady, books.dane_id);
}

Draft WorkTables::read() const
{
    return {lines.rows(), vat ? vat->rows() : std::vector<Doklad1D>()};
}

void WorkTables::fill(const std::vector<Doklad1>& with)
{
    lines.transaction([&] {
        lines.zap();
        for (const Doklad1& line : with)
            lines.append(line);
        if (with.empty())
            lines.append({});
    });
}

void prepareEntry(Books& books, WorkTables& work)
{
    books.transaction([&] {
        if (!books.drudokl.all().exists())
            books.drudokl.append({.druh = "OD", .nazev = "Ostatní doklady"});
        work.lines.pack();
        // Lines left from an unfinished document stay; only an empty table is given its blank
        // line.
        if (!work.lines.all().exists())
            work.fill();
    });
}

QString lastKind(Books& books, EntryMode mode)
{
    const Dod company = books.dod.row();
    return mode == EntryMode::ByHand ? company.druhd1 : mode == EntryMode::Imported ? company.druhd2 : QString();
}

void rememberKind(Books& books, EntryMode mode, const QString& kind)
{
    // Any mode other than ByHand writes `druhd2`, so this is not to be called for the opening
    // balance.
    books.dod.edit([&](Dod& company) { (mode == EntryMode::ByHand ? company.druhd1 : company.druhd2) = kind; });
}

std::vector<Doklad1> templateOf(Books& books, const Idoklady& header)
{
    std::vector<Doklad1> lines;
    linesOf(books, header).forEach([&](const Kniha& stored) {
        lines.push_back(convertRow<Doklad1>(stored));
        // The pairing belongs to the stored line; a new document made from it starts unpaired.
        lines.back().sparid = false;
    });
    return lines;
}

// Works only for modes with a VAT table: for the opening balance `vat.value()` at the end would
// throw. The draft is read inside the transaction, so the checks and the writes see the same rows.
Idoklady storeDraft(Books& books, WorkTables& work, Idoklady header)
{
    sign(books, header);
    return books.transaction([&] {
        requireStorableHeader(books.station, header);
        const Draft draft = work.read();
        requireItems(draft.lines);
        posting::refuse(checkDocument(books, draft.lines, isOffBalance(books, header.druh)));
        // The document's own VAT record is typed through a button that a VAT payer alone is offered.
        if (wholeDocumentRecord(draft, hasBase) && !posting::isVatPayer(books))
            throw Refusal(posting::notVatPayer, Refusal::Style::Stop);
        std::vector<Kniha> lines;
        std::vector<DaneId> vat;
        for (const Doklad1& line : draft.lines) {
            if (!hasAmount(line))
                continue;
            // A document entered by hand has one date, the header's; imported lines bring their
            // own.
            lines.push_back(postedLine(line, work.mode == EntryMode::ByHand ? header.dat : line.dat));
            if (const Doklad1D* record = recordOf(draft, line)) {
                // The ID is set only when its record was found, so no stored line names a missing
                // one. A record that no line names is not stored, except the whole document's.
                lines.back().id_d = record->id;
                vat.push_back(convertRow<DaneId>(*record));
            }
        }
        if (const auto record = wholeDocumentRecord(draft, hasBase))
            vat.push_back(*record);
        requireKnownKinds(books, vat);
        for (DaneId& record : vat)
            record.zaldd = 0;

        // storeDocument() comes first because it creates the header's ID, to which
        // writeVatRecords() ties the records.
        const Idoklady stored = writeVatRecords(books, storeDocument(books, header, lines), vat);
        rememberKind(books, work.mode, header.druh);
        if (work.mode == EntryMode::Imported) {
            // Taken within the same transaction as the document, so that the waiting import is
            // used up together with storing it.
            posting::takeWaiting(books, importBuffer);
            keepMarks(books);
        }
        work.fill();
        work.vat.value().zap();
        return stored;
    });
}

Idoklady storeOpeningBalance(Books& books, WorkTables& work, const Idoklady& signature)
{
    return books.transaction([&] {
        requireSignatures(signature);
        requireItems(work.lines.rows());
        // Passing false makes the waiting lines balance by themselves; no kind exempts an opening
        // balance.
        posting::refuse(checkDocument(books, work.lines.rows(), false));
        // The steps build on each other: vloz_poc() supplies the header, identify() gives it an
        // ID, and only then can lines be put under it.
        const Idoklady header = books.idoklady.edit(identify(books, vloz_poc(books)), [&](Idoklady& row) {
            row.dat = signature.dat;
            row.obdobi = books.station.urokp;
            row.pozn = "Počáteční stav - zadaný ručně";
            row.zauct = signature.zauct;
            row.odpoved = signature.odpoved;
            sign(books, row);
        });
        std::vector<Kniha> lines;
        for (const Doklad1& line : work.lines.rows()) {
            if (!hasAmount(line))
                continue;
            Kniha& posted = lines.emplace_back(postedLine(line, header.dat));
            posted.pozn = "Počáteční stav - zadaný";
            posted.sparid = false;
        }
        // Lines already in the opening balance stay. With 4 stored and 3 added, the recount below
        // writes 7.
        appendLines(books, header, lines);
        keepLedgerPeriodInYear(books);
        // Leaves no line at all, unlike fill(); prepareEntry() puts the blank one back for the
        // next entry.
        work.lines.zap();
        return recount(books, header);
    });
}

Draft draftOf(Books& books, const Idoklady& header)
{
    Draft draft;
    for (const DaneId& record : vatRecordsOf(books, header).rows())
        draft.vat.push_back(convertRow<Doklad1D>(record));
    for (const Kniha& stored : linesOf(books, header).rows()) {
        Doklad1& line = draft.lines.emplace_back(convertRow<Doklad1>(stored));
        // The flag is worked out from the records read above, so these must be loaded first. A
        // line whose record is gone gets false, and recordOf() then finds nothing for it.
        line.ano_d = !line.id_d.isEmpty() && std::ranges::count(draft.vat, line.id_d, &Doklad1D::id) > 0;
    }
    return draft;
}

void storeCorrection(Books& books, const Idoklady& corrected, const Draft& read, const Draft& draft)
{
    books.transaction([&] {
        Idoklady header = reread(books, corrected);
        // The comparison covers lines and VAT records, so a change in either since the reading
        // stops the correction.
        if (draftOf(books, header) != read)
            throw Refusal(changedMeanwhile, Refusal::Style::Stop);
        // An older document may lack an ID; without one vatRecordsOf() would find nothing and new
        // VAT records would have no document to point to.
        header = identify(books, header);
        posting::refuse(checkDocument(books, draft.lines, isOffBalance(books, header.druh)));
        std::vector<DaneId> vat;
        if (const auto record = wholeDocumentRecord(draft, hasBaseOrVat))
            vat.push_back(*record);

        std::vector<Kniha> lines;
        // An undated line takes the date of the one before it: 5 March, none, 9 March become 5, 5
        // and 9 March. The first line's date, or failing that the header's, starts the chain, even
        // if that line itself is skipped for having no amount.
        QDate date = draft.lines.empty() || draft.lines.front().dat.isNull() ? header.dat : draft.lines.front().dat;
        for (const Doklad1& line : draft.lines) {
            if (line.ucet == 0 || !hasAmount(line))
                continue;
            date = line.dat.isNull() ? date : line.dat;
            lines.push_back(lineUnder(header, postedLine(line, date)));
            // A record with neither base nor VAT is dropped, and its line is then stored without a
            // reference to it.
            if (const Doklad1D* record = recordOf(draft, line); record && hasBaseOrVat(*record)) {
                lines.back().id_d = record->id;
                vat.push_back(convertRow<DaneId>(*record));
            }
        }
        // The records as first read are passed along, so an old document whose kind of tax has
        // since been removed can still be corrected.
        requireKnownKinds(books, vat, read.vat);
        overwrite(linesOf(books, header), lines);
        // The argument is evaluated first: totals are taken from the lines just written, and the
        // edited header then receives the VAT count.
        writeVatRecords(books, recount(books, header), vat);
    });
}

} // namespace obrix::ledger
