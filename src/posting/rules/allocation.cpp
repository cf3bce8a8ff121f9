/*
 * Decides whether an account, centre and job can be posted together, and completes a line before
 * posting. The company settings say whether centres and jobs are kept at all, and the synthetic
 * account says whether its postings carry them; a part is checked only when both agree. The two
 * public checks share faultyPart() and differ in their wording and in how they treat a closed job.
 */
#include "posting/rules/allocation.h"

#include "framework/values/text.h"

namespace obrix::posting {

namespace {

using Part = AllocationFault::Part;

// Reports the first fault only, in the order account, centre, job.
std::optional<Part> faultyPart(Books& books, const Allocation& allocation, bool closedJobPasses)
{
    if (allocation.account == 0 || !books.anucty.find(Anucty::Aucet == allocation.account))
        return Part::Account;

    const Dod company = books.dod.row();
    const AccountDimensions dimensions = dimensionsOf(books, allocation.account);
    if (company.dstr && dimensions.takesCentre) {
        // A missing centre is a fault only where the company demands one (dvstr), but a centre
        // that was entered must be listed in either case.
        if (allocation.centre == 0 ? company.dvstr : !books.str.find(Str::Scis == allocation.centre))
            return Part::Centre;
    }
    if (company.dzak && dimensions.takesJob) {
        const auto job = books.uzakaz.find(Uzakaz::Zcis == allocation.job);
        // An empty job follows dvzak in the same way; one that was entered must exist and, unless
        // closedJobPasses, be open.
        if (allocation.job.isEmpty() ? company.dvzak : !job || (job->zuzav && !closedJobPasses))
            return Part::Job;
    }
    return std::nullopt;
}

std::optional<AllocationFault> worded(std::optional<Part> part, const QStringList& messages)
{
    if (!part)
        return std::nullopt;
    // The messages are picked by the enum's value, so their order must follow that of Part.
    return AllocationFault{*part, messages[static_cast<int>(*part)]};
}

} // namespace

bool keepsCentres(Books& books)
{
    return books.dod.row().dstr;
}

bool keepsJobs(Books& books)
{
    return books.dod.row().dzak;
}

AccountDimensions dimensionsOf(Books& books, int account)
{
    // Integer division drops the analytic digits: with cfksu 100, account 2200 belongs to
    // synthetic account 22.
    const auto synthetic = books.syucty.find(Syucty::Sucet == account / books.station.cfksu);
    return synthetic ? AccountDimensions{true, synthetic->sstred, synthetic->szakaz} : AccountDimensions{};
}

bool keepsUnlistedCentre(Books& books, const Allocation& allocation)
{
    return allocation.centre != 0 && keepsCentres(books) && dimensionsOf(books, allocation.account).takesCentre &&
           !books.str.find(Str::Scis == allocation.centre);
}

std::optional<AllocationFault> checkAllocation(Books& books, const Allocation& allocation)
{
    return worded(faultyPart(books, allocation, true),
                  {"Chybné číslo účtu: " + accountText(books.station, allocation.account) + ".", "Zadejte středisko !",
                   "Zadejte zakázku !"});
}

std::optional<AllocationFault> checkPostingLine(Books& books, const Allocation& allocation)
{
    return worded(faultyPart(books, allocation, false),
                  {"Neexistující účet " + accountText(books.station, allocation.account) + " .",
                   "Neexistující středisko " + padLeft(allocation.centre, 3) + " .",
                   "Neexistující nebo uzavřená zakázka " + padRight(allocation.job, 10) + " ."});
}

Allocation completed(Books& books, Allocation allocation)
{
    const AccountDimensions dimensions = dimensionsOf(books, allocation.account);
    const Dod company = books.dod.row();
    // The overhead centre also replaces a centre given for an account that takes none. If the
    // company keeps no centres, the value stays untouched.
    if (company.dstr && (!dimensions.takesCentre || allocation.centre == 0))
        allocation.centre = company.drez;
    if (!dimensions.takesJob)
        allocation.job.clear();
    return allocation;
}

QString accountText(const Station& station, int account)
{
    // With cfpau 2 the width is 5, so 2200 becomes "02200".
    return zeroFilled(account, station.cfpau + 3);
}

} // namespace obrix::posting
