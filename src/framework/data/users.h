#pragma once

#include "framework/data/rights.table.h"
#include "framework/data/tables/system.table.h"
#include "framework/store/table.h"

namespace obrix::inline data {

class Books;
struct Station;

std::optional<Uzivatel> userOfNumber(const Table<Uzivatel>& users, qint64 number);

/// The name of the user of that number, or `unknown`. Never fails.
QString uzivatel(Station& station, qint64 number, const QString& unknown = {});

/// The logged user's row, found by his number.
std::optional<Uzivatel> loggedUser(Books& books);

/// Whom the text of a login's name box means: the user of the number it begins with, else the first of that name in
/// any letter case. Nobody when that user is disabled.
std::optional<Uzivatel> findUser(Books& books, const QString& nameOrNumber);

/// What `JM_HASH` holds for a password: 32 hexadecimal digits, or nothing for a blank one.
QString passwordDigest(const QString& password);

/// The password check, which a disabled user fails. A plain password of older data is first turned into its digest.
bool kontrola_hesla(Books& books, const Uzivatel& user, const QString& password);

/// Turns the plain password of every user of older data into its digest, so that none waits in the clear for that
/// user's next login.
void protectPlainPasswords(Books& books);

/// Stores the digest of a password; a blank one leaves the user without a password.
void setPassword(Books& books, const Uzivatel& user, const QString& password);

/// Changes the logged user's password, or throws a Refusal that says why not.
void ulozeni_hesla(Books& books, const QString& oldPassword, const QString& newPassword, const QString& repeated);

/// The highest user number plus one.
int nextUserNumber(Books& books);
/// Adds a user without a name, a password or rights. Adds nobody for 0 or a number that is taken.
std::optional<Uzivatel> addUser(Books& books, int number);
/// Stores a user's administrator and disabled flags as `changed` has them. Refuses, and stores nothing, when that
/// would leave nobody able to log in and maintain the users, since no one could then give that right again.
void storeAdministration(Books& books, const Uzivatel& changed);

/// The rights saved for a user. What his memo lacks is not granted, and a damaged memo grants nothing.
Rights rightsOf(Station& station, const Uzivatel& user);
/// Every right there is, for every desk and account.
Rights everyRight();
/// The text of a rights memo.
QString rightsMemo(Rights rights);
/// Stores a user's rights, and the signing certificate that `user` names.
void saveRights(Books& books, const Uzivatel& user, const Rights& rights);

/// Who logged in last from this start folder, as `LOGIN.CFG` has it.
struct LastLogin {
    QString name;
    int number = 0;
};
LastLogin lastLogin(Station& station);

/// Makes a user whose password was checked the station's logged user, with his rights and the working date.
void logIn(Station& station, const Uzivatel& user, QDate workingDate);

} // namespace obrix::inline data
