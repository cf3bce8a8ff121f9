#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// Asks into which desk or bank account the user enters. `units` are codes with their names; gives the place of the
/// one chosen.
std::optional<std::size_t> chooseUnit(Books& books, const QString& title, const QString& caption,
                                      const std::vector<std::pair<QString, QString>>& units);

/// The same for the rows of a register, in the order of their codes.
template <class Row>
std::optional<Row> chooseUnit(Books& books, const QString& title, const QString& caption, const Table<Row>& table,
                              Column<Row, QString> code, Column<Row, QString> name)
{
    const std::vector<Row> rows = table.all().orderBy(code).rows();
    std::vector<std::pair<QString, QString>> units;
    for (const Row& row : rows)
        units.emplace_back(code(row), name(row));
    const auto place = chooseUnit(books, title, caption, units);
    return place ? std::optional(rows.at(*place)) : std::nullopt;
}

} // namespace obrix::posting
