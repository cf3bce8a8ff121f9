/*
 * Reads and writes the pairing mark and the paired flag of single lines in either of two tables,
 * chosen by LineAt::ledger. The lambdas are generic because both row types carry the same fields.
 * A change to one shown line goes through changeShown, which refuses a deleted line, while the
 * batches go through change, which skips it, inside one transaction.
 */
#include "posting/rules/pairing_marks.h"

namespace obrix::posting {

namespace {

template <class Line, class Change>
void change(Table<Line>& table, RecordNumber recno, Change change)
{
    table.edit(recno, [&](Line& line) {
        if (!line.deleted)
            change(line);
    });
}

/// `change` gets the line as it is stored now, and what it changes is written.
template <class Change>
void change(Books& books, LineAt line, Change change)
{
    // The parameter hides the function of the same name, so the table overload has to be called
    // with its namespace.
    if (line.ledger)
        posting::change(books.kniha, line.recno, change);
    else
        posting::change(books.hlaknif, line.recno, change);
}

/// The same for a line that the user changed in a list: one deleted meanwhile is refused.
template <class Change>
void changeShown(Books& books, LineAt line, Change change)
{
    if (line.ledger)
        books.kniha.editExisting(line.recno, change);
    else
        books.hlaknif.editExisting(line.recno, change);
}

} // namespace

void writePairingMark(Books& books, LineAt line, const QString& mark)
{
    // The flag is not looked at, so the mark of a paired line is replaced too, unlike in
    // markUnlessPaired.
    const auto write = [&](auto& row) { row.sparzn = mark; };
    changeShown(books, line, write);
}

std::vector<std::optional<StoredMark>> storedMarks(Books& books, const std::vector<LineAt>& lines)
{
    // Results keep the places of `lines`, so a deleted line leaves an empty entry and shifts none.
    std::vector<std::optional<StoredMark>> stored(lines.size());
    const auto take = [](const auto& row) {
        return row.deleted ? std::nullopt : std::optional(StoredMark{row.sparzn, row.sparid, row.md, row.dal});
    };
    books.transaction([&] {
        for (std::size_t at = 0; at < lines.size(); ++at)
            stored[at] =
                lines[at].ledger ? take(books.kniha.read(lines[at].recno)) : take(books.hlaknif.read(lines[at].recno));
    });
    return stored;
}

StoredMark markUnlessPaired(Books& books, LineAt line, const QString& mark)
{
    StoredMark stored;
    const auto write = [&](auto& row) {
        if (!row.sparid)
            row.sparzn = mark;
        // Taken after the condition, so the caller gets either the new mark or the one that was
        // kept. The amounts are not filled in here, only in storedMarks.
        stored = {row.sparzn, row.sparid};
    };
    changeShown(books, line, write);
    return stored;
}

std::vector<StoredMark> fillBlankMarks(Books& books, const std::vector<LineAt>& lines, const QString& mark)
{
    // A line skipped as deleted keeps its default entry, a blank mark and not paired.
    std::vector<StoredMark> stored(lines.size());
    books.transaction([&] {
        for (std::size_t at = 0; at < lines.size(); ++at) {
            const auto write = [&](auto& row) {
                // A mark of spaces alone counts as blank. Of two unpaired lines marked "A" and "
                // ", only the second takes the new mark.
                if (!row.sparid && row.sparzn.trimmed().isEmpty())
                    row.sparzn = mark;
                stored[at] = {row.sparzn, row.sparid};
            };
            change(books, lines[at], write);
        }
    });
    return stored;
}

void writePaired(Books& books, LineAt line, bool paired)
{
    changeShown(books, line, [&](auto& row) { row.sparid = paired; });
}

void writePaired(Books& books, const std::vector<LineAt>& lines, bool paired)
{
    // The mark itself stays, so lines whose flag is cleared are still tied by it.
    const auto write = [&](auto& row) { row.sparid = paired; };
    books.transaction([&] {
        for (const LineAt& line : lines)
            change(books, line, write);
    });
}

} // namespace obrix::posting
