#pragma once

#include "posting/rules/turnover.h"

namespace obrix::books {

/// What both the general ledger book and the trial balance ask for.
struct LedgerConditions {
    /// The period of the last internal document, and no limits.
    explicit LedgerConditions(Books& books) : qqobd(books.dod.row().dobdu), qqucet2(books.station.cfpic.toInt()) {}

    /// The fiscal year up to the period, for the accounts, centres and jobs chosen.
    posting::LedgerSelection selection(const Station& station, posting::NumberRange centres) const
    {
        posting::LedgerSelection lines = posting::yearUpTo(station, qqobd);
        lines.accounts = {qqucet1, qqucet2};
        lines.centres = centres;
        lines.job = posting::jobsInUse(station, qzak);
        return lines;
    }

    /// The period.
    Period qqobd;
    /// The first and the last account.
    int qqucet1 = 0, qqucet2;
    /// The centre code.
    int _pstr = posting::anyCentre;
    /// The job pattern.
    QString qzak = "*";
};

} // namespace obrix::books
