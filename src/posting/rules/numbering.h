#pragma once

#include "framework/data/books.h"
#include "framework/values/unique_names.h"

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

/// The line number, statement x 1000 + line, of the next item of a bank statement. Statements are numbered anew each
/// year, so only items of the year of `period` count. Refuses the thousandth line.
int cvumax(Books& books, const QString& account, int statement, Period period);

/// A bank line number as people write it: "12/001".
QString statementLineText(qint64 line);

} // namespace obrix::posting
