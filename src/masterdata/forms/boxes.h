#pragma once

#include "framework/data/books.h"
#include "framework/ui/boxes.h"

// The boxes for codes of the master data; columns.h has the same for grids. A double click opens the picker.
namespace obrix::masterdata {

// These four check the code when they are left. They never keep the focus: a code that will not do opens the picker,
// and stays as typed when that is cancelled. `prepocet` follows every check and every use of the picker. To show a name
// beside a box, use `ui::shown([&] { return centreName(books, entry.str); })`.

/// The account that a centre or job goes with. Without one, or while it is 0, any existing code will do.
using AccountSource = std::function<int()>;
/// Gets the partner that the box now stands for, if there is one.
using PartnerHook = std::function<void(const std::optional<Afm>&)>;

/// An analytic account.
ui::Box aucet(Books& books, ui::Binding account);
/// A cost centre. Greyed out unless the company uses centres.
ui::Box str(Books& books, ui::Binding centre, AccountSource account = {}, ui::Hook prepocet = {});
/// A job. Greyed out unless the company uses jobs.
ui::Box zak(Books& books, ui::Binding job, AccountSource account = {}, ui::Hook prepocet = {});
/// A partner's number or company number, which stays as typed. Ctrl+Enter opens the picker too. Leaving the box with 0
/// does nothing.
ui::Box cfm(Books& books, ui::Binding partner, PartnerHook prepocet = {});
/// Unlike these, refuses to be left with anything but 0 or a partner of the register. A company number gives way to its
/// partner's number. `found` gets the partner typed or picked.
ui::Box knownPartnerBox(Books& books, qint64& partner, std::function<void(const Afm&)> found);

// These have the format and the picker but check nothing: for conditions of reports, and for forms with a check of
// their own.

ui::Box accountBox(Books& books, ui::Binding account);
ui::Box centreBox(Books& books, ui::Binding centre);
ui::Box jobBox(Books& books, ui::Binding job);
/// `chosen` follows a choice in the picker.
ui::Box partnerBox(Books& books, ui::Binding partner, std::function<void(const Afm&)> chosen = {});
/// A company number, taken from the partner picked.
ui::Box icoBox(Books& books, ui::Binding ico);

// What the checking boxes do when they are left, for the hooks of grid columns.

/// A number below 1000 is a synthetic account: it becomes its first analytic number, on which the picker opens.
void checkAccount(Books& books, int& account);
/// These clear the code when the account takes none.
void checkCentre(Books& books, int& centre, int account = 0);
void checkJob(Books& books, QString& job, int account = 0);
/// Offers to insert an unknown number, and opens the picker when several partners have it.
std::optional<Afm> checkPartner(Books& books, qint64& number);

} // namespace obrix::masterdata
