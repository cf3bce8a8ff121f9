#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

std::optional<Anucty> findAccount(Books& books, int account);
/// Empty for an account that the chart lacks.
QString accountName(Books& books, int account);
/// The digits of an analytic account.
int accountDigits(const Station& station);
/// With its leading zeros: "01301".
QString accountText(const Station& station, int account);
/// The rows with their accounts, analytic `UCET`, the saldo's `ANUFA`, the cash desk's `ANUPO` and synthetic `SYN`, as
/// the texts with leading zeros that the lists show, for a spreadsheet: 013 is not 13.
Dataset withAccountTexts(const Station& station, const Dataset& rows);
/// Refuses, as the posting dialogs do, an account of `after` that differs from its place in `before` and that the
/// chart lacks: what a card stores runs it on the row read again, inside the transaction of the change. 0 is no account
/// and passes, and so does an account that was stored already.
void refuseNewUnknownAccounts(Books& books, const QList<int>& before, const QList<int>& after);

/// The synthetic account of an analytic one.
std::optional<Syucty> syntheticOf(Books& books, int account);
/// Whether postings to an analytic account carry a centre, or a job. Without its synthetic account they do not.
bool takesCentre(Books& books, int account);
bool takesJob(Books& books, int account);

/// `aucet` and `anazev` of every account, with `sucet`, `snazev`, `sstred` and `szakaz` of its synthetic account.
Dataset chartOfAccounts(Books& books);

} // namespace obrix::masterdata
