#pragma once

#include "admin/rules/integrity_report.table.h"
#include "framework/data/books.h"

// The report card of the books: each register's balance against what the ledger and the waiting documents show for
// its account, graded as at school.
namespace obrix::admin {

struct ReportCard {
    /// Every register in the order found, graded or not.
    std::vector<ReportCardRow> rows;
    /// The average grade of the graded rows, rounded; 1 when no row is graded.
    int celkz = 1;
    /// The earliest of the four open book periods.
    Period qqobd;
};

/// Reads the registers, their waiting documents and the fiscal year's sums of the ledger and the journal.
ReportCard vysvedceni(Books& books);

/// The rows that are printed: those with a grade, group by group.
std::vector<ReportCardRow> gradedRows(const ReportCard& card);

} // namespace obrix::admin
