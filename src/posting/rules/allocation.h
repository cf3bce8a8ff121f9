#pragma once

#include "framework/data/books.h"
#include "masterdata/rules/accounts.h"

namespace obrix::posting {

/// Where an amount is posted.
struct Allocation {
    int account = 0;
    int centre = 0;
    QString job;
};

/// What the synthetic account of an analytic one says its postings carry. An unknown one carries neither.
struct AccountDimensions {
    bool isKnown = false;
    bool takesCentre = false;
    bool takesJob = false;
};

AccountDimensions dimensionsOf(Books& books, int account);

/// Whether the company keeps cost centres, and jobs, now: the settings read again, since another station may have
/// changed them while a form was open. The station's copies serve what is only shown.
bool keepsCentres(Books& books);
bool keepsJobs(Books& books);

/// Whether a line on the allocation's account would keep in the journal a centre that the list of centres lacks, for
/// lines that no posting editor shows. Centre 0 passes, as does an account that takes no centres.
bool keepsUnlistedCentre(Books& books, const Allocation& allocation);

/// Why an allocation cannot be posted, and which box is to get the focus.
struct AllocationFault {
    enum class Part { Account, Centre, Job };

    Part part;
    QString message;
};

/// The check of the dialogs that post one amount. A closed job passes.
std::optional<AllocationFault> checkAllocation(Books& books, const Allocation& allocation);
/// The check of a line of the posting editor, in that editor's words. A closed job fails.
std::optional<AllocationFault> checkPostingLine(Books& books, const Allocation& allocation);
/// The check of the accounts that a card stores lies with the chart, where the company settings reach it too.
using masterdata::refuseNewUnknownAccounts;
/// A checked line as it is posted: with the overhead centre where it has none of its own, and without a job that its
/// account does not take.
Allocation completed(Books& books, Allocation allocation);

/// With the leading zeros of the company's account mask: "02200".
QString accountText(const Station& station, int account);

} // namespace obrix::posting
