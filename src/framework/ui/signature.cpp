/*
 * Ties the number of a responsible person to his password. Leaving the name box finds the user,
 * and leaving the password box checks him and writes the outcome to `cislo`. The number there is
 * thus the one the caller proposed, one that was proved, or 0.
 */
#include "framework/ui/signature.h"

#include "framework/data/books.h"
#include "framework/data/users.h"
#include "framework/ui/forms.h"
#include "framework/values/text.h"

namespace obrix::ui {

namespace {

// The order of the members matters: `named` is looked up from `books` and `cislo`, and `name` is
// filled from `named`.
struct Signature {
    void leaveName();
    void leavePassword();
    std::optional<Uzivatel> lookUp() const;

    Books& books;
    int& cislo;
    /// Whom the name box shows. He is kept until it is edited, since names can repeat.
    std::optional<Uzivatel> named = userOfNumber(books.uzivatel, cislo);
    QString name = named ? named->jm_uziv : QString();
    QString password;
};

// Tries the user already held, then a leading number, then the name. Text such as "12" is still
// tried as a name when no user has that number; of equal names the first row wins.
std::optional<Uzivatel> Signature::lookUp() const
{
    if (named && named->jm_uziv == name)
        return named;
    if (!name.isEmpty() && name[0].isDigit())
        if (auto user = userOfNumber(books.uzivatel, leadingNumber(name)))
            return user;
    for (const Uzivatel& user : books.uzivatel.rows())
        if (user.jm_uziv.trimmed() == name.trimmed())
            return user;
    return std::nullopt;
}

void Signature::leaveName()
{
    named = lookUp();
    // Cleared before the refusal is thrown, so a wrong name cannot leave the earlier number
    // standing.
    if (!named || named->jm_cislo != cislo)
        cislo = 0;
    if (!named)
        throw Refusal("Chybný uživatel !", Refusal::Style::Passing);
    // Replaces a typed number by the name, which lets lookUp() recognise the same user next time.
    name = named->jm_uziv;
}

void Signature::leavePassword()
{
    if (!named)
        return;
    const bool proved = kontrola_hesla(books, *named, password);
    // A wrong password withdraws the caller's proposed number too.
    cislo = proved ? named->jm_cislo : 0;
    if (!proved)
        throw Refusal("Chybné heslo !", Refusal::Style::Passing);
}

} // namespace

Part osoba(Books& books, int& cislo)
{
    // Shared with the handlers, which need it after this function has returned.
    const auto signature = std::make_shared<Signature>(books, cislo);
    return block([signature](Form& form) {
        form.row(text(signature->name).like(Uzivatel::JmUziv).onLeave([signature] { signature->leaveName(); }),
                 "heslo:", text(signature->password, 10).hidden().onLeave([signature] { signature->leavePassword(); }));
    });
}

} // namespace obrix::ui
