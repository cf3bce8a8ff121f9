/*
 * Lets an administrator maintain users and their rights, and lets the logged user change his own
 * password. `pravap` chooses between the list of users and the user's own rights by the `admin`
 * flag, then refreshes the rights held in the station. The buttons work through lambdas over
 * shared local variables, so those must outlive the form's run.
 */
#include "framework/ui/user_forms.h"

#include "framework/data/books.h"
#include "framework/data/users.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/rights_form.h"

namespace obrix::ui {

namespace {

/// The rights of any user, for an administrator to change.
void pravauz(Books& books, const Uzivatel& user)
{
    frmprava(books, user, rightsOf(books.station, user), true);
}

Grid<Uzivatel> userList(Books& books)
{
    Grid<Uzivatel> users(books.uzivatel);
    users.column("Číslo", Uzivatel::JmCislo);
    users.column("Jméno uživatele", Uzivatel::JmUziv).editable();
    // Ten asterisks stand for any password, so the column shows neither its length nor whether one
    // is set.
    users.column("Heslo", [](const Uzivatel&) { return QString(10, '*'); })
        .chars(10)
        .onKey(Qt::Key_Delete, [&books](Uzivatel& user) {
            if (jistota(books, "Zrušit heslo u uživatele " + user.jm_uziv + " ?", true, "Uživatelé"))
                setPassword(books, user, {});
        });
    // One handler serves both flags, so a change of either is stored at once.
    const auto store = [&books](Uzivatel& user) { storeAdministration(books, user); };
    users.column("Správce", Uzivatel::Admin).editable().onChange(store);
    users.column("Vyřazen", Uzivatel::JmZrusen).editable().onChange(store);
    return users;
}

/// The users form `FM_UZIV`.
void uzivatele(Books& books)
{
    const Grid<Uzivatel> users = userList(books);
    // The number box and the lambdas below refer to these two variables. The number can be entered
    // only while `adding` is true, between `propose` and `add`.
    int newNumber = 0;
    bool adding = false;
    const auto isAdding = [&] { return adding; };
    const Box numberBox = number(newNumber).like(Uzivatel::JmCislo).blankZero().enabledIf(isAdding);

    const auto propose = [&] {
        adding = jistota(books, "Vložit nového uživatele ?", false, "Vložení uživatele");
        if (!adding)
            return users.focus();
        // The number is a proposal that can still be changed before OK. The box takes the focus
        // last, because it is enabled only once `adding` is set.
        newNumber = nextUserNumber(books);
        numberBox.focus();
    };
    const auto add = [&] {
        // Adding ends even when no user comes back; the next attempt then starts from the button
        // again.
        if (const auto user = addUser(books, newNumber))
            users.goTo(user->recno);
        adding = false;
        newNumber = 0;
        users.focus();
    };
    const auto setRights = [&] {
        if (const auto user = users.current())
            pravauz(books, *user);
    };

    Form form(books, books.zq.fmtext);
    form.translated();
    form.row(users);
    form.buttons("Uživatel:", numberBox, button("OK", add).enabledIf(isAdding), gap(),
                 button("vlož", propose).icon("person-plus"), button("nastav", setRights).icon("key").returnsFocus(),
                 closeButton());
    form.run();
}

} // namespace

void pravap(Books& books)
{
    prginit(books);
    Station& station = books.station;
    // Without a logged user a default `Uzivatel` stands in, and its `admin` value decides the
    // branch.
    const Uzivatel me = loggedUser(books).value_or(Uzivatel{});
    if (me.admin)
        uzivatele(books);
    else
        frmprava(books, me, station.rights, false);
    // The user is read again because the form may have changed his rights, and the station would
    // otherwise keep the old ones. If he is no longer found, they stay as they were.
    if (const auto user = loggedUser(books))
        station.rights = rightsOf(station, *user);
}

void zmenheslo(Books& books)
{
    // The users must open before the form is built. On failure the message appears only if
    // `leaveIfEnded` returns.
    if (!books.zq.attempt([&] { books.uzivatel.open(); })) {
        books.zq.leaveIfEnded();
        return books.zq.oznam("Pravděpodobně nejste správně připojeni na síť");
    }

    QString old, fresh, repeated;
    Form form(books, books.zq.fmtext);
    form.translated();
    form.row("Číslo uživatele:", shown(books.station.uz_cislo).like(Uzivatel::JmCislo));
    form.row("Jméno uživatele:", shown(books.station.uz_jmeno).like(Uzivatel::JmUziv));
    form.row("Původní heslo:", password(old).onEnter([&] { old.clear(); }));
    form.row("Nové heslo:", password(fresh));
    form.row("Zopakovat nové heslo:", password(repeated));
    form.buttons(okButton("ULOŽIT"), cancelButton());
    // A cancelled form saves nothing, and the message needs a successful save. The form has
    // already ended by then, so after a failure the passwords must be typed anew.
    if (form.run() && books.zq.attempt([&] { ulozeni_hesla(books, old, fresh, repeated); }))
        oznam(books, "Bylo uloženo nové heslo.", "Změna hesla");
}

void zhesla(Books& books)
{
    prginit(books);
    zmenheslo(books);
}

} // namespace obrix::ui
