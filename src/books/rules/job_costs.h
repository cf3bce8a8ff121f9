#pragma once

#include "books/rules/rows.table.h"
#include "framework/data/books.h"

// The costs and revenues posted to jobs, across every fiscal year whose books the company knows.
namespace obrix::books {

struct JobCostConditions {
    /// The period of the last internal document, without a comparison.
    explicit JobCostConditions(Books& books);

    Period qqood, qqodo;
    bool qqporovnat = false;
    Period qqmod, qqmdo;
    /// The job pattern.
    QString qzak = "*";
    /// 1 totals, 2 synthetic accounts, 3 analytic accounts, 4 single lines, 5 the workbook of single lines.
    int volxx = 1;
    /// 1 all jobs together, 2 each job apart, 3 jobs by their first `qpocmist` characters.
    int volyy = 1;
    int qpocmist = 6;
    /// 1 profit, 2 revenues, 3 costs.
    int volzz = 1;
    bool qqprum = false;

    bool compared() const { return qqporovnat && volxx != 4; }
    bool perJob() const { return volyy != 1; }
};

struct JobCosts {
    std::vector<JobCostRow> rows;
    std::vector<JobCostLine> lines;
    std::vector<JobExportLine> exported;
    QStringList problems;
};

JobCosts jobCosts(Books& books, const JobCostConditions& conditions);

} // namespace obrix::books
