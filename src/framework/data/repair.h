#pragma once

#include <QString>

namespace obrix::inline data {

class Books;

/// Creates a missing table of the dictionary, or rebuilds one whose fields differ from the declared ones. A rebuild
/// drops the deleted rows, and of a code list keeps the first row of each code, in the order of the codes. On failure
/// the table is unchanged, the user has been told, and the result is false.
bool oprstru(Books& books, const QString& alias);

enum class Repair {
    Structures,
    /// Removes the deleted rows and builds the indexes anew; creates nothing.
    Indexes,
};

/// Repairs every table of the company and the users table, without asking. A table that is in use elsewhere is
/// skipped with a message, and the result is then false.
bool vseoprav(Books& books, Repair repair);

/// The command "Oprava struktur": repairs and reindexes the company. An automatic run asks nothing.
void opravaw(Books& books, bool automatic = false);
/// The command "Reindexace".
void reindex(Books& books, bool automatic = false);

} // namespace obrix::inline data
