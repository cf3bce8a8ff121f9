#pragma once

#include "framework/store/table.h"

// The tables that come with the program are the files of data/, compiled in. Each is UTF-8 text with tabs between the
// values. Its first line names the fields; fields left out are blank. Lines that begin with # are comments. A date is
// written 25.01.2012 and a true logical as 1.
namespace obrix::inline data {

/// Calls `nextRow` for the blank struct to read each row into. Throws Error, naming file and line, for a value that
/// its field cannot hold.
void readShipped(const QString& name, const Structure& structure, const std::function<void*()>& nextRow);

/// The rows of data/<name>.tsv, such as "cis/ANUCTY", "statements/OB_V1" or "TERMINY".
template <DeclaredRow Row>
std::vector<Row> shipped(const QString& name)
{
    std::vector<Row> rows;
    readShipped(name, Row::structure(), [&] { return &rows.emplace_back(); });
    return rows;
}

/// The aliases of the dictionary for which data/cis/ has rows.
QStringList templateTables();

/// Appends the rows of data/cis/ to the table of the same name, which must be one of templateTables().
void fillFromTemplate(AnyTable table);

} // namespace obrix::inline data
