/*
 * Finds users in UZIVATEL, checks and changes their passwords, stores their rights, and makes a
 * checked user the station's logged one. A password is compared only as a digest: kontrola_hesla
 * and ulozeni_hesla both go through withDigest, which first converts a plain one. Rights and the
 * last login are read and written through variablesOf, whose variables refer to the caller's
 * object, so that restoring them fills it. logIn checks no password itself; its caller must have
 * done so. What it puts into the station is what loggedUser and ulozeni_hesla later rely on.
 */
#include "framework/data/users.h"

#include "framework/data/books.h"
#include "framework/data/logs.h"
#include "framework/formats/secrets.h"
#include "framework/formats/variable_set.h"
#include "framework/values/text.h"

namespace obrix::inline data {

namespace {

const char* const loginFile = "LOGIN.CFG";
constexpr int highestUserNumber = 99999;

std::optional<Uzivatel> byName(const Table<Uzivatel>& users, const QString& name)
{
    // The first match in row order wins. Outer spaces are ignored on both sides.
    for (const Uzivatel& user : users.rows())
        if (user.jm_uziv.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return user;
    return std::nullopt;
}

/// The user as stored now, with no plain password left.
Uzivatel withDigest(Books& books, const Uzivatel& user)
{
    // The row is read again because the caller's copy may predate a change made at another
    // station.
    Uzivatel stored = books.uzivatel.read(user.recno);
    if (stored.jm_heslo.isEmpty())
        return stored;
    // Without a JM_HASH column the table stays as it is, and only the copy given back is
    // converted, so the password can still be checked.
    if (books.uzivatel.hasField(u"JM_HASH"))
        setPassword(books, stored, stored.jm_heslo);
    stored.jm_hash = passwordDigest(std::exchange(stored.jm_heslo, {}));
    return stored;
}

formats::Variables variablesOf(Rights& rights)
{
    // The names and order come from the structure of Rights, so a new right needs no change here.
    // A member that is not Logical is taken for a QString; Rights must describe no third type.
    formats::Variables variables;
    for (const Structure::Member& flag : Rights::structure().members()) {
        // The offset counts bytes, hence the step through char*.
        void* member = reinterpret_cast<char*>(&rights) + flag.offset;
        const QString name = QString(flag.name).toLower();
        if (flag.storage == Storage::Logical)
            variables.emplace_back(name, *static_cast<bool*>(member));
        else
            variables.emplace_back(name, *static_cast<QString*>(member));
    }
    return variables;
}

formats::Variables variablesOf(LastLogin& login)
{
    return {{"uz_jmeno", login.name}, {"uz_cislo", login.number}};
}

/// For what must not keep anybody from logging in.
void orLog(Station& station, const std::function<void()>& action)
{
    // Only a FileError ends here. Any other exception still reaches the caller.
    try {
        action();
    } catch (const FileError& error) {
        logError(station, {ErrorNumber::file, loggedText(error), "login"});
    }
}

/// A certificate password that older data kept in the clear serves this run and leaves the table that every station
/// and every program of the installation reads. Signing asks for it again in a later run.
void forgetStoredCertificatePassword(Station& station, const Uzivatel& user)
{
    try {
        // The table is opened here because logIn has a station but no Books.
        Table<Uzivatel> users(station.store.table({station.commonFolder()}, "UZIVATEL"));
        // Only the certificate password is cleared, on a row read just now, so that newer values
        // of its other fields are kept.
        users.edit(users.read(user.recno), [](Uzivatel& row) { row.cert_psw.clear(); });
    } catch (const std::runtime_error& error) {
        // Nobody is kept from logging in by it: the next login tries again.
        logError(station, {ErrorNumber::file, loggedText(error), "login"});
    }
}

} // namespace

std::optional<Uzivatel> userOfNumber(const Table<Uzivatel>& users, qint64 number)
{
    // The limit is tested before the cast to int: 4294967297 would otherwise wrap round to 1 and
    // find user 1.
    return number > highestUserNumber ? std::nullopt : users.find(Uzivatel::JmCislo == static_cast<int>(number));
}

QString uzivatel(Station& station, qint64 number, const QString& unknown)
{
    // A missing table or a failed read gives `unknown` too. A user who is found but has a blank
    // name gives that blank name.
    try {
        const Table<Uzivatel> users(station.store.table({station.commonFolder()}, "UZIVATEL", Access::ReadOnly));
        const auto user = userOfNumber(users, number);
        return user ? user->jm_uziv : unknown;
    } catch (const std::runtime_error&) {
        return unknown;
    }
}

std::optional<Uzivatel> loggedUser(Books& books)
{
    return userOfNumber(books.uzivatel, books.station.uz_cislo);
}

std::optional<Uzivatel> findUser(Books& books, const QString& nameOrNumber)
{
    const qint64 number = leadingNumber(nameOrNumber);
    // A number other than 0 decides alone: "12" means user 12, and when there is none, no user
    // named "12" is looked for.
    const auto user = number != 0 ? userOfNumber(books.uzivatel, number) : byName(books.uzivatel, nameOrNumber);
    // The flag is tested after the search, so a disabled user is not passed over for a later one
    // of the same name.
    return user && !user->jm_zrusen ? user : std::nullopt;
}

QString passwordDigest(const QString& password)
{
    // Outer spaces do not count: " abc " and "abc" have the same digest. A blank password gives an
    // empty text, which equals the empty JM_HASH of a user without a password.
    return password.trimmed().isEmpty() ? QString() : formats::md5(password.trimmed());
}

bool kontrola_hesla(Books& books, const Uzivatel& user, const QString& password)
{
    // The disabled flag and the digest both come from the row read again, so a user disabled since
    // the caller found him fails here.
    const Uzivatel stored = withDigest(books, user);
    return !stored.jm_zrusen && stored.jm_hash.trimmed() == passwordDigest(password);
}

void protectPlainPasswords(Books& books)
{
    // Without the column there is nowhere to store a digest, and clearing the plain password would
    // lose it.
    if (!books.uzivatel.hasField(u"JM_HASH"))
        return;
    try {
        // The condition matters: a row converted earlier has an empty JM_HESLO, and converting it
        // again would replace its digest with an empty one.
        books.uzivatel.where(Uzivatel::JmHeslo != "").edit([](Uzivatel& row) {
            row.jm_hash = passwordDigest(std::exchange(row.jm_heslo, {}));
        });
    } catch (const std::runtime_error& error) {
        // Nobody is kept from logging in by it: each user's own check converts his password too.
        logError(books.station, {ErrorNumber::file, loggedText(error), "login"});
    }
}

void setPassword(Books& books, const Uzivatel& user, const QString& password)
{
    // Both fields change in one edit. A plain password left behind would be taken by withDigest
    // for the current one and overwrite the new digest.
    books.uzivatel.edit(user, [&](Uzivatel& row) {
        row.jm_hash = passwordDigest(password);
        row.jm_heslo.clear();
    });
}

void ulozeni_hesla(Books& books, const QString& oldPassword, const QString& newPassword, const QString& repeated)
{
    const auto refusal = [](const QString& reason) {
        return Refusal(reason + "\n\nHeslo nebylo změněno.", Refusal::Style::Stop, "Změna hesla");
    };
    if (!books.uzivatel.exists())
        throw refusal("Soubor 'UZIVATEL' není otevřen.");
    // A user renamed at another station since he logged in changes no password under his old name.
    const auto user = loggedUser(books);
    if (!user || user->jm_uziv.trimmed().compare(books.station.uz_jmeno.trimmed(), Qt::CaseInsensitive) != 0)
        throw refusal("Aktuální uživatel nebyl nalezen v souboru 'UZIVATEL'.");
    // Called for what it stores, not for its result. It runs ahead of the transaction so that a
    // refusal thrown in there does not undo the conversion.
    withDigest(books, *user);
    // The old password is checked on the row, read again, that the new one replaces.
    books.uzivatel.transaction([&] {
        const Uzivatel stored = withDigest(books, *user);
        if (stored.jm_hash.trimmed() != passwordDigest(oldPassword))
            throw refusal("Nesprávně zadané původní heslo.");
        // Compared trimmed, as the digest is made. Two blank entries agree and remove the
        // password.
        if (newPassword.trimmed() != repeated.trimmed())
            throw refusal("Nové heslo nebylo zadáno 2x stejně.");
        setPassword(books, stored, newPassword);
    });
}

int nextUserNumber(Books& books)
{
    // Disabled users count too, and gaps are not filled: 1, 2 and 7 give 8. An empty table gives
    // 1. The number is not reserved; addUser tests it again.
    return books.uzivatel.all().max(Uzivatel::JmCislo).value_or(0) + 1;
}

std::optional<Uzivatel> addUser(Books& books, int number)
{
    std::optional<Uzivatel> added;
    books.uzivatel.transaction([&] {
        // The test and the append share one transaction, so that two stations adding the same
        // number do not both succeed.
        if (number > 0 && !userOfNumber(books.uzivatel, number))
            added = books.uzivatel.append({.jm_cislo = number});
    });
    return added;
}

void storeAdministration(Books& books, const Uzivatel& changed)
{
    // Two administrators who take the right from each other at two stations meet here one after the other.
    books.uzivatel.transaction([&] {
        const auto isAnotherAdministrator = [&](const Uzivatel& user) {
            return user.recno != changed.recno && user.admin && !user.jm_zrusen;
        };
        // The other rows are searched only when `changed` could not act as an administrator
        // himself.
        if ((!changed.admin || changed.jm_zrusen) &&
            std::ranges::none_of(books.uzivatel.rows(), isAnotherAdministrator))
            throw Refusal("Musí zůstat alespoň jeden správce, který se může přihlásit.");
        // Only these two flags are taken over; other differences in `changed` are not stored.
        books.uzivatel.edit(changed, [&](Uzivatel& row) {
            row.admin = changed.admin;
            row.jm_zrusen = changed.jm_zrusen;
        });
    });
}

Rights rightsOf(Station& station, const Uzivatel& user)
{
    Rights rights;
    orLog(station, [&] { formats::restoreVariablesFromText(user.p_obrix, "UZIVATEL.P_OBRIX", variablesOf(rights)); });
    return rights;
}

Rights everyRight()
{
    Rights rights;
    const Structure& flags = Rights::structure();
    // Only the logical fields are switched on. The text fields stay as a new Rights has them.
    for (int flag = 0; flag < std::ssize(flags.fields()); ++flag)
        if (flags.fields()[flag].type == FieldType::Logical)
            flags.set(&rights, flag, true);
    return rights;
}

QString rightsMemo(Rights rights)
{
    // variablesOf needs an object it may refer to for writing, hence the parameter by value.
    return formats::variablesText(variablesOf(rights));
}

void saveRights(Books& books, const Uzivatel& user, const Rights& rights)
{
    // The rights come from `rights`, not from the memo in `user`. Each save also clears a stored
    // certificate password.
    books.uzivatel.edit(user, [&](Uzivatel& row) {
        row.p_obrix = rightsMemo(rights);
        row.cert = user.cert;
        row.cert_name = user.cert_name;
        row.cert_cont = user.cert_cont;
        row.cert_psw.clear();
    });
}

LastLogin lastLogin(Station& station)
{
    LastLogin login;
    orLog(station, [&] { formats::restoreVariables(station.path(loginFile), variablesOf(login)); });
    return login;
}

void logIn(Station& station, const Uzivatel& user, QDate workingDate)
{
    station.uz_cislo = user.jm_cislo;
    station.uz_jmeno = user.jm_uziv;
    station.uz_datum = station.datum = workingDate;
    // The station keeps the certificate password for this run before the stored one is cleared
    // below.
    station.uz_cert_psw = user.cert_psw.trimmed();
    station.rights = rightsOf(station, user);
    // A user without a stored certificate password costs no write to UZIVATEL.
    if (!station.uz_cert_psw.isEmpty())
        forgetStoredCertificatePassword(station, user);

    // A local copy, since `user` is const and the variables must refer to something that can be
    // written.
    LastLogin login{user.jm_uziv, user.jm_cislo};
    orLog(station, [&] { formats::saveVariables(station.path(loginFile), variablesOf(login)); });
}

} // namespace obrix::inline data
