#pragma once

#include "framework/data/books.h"
#include "masterdata/rules/account_names.h"

#include <QHash>

// The copies of internal documents, which the ledger prints as it stores them and the books from a line of a report.
namespace obrix::posting {

/// `nazev`: the name of each line's account in the report's language.
template <class Row>
Derived<Row> accountNames(Books& books)
{
    QHash<int, QString> names;
    books.anucty.all().forEach([&](const Anucty& row) { names[row.aucet] = masterdata::txanazev(books.station, row); });
    return {"nazev", [names](const Row& line) { return names.value(line.ucet); }};
}

/// What ties the lines of an internal document to its header: the ID, or kind, number and period of old data.
QString documentKey(const QString& id, const QString& kind, qint64 number, Period period);
QString documentKey(const Kniha& line);

/// Every header of the general ledger under its key.
QHash<QString, Idoklady> headersByKey(Books& books);

/// Lines with their account's `nazev`, their document's `cislo` ("OD-12"), and `popis`, `vyhotoveno`, `uskutecneno`,
/// `zauctoval`, `odpovida` and `opravy` of their header.
Dataset copiesOf(Books& books, std::vector<Kniha> lines);

} // namespace obrix::posting
