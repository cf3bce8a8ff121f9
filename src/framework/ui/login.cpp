/*
 * Opens the table of users, asks for date, name and password, and logs the user in at the station;
 * a separate form asks for the certificate password. In FmLogin, leaving the name box settles the
 * user's number, passwordHolds looks the user up again and keeps him in user_, and run logs him in
 * once the form is confirmed. Failures in the name box, the password box and START draw on the
 * same five checks.
 */
#include "framework/ui/login.h"

#include "framework/data/books.h"
#include "framework/data/repair.h"
#include "framework/data/users.h"
#include "framework/ui/forms.h"

namespace obrix::ui {

namespace {

/// The login form.
class FmLogin {
public:
    FmLogin(Books& books, const LastLogin& last);

    bool run();

private:
    std::optional<Uzivatel> namedUser();
    bool passwordHolds();
    /// Counts a failed check, and gives up after the last one.
    bool mayTryAgain();
    void leaveName();
    void start(const Box& passwordBox);

    Books& books_;
    Form form_;
    QDate date_;
    QString name_;
    int number_;
    QString password_;
    /// The name box has not been edited since the user of `number_` was found. Names can repeat, or be blank.
    bool numberHolds_ = false;
    int checksLeft_ = 5;
    std::optional<Uzivatel> user_;
};

FmLogin::FmLogin(Books& books, const LastLogin& last)
    : books_(books), form_(books, books.zq.fmtext), date_(books.station.clock.today()), name_(last.name),
      number_(last.number)
{
    const auto user = number_ != 0 ? findUser(books, QString::number(number_)) : std::nullopt;
    // The remembered number counts only while its user still bears the remembered name; otherwise
    // the name decides.
    numberHolds_ = user && user->jm_uziv == name_;
}

bool FmLogin::run()
{
    // Entering either box empties the password, so it is typed anew when a failed START sends the
    // focus back to its box.
    const auto forgetPassword = [this] { password_.clear(); };
    const Box name = text(name_).like(Uzivatel::JmUziv).live().onChange([this] { numberHolds_ = false; });
    const Box secret = password(password_).onEnter(forgetPassword).onLeave([this] {
        if (!passwordHolds())
            mayTryAgain();
    });

    form_.translated();
    form_.row(picture("logo.svg", 3));
    form_.row("Dnešní datum:", date(date_));
    form_.row("Jméno uživatele:", name.onEnter(forgetPassword).onLeave([this] { leaveName(); }),
              number(number_).like(Uzivatel::JmCislo).readOnly().named("Číslo uživatele"));
    form_.row("Heslo:", secret);
    form_.buttons(button("START", [&] { start(secret); }).icon("box-arrow-in-right"), cancelButton());
    if (!form_.run())
        return false;
    // user_ is set here, since START confirms only after passwordHolds has succeeded. An invalid
    // date gives way to today's.
    logIn(books_.station, books_.uzivatel.read(user_->recno), date_.isValid() ? date_ : books_.station.clock.today());
    return true;
}

std::optional<Uzivatel> FmLogin::namedUser()
{
    return findUser(books_, numberHolds_ ? QString::number(number_) : name_);
}

bool FmLogin::passwordHolds()
{
    // Kept even when the password then fails, so a filled user_ alone does not mean a passed
    // check.
    user_ = namedUser();
    return user_ && kontrola_hesla(books_, *user_, password_);
}

bool FmLogin::mayTryAgain()
{
    // The fifth failure takes 1 to 0 and closes the form. A START after that can take the count
    // below zero, hence the <=.
    if (--checksLeft_ <= 0)
        form_.close();
    return checksLeft_ > 0;
}

void FmLogin::leaveName()
{
    if (const auto user = namedUser()) {
        name_ = user->jm_uziv;
        number_ = user->jm_cislo;
        // Zero stands for no number, so such a user goes on being looked up by name.
        numberHolds_ = number_ != 0;
    } else if (mayTryAgain()) {
        throw Refusal("Neznámý uživatel", Refusal::Style::Passing);
    }
}

void FmLogin::start(const Box& passwordBox)
{
    // The hook of the box just left may have used up the last check, and then even a right
    // password does not confirm.
    if (checksLeft_ > 0 && passwordHolds())
        return form_.confirm();
    if (checksLeft_ > 0)
        stop(books_, "Chybné jméno uživatele nebo heslo.", books_.zq.fmtext);
    if (mayTryAgain())
        passwordBox.focus();
}

bool hasPresentLayout(const Table<Uzivatel>& users)
{
    const int number = indexOf(users.fields(), u"JM_CISLO");
    return number >= 0 && users.fields()[number].type == FieldType::Number && users.hasField(u"JM_HASH");
}

bool openUsers(Books& books)
{
    const QString offline = "Pravděpodobně nejste správně připojeni na síť ";
    if (!books.zq.attempt([&] { books.uzivatel.open(); })) {
        books.zq.leaveIfEnded();
        books.zq.oznam(offline + "(1)#Soubor: " + books.station.commonFolder() + "/UZIVATEL");
        return false;
    }
    // oprstru runs only when the layout is not the present one. Message (2) tells that it failed,
    // (1) that the table did not open.
    if (hasPresentLayout(books.uzivatel) || oprstru(books, "UZIVATEL"))
        return true;
    books.zq.oznam(offline + "(2)");
    return false;
}

void explainBlankLogin(Books& books)
{
    const auto nameless = books.uzivatel.find(Uzivatel::JmUziv == "" && Uzivatel::JmHeslo == "");
    // An empty JmHeslo is not enough, since a password can stand in jm_hash instead.
    if (nameless && nameless->jm_hash.isEmpty())
        oznam(books,
              "Jméno ani heslo není vyplněno, jen potvrďte klávesou ENTER.\n\n\n"
              "Pokud nechcete, aby se toto hlášení zobrazovalo,\n"
              "vyplňte v nastavení uživatelů a právech přístupu jméno\n"
              "nebo zadejte heslo v nabídce SPRÁVA / Změna hesla.",
              "Upozornění");
}

} // namespace

bool login(Books& books)
{
    if (!openUsers(books))
        return false;
    protectPlainPasswords(books);
    const LastLogin last = lastLogin(books.station);
    if (last.name.trimmed().isEmpty())
        explainBlankLogin(books);
    return FmLogin(books, last).run();
}

void zadej_heslo(Context context, const QString& prompt)
{
    QString typed;
    Form form(context, "Zadání hesla");
    form.row(paragraph(prompt, 50));
    form.row("Heslo:", text(typed, 10).hidden().pressesOnEnter());
    form.buttons(okButton("Ok"), cancelButton("Konec"));
    // Confirming an empty box replaces the earlier password with an empty one; a cancel leaves it.
    if (form.run())
        context.zq.station.uz_cert_psw = typed.trimmed();
}

} // namespace obrix::ui
