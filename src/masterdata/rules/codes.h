#pragma once

#include "framework/store/table.h"

namespace obrix::masterdata {

/// The row of a code, deleted or not. A live row comes first, so that restoring never gives a code two rows.
template <class Row>
std::optional<Row> findEvenDeleted(const Table<Row>& table, const Where<Row>& code)
{
    const auto live = table.find(code);
    return live ? live : table.where(code).withDeleted().first();
}

/// Appends a row unless another station has meanwhile inserted its code, and gives the row of that code.
template <class Row>
Row insertCode(Table<Row> table, const Where<Row>& code, Row row)
{
    table.transaction([&] {
        const auto existing = table.find(code);
        row = existing ? *existing : table.append(row);
    });
    return row;
}

} // namespace obrix::masterdata
