#pragma once

#include "framework/data/books.h"
#include "framework/values/unique_names.h"

#include <unordered_set>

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

/// So many document IDs that no row of the table has, nor `taken`, which gains them and those that rows have; checked
/// in one read.
template <class Row>
std::vector<QString> newDocumentIds(const Table<Row>& table, const QString& letter, std::size_t count,
                                    std::unordered_set<QString>& taken)
{
    std::vector<QString> ids;
    ids.reserve(count);
    while (ids.size() < count) {
        const auto drawnFrom = std::ssize(ids);
        while (ids.size() < count)
            if (QString id = letter + uniqueName(); taken.insert(id).second)
                ids.push_back(std::move(id));
        // In order, the look-up walks the index once.
        std::vector<QString> drawn(ids.begin() + drawnFrom, ids.end());
        std::ranges::sort(drawn);
        std::unordered_set<QString> stored;
        for (const Row& row : table.where(oneOf(Row::Id, drawn)).withDeleted().rows())
            stored.insert(row.id);
        std::erase_if(ids, [&](const QString& id) { return stored.contains(id); });
    }
    return ids;
}

/// The line of the items that revalue a foreign-currency bank account: statement 0, line 999. Statement 0 ends before
/// it.
constexpr int revaluationLine = 999;

/// The line number, statement x 1000 + line, of the next item of a bank statement. Statements are numbered anew each
/// year, so only items of the year of `period` count. Refuses the thousandth line, and a statement above 999.
int cvumax(Books& books, const QString& account, int statement, Period period);
/// The line number after `last` in that statement, refusing the thousandth (in statement 0, the revaluation's) and a
/// statement above 999.
int nextStatementLine(int statement, int last);

/// A bank line number as people write it: "12/001".
QString statementLineText(qint64 line);

} // namespace obrix::posting
