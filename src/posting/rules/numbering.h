#pragma once

#include "framework/data/books.h"
#include "framework/values/unique_names.h"

#include <set>

namespace obrix::posting {

/// A document ID that no row of the table has: its kind letter and a unique name.
template <class Row>
QString newDocumentId(const Table<Row>& table, const QString& letter)
{
    QString id;
    do
        id = letter + uniqueName();
    while (table.where(Row::Id == id).withDeleted().exists());
    return id;
}

/// So many document IDs that no row of the table has, nor `taken`, which gains them; checked in one read.
template <class Row>
std::vector<QString> newDocumentIds(const Table<Row>& table, const QString& letter, std::size_t count,
                                    std::set<QString>& taken)
{
    std::vector<QString> ids;
    while (ids.size() < count) {
        std::set<QString> drawn;
        while (drawn.size() < count - ids.size())
            if (QString id = letter + uniqueName(); !taken.contains(id))
                drawn.insert(std::move(id));
        const std::vector<QString> listed(drawn.begin(), drawn.end());
        for (const Row& stored : table.where(oneOf(Row::Id, listed)).withDeleted().rows())
            drawn.erase(stored.id);
        ids.insert(ids.end(), drawn.begin(), drawn.end());
        taken.merge(drawn);
    }
    return ids;
}

/// The line number, statement x 1000 + line, of the next item of a bank statement. Statements are numbered anew each
/// year, so only items of the year of `period` count. Refuses the thousandth line.
int cvumax(Books& books, const QString& account, int statement, Period period);
/// The line number after `last` in that statement, refusing the thousandth.
int nextStatementLine(int statement, int last);

/// A bank line number as people write it: "12/001".
QString statementLineText(qint64 line);

} // namespace obrix::posting
