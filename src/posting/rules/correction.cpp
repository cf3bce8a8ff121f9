/*
 * Shows the journal lines of one document in groups, by period and the other document they name,
 * and writes an edited group back. groupsOf offers the groups, loadGroup reads one into editable
 * rows, and saveGroup stores it. The `loaded` lines must come back to saveGroup as loadGroup gave
 * them, because they are compared with a fresh read to detect changes made meanwhile. For a saldo
 * the two halves of a line swap roles, and ownFields and otherFields hide this from the rest of
 * the code.
 */
#include "posting/rules/correction.h"

#include "framework/values/text.h"
#include "posting/rules/allocation.h"
#include "posting/rules/journal_writer.h"

namespace obrix::posting {

namespace {

/// The fields in which a journal line names one of its two documents.
struct KeyFields {
    Column<Hlaknif, QString> id, type, kind;
    Column<Hlaknif, qint64> number;
    Column<Hlaknif, Period> period;
    Column<Hlaknif, qint64> symbol;

    // A line has one item number, `dpor`, which is read into the key whichever half is asked for.
    // write leaves it alone.
    DocumentKey read(const Hlaknif& line) const
    {
        return {id(line), type(line), kind(line), number(line), period(line), symbol(line), line.dpor};
    }
    void write(Hlaknif& line, const DocumentKey& key) const
    {
        line.*id.member = key.id;
        line.*type.member = key.type;
        line.*kind.member = key.kind;
        line.*number.member = key.number;
        line.*period.member = key.period;
        line.*symbol.member = key.symbol;
    }
    // Finds a document without its ID. The symbol is not compared, so a differing one does not
    // hide a line.
    Where<Hlaknif> numbered(const DocumentKey& key) const
    {
        return type == key.type && kind == key.kind && number == key.number && period == key.period;
    }
};

constexpr KeyFields documentFields{Hlaknif::Did,     Hlaknif::Dtyp,    Hlaknif::Ddruh,
                                   Hlaknif::Dintcis, Hlaknif::Dobdobi, Hlaknif::Dvars};
constexpr KeyFields counterFields{Hlaknif::Sid,     Hlaknif::Styp,    Hlaknif::Sdruh,
                                  Hlaknif::Sintcis, Hlaknif::Sobdobi, Hlaknif::Svars};

const KeyFields& ownFields(const CorrectedDocument& document)
{
    return document.isSaldo ? counterFields : documentFields;
}

const KeyFields& otherFields(const CorrectedDocument& document)
{
    return document.isSaldo ? documentFields : counterFields;
}

// The posting is built only for its key line and note; it is not committed here.
CorrectedDocument documentOf(Book book, const Posting& posting)
{
    return {book, documentFields.read(posting.key()), posting.key().pozn};
}

Query<Hlaknif> linesOf(Books& books, const CorrectedDocument& document)
{
    const KeyFields& own = ownFields(document);
    // Where the document has an ID, the ID alone selects, and lines that lack it are not found by
    // number.
    return books.hlaknif.where(document.key.id.isEmpty() ? own.numbered(document.key) : own.id == document.key.id);
}

// Must name the same fields that loadGroup selects by, or a group would load lines of another. The
// tie holds references, so it is valid only as long as the group.
auto identityOf(const LineGroup& group)
{
    const DocumentKey& other = group.other;
    return std::tie(group.period, other.id, other.type, other.kind, other.number, other.period);
}

LineGroup groupOf(const CorrectedDocument& document, const Hlaknif& line)
{
    const DocumentKey other = otherFields(document).read(line);
    return {line.obdobi, other,
            other.type.isEmpty() ? "zaúčtování"
                                 : other.type + '-' + padRight(other.kind, 2) + '-' + QString::number(other.number)};
}

Doklad rowOf(const Hlaknif& line, bool withNote)
{
    Doklad row = convertRow<Doklad>(line);
    // Links the row to its stored line. writeRow takes 0 as a new row.
    row.precn = line.recno;
    // A note that is not the line's own is hidden, or saving would turn the document's note into a
    // typed one.
    if (!withNote || !line.ipozn)
        row.pozn.clear();
    return row;
}

void writeRow(Books& books, const CorrectedDocument& document, const LineGroup& group, const Doklad& row)
{
    // `ipozn` records whether the note was typed for this line or is the document's, which rowOf
    // reads back.
    const bool hasNote = books.dod.row().ed_pozn && !row.pozn.isEmpty();
    const auto fill = [&](Hlaknif& line) {
        line.dat = books.station.datum;
        line.obdobi = group.period;
        line.ucet = row.ucet;
        line.str = row.str;
        line.zak = row.zak;
        line.md = row.md;
        line.dal = row.dal;
        line.sparzn = row.sparzn;
        line.pozn = hasNote ? row.pozn : document.note;
        line.ipozn = hasNote;
        line.uzivatel = books.station.uz_cislo;
        ownFields(document).write(line, document.key);
        otherFields(document).write(line, group.other);
    };
    if (row.precn != 0) {
        books.hlaknif.edit(row.precn, fill);
    } else {
        // `dpor` goes with the document half of the line, which for a saldo is the other document.
        // It is set for new lines only; an edited line keeps its own.
        Hlaknif line{.dpor = document.isSaldo ? group.other.item : document.key.item};
        // Has to run before the test below, since it sets `dtyp`.
        fill(line);
        if (line.dtyp == "UC")
            line.id_radku = newLineId();
        books.hlaknif.append(line);
    }
}

bool hasAmount(const Doklad& row)
{
    return !row.md.isZero() || !row.dal.isZero();
}

/// The rows as the dialog lets them be saved: each with an amount on an account, centre and job that can be posted,
/// the overhead centre and the job completed where the account asks, and both sides equal. Asked again here, since
/// the chart, the centres and the jobs may have changed since the dialog checked them.
std::vector<Doklad> writableRows(Books& books, std::vector<Doklad> rows)
{
    Decimal difference;
    for (Doklad& row : rows) {
        // A row without amounts is not judged. saveGroup skips it too, so clearing both amounts of
        // a stored line deletes that line.
        if (!hasAmount(row))
            continue;
        if (const auto fault = checkPostingLine(books, {row.ucet, row.str, row.zak}))
            throw Refusal(fault->message);
        // Locked rows are checked and count towards the balance, but they are not completed
        // because they are never written.
        if (!row.zamk) {
            const Allocation where = completed(books, {row.ucet, row.str, row.zak});
            row.str = where.centre;
            row.zak = where.job;
        }
        // One row with 100 in `md` and two with 60 and 40 in `dal` end at zero and pass.
        difference += row.md - row.dal;
    }
    if (!difference.isZero())
        throw Refusal(imbalanceText(difference));
    return rows;
}

} // namespace

CorrectedDocument CorrectedDocument::of(Books& books, const Pokladna& document)
{
    return documentOf(Book::Cash, uctpoklp(books, document));
}

CorrectedDocument CorrectedDocument::of(Books& books, const Platby& item)
{
    return documentOf(Book::Bank, uctbankp(books, item));
}

CorrectedDocument CorrectedDocument::of(Books& books, const Faktury& invoice)
{
    return documentOf(bookOfSide(invoice.smefa), uctfaktp(books, invoice));
}

CorrectedDocument CorrectedDocument::saldoOf(Books& books, const Faktury& invoice)
{
    CorrectedDocument document = of(books, invoice);
    document.isSaldo = true;
    return document;
}

bool hasLines(Books& books, const CorrectedDocument& document)
{
    return linesOf(books, document).exists();
}

std::vector<LineGroup> groupsOf(Books& books, const CorrectedDocument& document)
{
    std::vector<LineGroup> groups;
    for (const Hlaknif& line : linesOf(books, document).rows())
        groups.push_back(groupOf(document, line));
    // unique drops only neighbours, so equal groups must first be sorted together. The stable sort
    // keeps the first line's group as the one that stays.
    std::ranges::stable_sort(groups, {}, identityOf);
    groups.erase(std::ranges::unique(groups, {}, identityOf).begin(), groups.end());

    // Lets the user add lines in the book's open period even when the document has none there.
    const LineGroup fresh{
        openPeriodOf(document.book)(books.dod.row()), {.type = document.isSaldo ? "UC" : ""}, "nový pohyb"};
    // An existing group of that period and type already serves for new lines, so a second one is
    // not offered.
    if (std::ranges::none_of(groups, [&](const LineGroup& group) {
            return group.period == fresh.period && group.other.type == fresh.other.type;
        }))
        groups.push_back(fresh);
    return groups;
}

Correction loadGroup(Books& books, const CorrectedDocument& document, const LineGroup& group)
{
    const Dod company = books.dod.row();
    const KeyFields& other = otherFields(document);
    Correction correction{.loaded = linesOf(books, document)
                                        .where(Hlaknif::Obdobi == group.period && other.id == group.other.id &&
                                               other.numbered(group.other))
                                        .rows(),
                          .isLocked = group.period <= lockedPeriodOf(document.book)(company)};
    for (const Hlaknif& line : correction.loaded) {
        Doklad& row = correction.rows.emplace_back(rowOf(line, company.ed_pozn));
        // In a saldo only "UC" lines can be edited; the others are journalled under another
        // document and are shown for the balance.
        row.zamk =
            correction.isLocked || line.zamk || line.export_ || line.sparid || (document.isSaldo && line.dtyp != "UC");
    }
    // Gives the user an empty row to type in. It becomes a line only once it has an amount.
    if (correction.rows.empty())
        correction.rows.push_back({.obdobi = group.period, .zamk = correction.isLocked});
    return correction;
}

bool saveGroup(Books& books, const CorrectedDocument& document, const LineGroup& group, const Correction& correction)
{
    return books.transaction([&] {
        // Read again inside the transaction: if the period was locked or a line changed since
        // loading, nothing is written and the caller gets false.
        const Correction stored = loadGroup(books, document, group);
        if (stored.isLocked || stored.loaded != correction.loaded)
            return false;

        std::set<RecordNumber> kept;
        // All rows are checked before the first is written.
        for (const Doklad& row : writableRows(books, correction.rows)) {
            if (row.zamk || !hasAmount(row))
                continue;
            writeRow(books, document, group, row);
            // New rows add 0 here, which the removal below never looks for.
            kept.insert(row.precn);
        }
        // Removes lines that the user dropped or emptied. With 11, 12 and a locked 13 stored, and
        // only 11 written back, 12 goes and 13 stays.
        for (const Doklad& row : stored.rows)
            if (row.precn != 0 && !row.zamk && !kept.contains(row.precn))
                books.hlaknif.remove(row.precn);

        // Sums what the journal now holds, not the rows. The two can differ, since amounts in a
        // locked row count in writableRows but are never stored.
        Decimal difference;
        for (const Hlaknif& line : loadGroup(books, document, group).loaded)
            difference += line.md - line.dal;
        ensure(difference.isZero(), "a corrected group balances");
        return true;
    });
}

} // namespace obrix::posting
