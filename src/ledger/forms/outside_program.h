#pragma once

#include "framework/data/books.h"

// Starting a program of another vendor, whose output is then read.
namespace obrix::ledger {

/// Runs `program` with its arguments in `folder` and gives its exit code. It starts directly, never through a shell,
/// and never while a transaction is open; a window that repaints waits for it, and cancelling there ends the program
/// and throws a silent Refusal. A program that cannot be started is refused.
int runOutsideProgram(Books& books, const QString& program, const QStringList& arguments, const QString& folder);

} // namespace obrix::ledger
