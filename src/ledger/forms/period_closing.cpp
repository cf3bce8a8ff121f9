/*
 * Holds two dialogs over the company's row: one closes a month in the books, the other locks or
 * unlocks the journal. `closePeriodOfBooks` shows which books the month would end, asks a second
 * time after `requireClosable`, and then runs `uzaver` inside `zq.attempt`. `obdfin` carries out
 * each lock or unlock as its button is pressed and leaves the form open for the next one.
 */
#include "ledger/forms/period_closing.h"

#include "framework/ui/forms.h"
#include "ledger/rules/period_closing.h"

namespace obrix::ledger {

using namespace ui;
using posting::Book;

namespace {

/// A book's period, and beside it whether the closing ends it.
void periodRow(Form& form, const QString& caption, Period period, bool closes)
{
    // Both lambdas capture by value, because the form calls them after this function has returned
    // and its parameters are gone.
    form.row(caption, shown([=] { return period; }), shown([closes] { return QString(closes ? "uzavírá se" : ""); }));
}

bool askClosing(Books& books, const Dod& company, Period month)
{
    Form form(books, "FINANCE A FAKTURY - Uzavření období");
    form.group("Aktuální období (RRRR/MM):", [&] {
        periodRow(form, "Pokladny:", company.dobdp, closesBook(company, Book::Cash, month));
        periodRow(form, "Bankovní účty:", company.dobdb, closesBook(company, Book::Bank, month));
        periodRow(form, "Dodavatelské faktury:", company.dobdd, closesBook(company, Book::Suppliers, month));
        periodRow(form, "Odběratelské faktury:", company.dobdo, closesBook(company, Book::Customers, month));
    });
    form.row("Přejete si provést uzávěrku za období:", shown([=] { return month; }));
    form.buttons(okButton("OK"), cancelButton("Zrušit"));
    return form.run();
}

} // namespace

void closePeriodOfBooks(Books& books)
{
    const Dod company = books.dod.row();
    const Period month = monthToClose(company);
    if (!askClosing(books, company, month))
        return oznam(books, "Uzávěrka neproběhla");
    // No result is tested here, so a month that cannot be closed has to end the function by an
    // exception, before the final question is put.
    requireClosable(books, month);
    if (!jistota(books, "Přejete si uzavřít období " + month.toString() + " ?"))
        return oznam(books, "Uzávěrka neproběhla");

    // Filled during the attempt but shown only after it succeeded, so no message waits for the
    // user while the closing is still running.
    QStringList notices;
    const bool closed = books.zq.attempt([&] {
        ProgressWindow window(books, "Uzávěrka");
        notices = uzaver(books, month, [&](const posting::Payment& payment) {
            window.setText((payment.book == Book::Cash ? "Pokladna " : "Banka ") + QString::number(payment.number));
        });
    });
    // After a failed attempt the notices are dropped and the refusal is the only message.
    if (!closed)
        throw Refusal(closingFailed, Refusal::Style::Stop);
    for (const QString& text : notices)
        oznam(books, text);
    // The period announced is the one after the closed month: closing 2024/05 names 2024/06.
    oznam(books, "Uzávěrka proběhla a bylo nastaveno období " + month.next().toString() + " !");
}

void obdfin(Books& books)
{
    Dod company = books.dod.row();
    // The options below use this number as their index, so their texts must stand in the order of
    // `LockedBooks`.
    int choice = static_cast<int>(LockedBooks::All);
    Period month = company.dobd;

    Form form(books, "Otevření / uzavření zápisů do deníku");
    form.group("Uzavřené období (RRRR/MM):", [&] {
        // These lambdas capture `company` by reference, so they show whatever the variable holds
        // when the form draws them.
        form.row("Pokladny:", shown([&] { return company.dobdzp; }));
        form.row("Bankovní účty:", shown([&] { return company.dobdzb; }));
        form.row("Dodavatelské faktury:", shown([&] { return company.dobdzd; }));
        form.row("Odběratelské faktury:", shown([&] { return company.dobdzo; }));
    });
    form.group("Účetní deník:", [&] {
        form.row(options(choice, {"Pokladny", "Bank.účty", "Dodavatelé", "Odběratelé", "Vše"}));
    });
    form.row("Přejete si změnit stav v deníku za období:", period(month));
    const auto change = [&](bool unlock) {
        // Only locking can report that nothing was changed; unlocking leaves this true.
        bool changed = true;
        {
            // The inner block ends the progress window before the message below opens.
            ProgressWindow window(books, "Moment prosím");
            if (unlock)
                unlockFrom(books, static_cast<LockedBooks>(choice), month);
            else
                changed = lockUpTo(books, static_cast<LockedBooks>(choice), month);
        }
        // Reads the row again, or the form would go on showing the closed periods from before the
        // change.
        company = books.dod.row();
        oznam(books, unlock    ? "Položky v účetním deníku byly otevřeny."
                     : changed ? "Položky v účetním deníku byly uzamčeny."
                               : "Položky v účetním deníku nebyly uzamčeny.");
    };
    form.buttons(button("otevřít", [&] { change(true); }).tip("Otevření zvoleného deníku."),
                 button("uzavřít", [&] { change(false); }).tip("Uzavření zvoleného deníku."),
                 closeButton("konec").tip("Návrat zpět."));
    form.run();
}

} // namespace obrix::ledger
