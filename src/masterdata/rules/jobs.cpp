/*
 * Lists and finds jobs and decides whether postings may carry them; codes are trimmed before a
 * lookup.
 */
#include "masterdata/rules/jobs.h"

namespace obrix::masterdata {

Query<Uzakaz> jobs(Books& books)
{
    return books.uzakaz.all().orderBy(Uzakaz::Zcis);
}

std::optional<Uzakaz> findJob(Books& books, const QString& job)
{
    const QString code = job.trimmed();
    // A blank code means no job and is not searched for.
    return code.isEmpty() ? std::nullopt : books.uzakaz.find(Uzakaz::Zcis == code);
}

QString jobName(Books& books, const QString& job)
{
    return findJob(books, job).value_or(Uzakaz{}).znaz;
}

bool acceptsJob(Books& books, const QString& job, int account)
{
    if (job.trimmed().isEmpty())
        return account == 0 || !books.dod.row().dvzak;
    const auto found = findJob(books, job);
    // A job with zuzav set is refused for an account but passes with account 0; an unknown job is
    // refused in both cases.
    return found && (account == 0 || !found->zuzav);
}

} // namespace obrix::masterdata
