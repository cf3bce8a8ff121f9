/*
 * Stores internal documents as one header in `idoklady` and its lines in `kniha`, which repeat the
 * header's ID, number, kind and period. storeDocument() goes through storeNumbered(), which checks
 * the balance, draws a number, advances the counter, appends lines and header, and ends in
 * recount(). Totals in a header are derived from the stored lines, so a change of lines has to be
 * followed by a recount. The functions nest their transactions, so a refusal in an inner step
 * reaches the outermost one.
 */
#include "ledger/rules/document_store.h"

#include "framework/data/users.h"
#include "framework/values/errors.h"
#include "framework/values/unique_names.h"

namespace obrix::ledger {

QString newHeaderId()
{
    return "K" + uniqueName();
}

void sign(Books& books, Idoklady& header)
{
    // Reads `zauct` as it is now, so the caller must set that first.
    header.uctoval = uzivatel(books.station, header.zauct);
}

Idoklady reread(Books& books, const Idoklady& header)
{
    Query<Idoklady> same = books.idoklady.where(Idoklady::Id == header.id);
    // A header without an ID is sought by number, kind and period on top of the empty ID, so it
    // matches only a row that still has none.
    if (header.id.isEmpty())
        same = same.where(Idoklady::Doklad == header.doklad && Idoklady::Druh == header.druh &&
                          Idoklady::Obdobi == header.obdobi);
    if (const auto stored = same.first())
        return *stored;
    throw Refusal("Doklad již neexistuje !", Refusal::Style::Stop);
}

Idoklady identify(Books& books, const Idoklady& header)
{
    if (!header.id.isEmpty())
        return header;
    return books.transaction([&] {
        const QString id = newHeaderId();
        // Lines and header receive the same ID in one transaction; if only one side had it, they
        // would no longer belong together.
        linesOf(books, header).edit([&](Kniha& line) { line.did = id; });
        return books.idoklady.edit(header, [&](Idoklady& row) { row.id = id; });
    });
}

Kniha lineUnder(const Idoklady& header, Kniha line)
{
    line.did = header.id;
    line.doklad = header.doklad;
    line.ddruh = header.druh;
    line.obdobi = header.obdobi;
    // Both marks are set either way, so a line taken over from an opening or closing document
    // loses them under an ordinary number.
    line.zust = header.doklad == openingDocument;
    line.stary = header.doklad == closingDocument;
    return line;
}

void appendLines(Books& books, const Idoklady& header, const std::vector<Kniha>& lines)
{
    books.transaction([&] {
        for (const Kniha& line : lines)
            books.kniha.append(lineUnder(header, line));
    });
}

Idoklady recount(Books& books, const Idoklady& header)
{
    return books.idoklady.edit(header, [&](Idoklady& row) {
        const Query<Kniha> lines = linesOf(books, row);
        // Turnover is the MD side alone: lines of MD 300, MD 200 and DAL 500 give a turnover of
        // 500 and a count of 3.
        row.obrat = lines.sum(Kniha::Md);
        row.poc = static_cast<int>(lines.count());
    });
}

std::optional<QString> seriesOf(Books& books, const QString& kind)
{
    return books.dod.row().dcdokj ? std::optional(kind) : std::nullopt;
}

qint64 nasl_idoklad(Books& books, const QString& kind)
{
    qint64 counter = books.dod.row().dcdok;
    // The closing document's number lies above the ordinary ones; counted in, it would become the
    // maximum and exhaust the series.
    Query<Idoklady> series = books.idoklady.where(Idoklady::Doklad < closingDocument);
    if (seriesOf(books, kind)) {
        series = series.where(Idoklady::Druh == kind);
        // A kind that has no record of its own keeps the company's counter as its starting point.
        if (const auto declared = books.drudokl.find(Drudokl::Druh == kind))
            counter = declared->cislo;
    }
    // With the counter at 15 and 17 as the highest stored number the result is 18; with 12 stored
    // it is 15. An empty series counts as 0, so it yields at least 1.
    return std::max(counter, series.max(Idoklady::Doklad).value_or(0) + 1);
}

void requireBalanced(Books& books, const QString& kind, const std::vector<Kniha>& lines)
{
    Decimal difference;
    for (const Kniha& line : lines)
        difference += line.md - line.dal;
    if (!difference.isZero() && !isOffBalance(books, kind))
        throw Refusal(unbalancedDocument);
}

Idoklady storeNumbered(Books& books, Idoklady header, const std::vector<Kniha>& lines)
{
    return books.transaction([&] {
        requireBalanced(books, header.druh, lines);
        header.id = newHeaderId();
        // The number is read, used and the counter moved on within one transaction. ID and number
        // must be in the header before appendLines() copies them into the lines.
        header.doklad = nasl_idoklad(books, header.druh);
        if (!isOrdinaryDocument(header.doklad))
            throw Refusal("Číselná řada dokladů je vyčerpána !", Refusal::Style::Stop);
        masterdata::setNextDocumentNumber(books, seriesOf(books, header.druh), header.doklad + 1);
        appendLines(books, header, lines);
        // recount() edits a stored row, so the header is appended first; the lines it counts are
        // already there.
        return recount(books, books.idoklady.append(header));
    });
}

Idoklady storeDocument(Books& books, Idoklady header, const std::vector<Kniha>& lines)
{
    return books.transaction([&] {
        const Idoklady stored = storeNumbered(books, std::move(header), lines);
        books.dod.edit([&](Dod& company) { company.dobdu = stored.obdobi; });
        return stored;
    });
}

Idoklady vloz_poc(Books& books)
{
    return books.transaction([&] {
        const auto first = books.idoklady.all().first();
        if (!first)
            return books.idoklady.append({});
        const auto opening = books.idoklady.find(Idoklady::Doklad == openingDocument);
        if (!opening)
            return books.idoklady.insertBefore(first->recno, {});
        // Moving headers is avoided when the opening balance is already first.
        if (opening->recno != first->recno)
            books.idoklady.reorder({&opening->recno, 1});
        return books.idoklady.row();
    });
}

void keepLedgerPeriodInYear(Books& books)
{
    books.dod.edit([](Dod& company) {
        // Both bounds belong to the year, so a period equal to either is left as it is.
        if (company.dobdu < company.dobdu1 || company.dobdu > company.dobdu2)
            company.dobdu = company.dobdu1;
    });
}

bool isOffBalance(Books& books, const QString& kind)
{
    // A kind that is not in the table counts as an ordinary one, whose documents must balance.
    return books.drudokl.where(Drudokl::Druh == kind && Drudokl::Podrozv).exists();
}

} // namespace obrix::ledger
