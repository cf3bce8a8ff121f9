#pragma once

#include "framework/report/report.h"
#include "support/core/files.h"

namespace obrix::test {

/// Posting lines on accounts of two classes: `trida`, `ucet`, `nazev`, `pocatek`, `datum`, `pozn`, `md`, `dal`. Each
/// account opens with 1 000; its odd lines debit 100,50 and its even lines credit 40.
Dataset ledgerLines(int accounts, int linesPerAccount);

/// Prints a layout given as text. With OBRIX_SHOTS set, it is saved there as a PDF named after the test.
report::Report reportOf(const QByteArray& layout, const Dataset& rows = {}, const report::Values& values = {},
                        const report::Tables& tables = {});

/// Fails the test when a text leaves its box, a box leaves the margins, or two texts overlap.
void expectTidy(const report::Report& report);

} // namespace obrix::test
