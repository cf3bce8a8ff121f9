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

} // namespace

void writePairingMark(Books& books, LineAt line, const QString& mark)
{
    const auto write = [&](auto& row) { row.sparzn = mark; };
    if (line.ledger)
        change(books.kniha, line.recno, write);
    else
        change(books.hlaknif, line.recno, write);
}

void writePaired(Books& books, const std::vector<LineAt>& lines, bool paired)
{
    const auto write = [&](auto& row) { row.sparid = paired; };
    books.transaction([&] {
        for (const LineAt& line : lines)
            if (line.ledger)
                change(books.kniha, line.recno, write);
            else
                change(books.hlaknif, line.recno, write);
    });
}

} // namespace obrix::posting
