#pragma once

#include "statements/rules/statements.h"

namespace obrix::statements {

/// What a statement's form holds.
struct StatementRequest : StatementConditions {
    StatementRequest(Books& books, Statement statement);

    Statement statement;
    /// The balance date and the date of compilation, which are only printed.
    QDate ke_dni, d_sestaveno;
};

/// Computes a statement and prints it or, with a file, writes that. False when the file was not written. A previous
/// year that cannot be read is left out, and no longer asked for.
bool tiskni(Books& books, StatementRequest& request, const QString& file);

/// Prints which accounts feed the rows of the statutory layout chosen.
void printAssignment(Books& books, const StatementRequest& request);

} // namespace obrix::statements
