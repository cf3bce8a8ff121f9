/*
 * Changes internal documents as pairs of a header and its ledger lines, keeping number and period
 * the same in both. Headers handed in may be out of date, so the operations on one document work
 * from a copy reread inside the transaction. Renumbering is left to the master data, which gets
 * the documents in their wanted order and a first number. Moving and sorting also change the
 * physical order of the records, not just the numbers.
 */
#include "ledger/rules/document_book.h"

#include "framework/values/errors.h"
#include "ledger/rules/document_store.h"
#include "ledger/rules/draft_check.h"

#include <algorithm>

namespace obrix::ledger {

namespace {

/// Stores the rows anew in the places that they hold between them, in the order given.
template <class Row>
void rearrange(Table<Row>& table, const std::vector<Row>& rows)
{
    // The record numbers are sorted apart from the rows and dealt out again. Rows given in the
    // order 7, 3, 5 go to places 3, 5, 7, so no record outside the list is touched.
    std::vector<Row> places = rows;
    std::ranges::sort(places, {}, &Row::recno);
    for (std::size_t at = 0; at < rows.size(); ++at) {
        Row moved = rows[at];
        moved.recno = places[at].recno;
        table.update(places[at], moved);
    }
}

// Ordinary documents of month 00 first take the opening number together with their lines. The
// headers are then numbered from 1 by period and, within a period, by old number: if 1 is of March
// and 2 and 3 of January, they are passed as 2, 3, 1.
void numberByPeriod(Books& books)
{
    for (const Idoklady& header : books.idoklady.rows()) {
        if (header.obdobi.month() != 0 || !isOrdinaryDocument(header.doklad))
            continue;
        linesOf(books, header).edit([](Kniha& line) { line.doklad = openingDocument; });
        books.idoklady.edit(header, [](Idoklady& row) { row.doklad = openingDocument; });
    }
    masterdata::renumberDocuments(books, books.idoklady.all().orderBy(Idoklady::Obdobi, Idoklady::Doklad).rows(), 1);
}

} // namespace

void storeParticulars(Books& books, const Idoklady& header)
{
    requireSignatures(header, personsMissing);
    books.transaction([&] {
        // Just the fields listed are copied onto the reread row, so a stale number or period in
        // the caller's header does no harm.
        books.idoklady.edit(reread(books, header), [&](Idoklady& row) {
            row.dat = header.dat;
            row.datuskut = header.datuskut;
            row.pozn = header.pozn;
            row.zauct = header.zauct;
            row.odpoved = header.odpoved;
            row.opravy = header.opravy;
            sign(books, row);
        });
    });
}

void changePeriod(Books& books, const Idoklady& header, Period period)
{
    books.transaction([&] {
        const Idoklady stored = reread(books, header);
        // The stored number decides, not the one passed in, and both refusals come before the
        // first edit.
        if (stored.doklad == openingDocument)
            throw Refusal(openingPeriodIsFixed);
        requirePeriodInYear(books.station, period);
        linesOf(books, stored).edit([&](Kniha& line) { line.obdobi = period; });
        books.idoklady.edit(stored, [&](Idoklady& row) { row.obdobi = period; });
    });
}

void deleteDocument(Books& books, const Idoklady& header)
{
    books.transaction([&] {
        const Idoklady deleted = reread(books, header);
        linesOf(books, deleted).remove();
        books.idoklady.remove(deleted);
        // A document outside the ordinary numbers leaves no gap, so neither the others nor the
        // counter change.
        if (!isOrdinaryDocument(deleted.doklad))
            return;
        const auto series = seriesOf(books, deleted.druh);
        Query<Idoklady> following = books.idoklady.where(after(deleted));
        if (series)
            following = following.where(Idoklady::Druh == *series);
        // Numbering restarts at the freed number: with 5 deleted, 6 and 7 become 5 and 6. Without
        // a series, the followers of all kinds are taken.
        const qint64 next = masterdata::renumberDocuments(books, following.rows(), deleted.doklad);
        masterdata::setNextDocumentNumber(books, series, next);
    });
}

std::optional<Idoklady> neighbourOf(Books& books, const Idoklady& header, Direction direction)
{
    // Up is -1 and Down is 1, so from 8 they lead to 7 and 9. The result is checked too, since a
    // step may leave the ordinary range; a gap in the numbers gives no neighbour.
    const qint64 number = header.doklad + static_cast<int>(direction);
    if (!isOrdinaryDocument(header.doklad) || !isOrdinaryDocument(number))
        return std::nullopt;
    return books.idoklady.find(Idoklady::Doklad == number);
}

Idoklady moveDocument(Books& books, const Idoklady& header, Direction direction)
{
    const Lock held = books.kniha.lockTable();
    return books.transaction([&] {
        const Idoklady moved = reread(books, header);
        const auto other = neighbourOf(books, moved, direction);
        if (!other)
            throw Refusal(immovableDocument, Refusal::Style::Stop);

        // The pair stands in its new order, so its last member holds the lower number, where
        // renumbering starts. Moving 8 up gives 8, 7 from 7 on: 8 becomes 7 and 7 becomes 8.
        std::vector<Idoklady> pair =
            direction == Direction::Up ? std::vector{moved, *other} : std::vector{*other, moved};
        masterdata::renumberDocuments(books, pair, pair.back().doklad);
        std::vector<Kniha> lines;
        for (Idoklady& each : pair) {
            each = recount(books, each);
            linesOf(books, each).forEach([&](const Kniha& line) { lines.push_back(line); });
        }
        rearrange(books.kniha, lines);
        rearrange(books.idoklady, pair);
        // The pair still carries the record numbers from before the exchange, hence another
        // reading.
        return reread(books, direction == Direction::Up ? pair.front() : pair.back());
    });
}

void sortDocuments(Books& books, SortedNumbers numbers)
{
    books.transaction([&] {
        if (numbers == SortedNumbers::GivenByPeriod)
            numberByPeriod(books);
        // Packing comes before the record numbers are collected, because it shifts the records
        // that they point to. Any renumbering is done earlier still, so that the order follows the
        // new numbers.
        books.idoklady.pack();
        books.idoklady.reorder(books.idoklady.all().orderBy(Idoklady::Doklad).recordNumbers());
        books.kniha.pack();
        books.kniha.reorder(books.kniha.all().orderBy(Kniha::Doklad).recordNumbers());
    });
}

} // namespace obrix::ledger
