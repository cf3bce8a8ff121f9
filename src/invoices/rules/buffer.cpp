/*
 * Keeps invoices under entry in three tables: a row for each invoice, its posting lines, and its
 * reverse charge records, linked by the code in `kodfa`. A Buffer names the tables of one side, or
 * those of the import, and the other functions work on whichever they are given. loadInvoice
 * gathers an invoice from the tables, and saveInvoice checks it and replaces all its parts in one
 * transaction. The upkeep functions recompute the misposted marks, remove records without an
 * invoice, and empty the tables.
 */
#include "invoices/rules/buffer.h"

#include "framework/values/unique_names.h"
#include "invoices/rules/entry.h"
#include "invoices/rules/invoice_check.h"
#include "invoices/rules/register_numbers.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/periods.h"

namespace obrix::invoices {

using namespace posting;

namespace {

void appendLines(Books& books, Buffer& buffer, const QString& code, const PrePosting& lines)
{
    const bool keepsNotes = books.dod.row().ed_pozn;
    for (const PostingLine& line : lines) {
        auto stored = convertRow<Doklfr>(line);
        stored.koddo = code;
        if (!keepsNotes)
            stored.pozn.clear();
        // Lines without an amount are not stored, so they are gone when the invoice is next
        // loaded.
        if (hasAmount(line))
            buffer.lines.append(stored);
    }
}

/// A stored row keeps its code, because a payment-order run finds the invoices it listed by it. A new row, or one
/// whose code another row shares, draws a fresh one.
QString linkCode(const Buffer& buffer, const Fakturyr& old)
{
    // The stored row is still in the table, so a count of 1 is the row itself. When two rows share
    // a code, the first one saved draws a new code and leaves the old lines to the other, which
    // from then on is alone and keeps its code.
    if (old.recno != 0 && !old.kodfa.trimmed().isEmpty() &&
        buffer.rows.where(Fakturyr::Kodfa == old.kodfa).count() == 1)
        return old.kodfa;
    QString code;
    do
        code = zqsys3();
    while (buffer.rows.find(Fakturyr::Kodfa == code));
    return code;
}

} // namespace

// The invoice's amount must equal what its lines post on the account of its type. A supplier
// invoice of 1210 stands there on credit, which sums to -1210 and is negated before comparing; a
// customer invoice stands on debit. Advance invoices and rows without posting are never marked.
bool isMisposted(Books& books, const Buffer& buffer, const Fakturyr& row, const PrePosting& lines)
{
    if (row.zalohova || !row.muc)
        return false;
    const int account = books.drufakt.find(Drufakt::Drufa == row.drufa).value_or(Drufakt{}).uctfa;
    Decimal posted;
    for (const PostingLine& line : lines)
        if (line.ucet == account)
            posted += line.md - line.dal;
    return row.casfa != (buffer.isSuppliers() ? -posted : posted);
}

Buffer Buffer::of(Books& books, const QString& side)
{
    if (bookOfSide(side) == Book::Suppliers)
        return {"D", books.fakturyd, books.doklfd, books.pdp_fd};
    return {"O", books.fakturyr, books.doklfr, books.pdp_fr};
}

Buffer Buffer::imported(Books& books)
{
    return {"O", books.fakturyn, books.doklfn, books.pdp_fn, true};
}

bool hasFixedNumbers(Books& books, const Buffer& buffer)
{
    return buffer.isSuppliers() && books.dod.row().fix_dfcis;
}

// The caller must keep the returned locks for as long as the entry lasts. With fixed numbers there
// are none, so others may work in the buffer at the same time, which is why saveInvoice looks for
// a row deleted meanwhile.
std::vector<Lock> openForEntry(Books& books, const Buffer& buffer)
{
    books.open(buffer.rows, buffer.lines, buffer.supplies);
    std::vector<Lock> locks;
    if (!hasFixedNumbers(books, buffer))
        for (AnyTable table : std::initializer_list<AnyTable>{buffer.rows, buffer.lines, buffer.supplies})
            locks.push_back(table.exclusive());
    return locks;
}

Period obdfakt(Books& books, const Buffer& buffer, const QString& type)
{
    return openPeriod(books, buffer.side, type);
}

Period storingPeriod(Books& books, const Buffer& buffer, const Fakturyr& row)
{
    // A row from March with April open is stored in April; a row from May stays in May.
    return std::max(row.obdfa, obdfakt(books, buffer, row.drufa));
}

bool obd_ulozit(Books& books, const Buffer& buffer, const Fakturyr& row)
{
    const Dod company = books.dod.row();
    const Period open = obdfakt(books, buffer, row.drufa);
    const bool intoNext = buffer.isSuppliers() ? company.fd_obd : company.fo_obd;
    // With April open, a May invoice passes only if the company allows the next period for this
    // side, and nothing passes beyond `dobdu2`. Earlier periods pass as well, because
    // storingPeriod moves them up to the open one.
    return row.obdfa <= company.dobdu2 && row.obdfa <= (intoNext ? open.next() : open);
}

PrePosting linesOf(const Buffer& buffer, const Fakturyr& row)
{
    PrePosting lines;
    for (const Doklfr& line : buffer.lines.where(Doklfr::Koddo == row.kodfa).rows())
        lines.push_back(convertRow<PostingLine>(line));
    // Set on the first line at each read, whatever was stored, so it depends on the order in which
    // the lines come.
    if (!lines.empty())
        lines.front().zamk = true;
    return lines;
}

BufferedInvoice loadInvoice(Books& books, const Buffer& buffer, const Fakturyr& row)
{
    BufferedInvoice invoice{row};
    if (row.muc)
        invoice.lines = linesOf(buffer, row);
    if (isReverseCharge(books, row.dddfa))
        invoice.reverseCharge = reverseChargeLinesOf(buffer.supplies, row.kodfa);
    return invoice;
}

// Works on its own copy of the invoice, so the number, code and marks set here reach the caller
// only through the returned row. `before` counts for new rows alone: 0 appends, another number
// inserts ahead of that record.
Fakturyr saveInvoice(Books& books, Buffer buffer, BufferedInvoice invoice, RecordNumber before)
{
    return books.transaction([&] {
        posting::refuse(checkInvoice(books, buffer, invoice));
        Fakturyr& row = invoice.row;
        // Units found for one currency say nothing about another, so they are checked only while
        // the row still has the currency they belong to.
        if (invoice.units && row.cizmfa && invoice.unitsOf == row.menafa) {
            // Typed in crowns, the amount in the currency is the one worked out.
            const bool inCrowns = isTypedInCrowns(books, buffer);
            requireUnitsAsShown(books, inCrowns ? ">" + row.menafa : row.menafa, *invoice.units, row.kursfa,
                                {inCrowns ? row.casfa : row.casmfa});
        }
        const Fakturyr old = row.recno == 0 ? Fakturyr{} : buffer.rows.read(row.recno);
        if (old.deleted)
            throw Refusal("Fakturu mezitím uložil jiný uživatel.");
        // Goes by the stored row, so an invoice that already has a number keeps it. It comes after
        // the checks, so an invoice refused by them draws none.
        if (old.sbofa == 0 && hasFixedNumbers(books, buffer))
            row.sbofa = RegisterNumbers(books, buffer).draw(row);

        // The code must be settled before anything linked to it is touched. The old lines are then
        // removed and the present ones appended further down; without the removal each save would
        // add them once more.
        row.kodfa = linkCode(buffer, old);
        buffer.lines.where(Doklfr::Koddo == row.kodfa).remove();
        row.smefa = buffer.side;
        row.mchyba = isMisposted(books, buffer, row, invoice.lines);
        // A kind without the reverse charge drops the records the row had under another kind.
        row.pdp_ano =
            storeReverseChargeLines(buffer.supplies, row.kodfa,
                                    isReverseCharge(books, row.dddfa) ? invoice.reverseCharge : ReverseChargeLines{});
        if (row.muc)
            appendLines(books, buffer, row.kodfa, invoice.lines);

        if (row.recno != 0)
            return buffer.rows.update(old, row);
        return before == 0 ? buffer.rows.append(row) : buffer.rows.insertBefore(before, row);
    });
}

void kontuc(Books& books, const Buffer& buffer, const Progress& progress)
{
    books.transaction([&] {
        Table<Fakturyr> table = buffer.rows;
        const auto rows = table.rows();
        for (const Fakturyr& row : rows) {
            // The position comes from the address of the row within the vector, so the loop must
            // go by reference; the first row reports 1. Only rows whose mark differs are written.
            progress(&row - rows.data() + 1, std::ssize(rows));
            if (const bool misposted = isMisposted(books, buffer, row, linesOf(buffer, row)); misposted != row.mchyba)
                table.edit(row, [&](Fakturyr& stored) { stored.mchyba = misposted; });
        }
    });
}

void dropOrphans(Buffer buffer)
{
    buffer.rows.transaction([&] {
        // All codes in use are gathered before the first removal. If the buffer has no rows, every
        // line and supply record goes.
        std::set<QString> codes;
        buffer.rows.all().forEach([&](const Fakturyr& row) { codes.insert(row.kodfa); });
        for (const Doklfr& line : buffer.lines.rows())
            if (!codes.contains(line.koddo))
                buffer.lines.remove(line);
        for (const PdpZaz& supply : buffer.supplies.rows())
            if (!codes.contains(supply.did))
                buffer.supplies.remove(supply);
    });
}

void emptyBuffer(Buffer buffer)
{
    // The three tables are emptied as one step, so that no lines or supply records stay behind
    // without their invoice.
    buffer.rows.transaction([&] {
        buffer.rows.zap();
        buffer.lines.zap();
        buffer.supplies.zap();
    });
}

} // namespace obrix::invoices
