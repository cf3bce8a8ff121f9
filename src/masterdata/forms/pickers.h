#pragma once

#include "framework/data/books.h"

// Each picker gives the row chosen, or no value. `from` is where it opens: on that code, or on the next higher one.
namespace obrix::masterdata {

/// The account picker. It also inserts, restores and renames accounts.
std::optional<Anucty> hledau(Books& books, int from = 0);
/// The cost-centre picker. It also inserts, restores and renames centres.
std::optional<Str> hledstr(Books& books, int from = 0);
/// The picker of open jobs. It also inserts, reopens and renames jobs.
std::optional<Uzakaz> hledzak(Books& books, const QString& from = {});

/// The partner picker. It also searches, inserts and corrects partners.
std::optional<Afm> hledafm(Books& books);
/// The same, opening on some partners only.
std::optional<Afm> hledafm(Books& books, const Query<Afm>& subset);

/// The currency picker.
std::optional<Meny> hledmeny(Books& books);
/// The picker of tax-document kinds.
std::optional<Dandok> hleddd(Books& books);
/// The picker of a row of a statement's layout.
std::optional<Vykazy> hl_vykaz(Books& books, std::vector<Vykazy> layout, int from = 0);

// These open the picker on a code and replace the code by the choice. False, and the code stays, when there is none.

bool pickAccount(Books& books, int& account);
bool pickCentre(Books& books, int& centre);
bool pickJob(Books& books, QString& job);

} // namespace obrix::masterdata
