#pragma once

#include "books/rules/rows.table.h"
#include "framework/data/books.h"

// How many documents each book holds in a range of periods, which numbers they span, and how many lines they posted.
namespace obrix::books {

/// `info`: by type and kind.
std::vector<InfoRow> documentStatistics(Books& books, Period from, Period to);

/// `NTYP`: "Pokladny", "Bankovní účty" and so on.
QString kindTitle(const QString& typ);

} // namespace obrix::books
