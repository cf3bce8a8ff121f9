#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// In the order of their codes, the closed ones too.
Query<Uzakaz> jobs(Books& books);
/// Finds a closed job too.
std::optional<Uzakaz> findJob(Books& books, const QString& job);
/// Empty for a blank code and for an unknown job.
QString jobName(Books& books, const QString& job);

/// Whether a job will do for an account that takes jobs, or for account 0, which requires none and admits closed ones.
bool acceptsJob(Books& books, const QString& job, int account);

} // namespace obrix::masterdata
