/*
 * Brings the invoices carried over from last year up to date with last year's register. The user
 * first chooses the scope, then both registers are locked and compared, and the differences are
 * shown before anything is updated. Last year's books are opened for reading only.
 */
#include "saldo/forms/carry_over.h"

#include "framework/ui/forms.h"
#include "masterdata/rules/previous_years.h"
#include "saldo/rules/carry_over.h"

namespace obrix::saldo {

using namespace ui;

namespace {

const QString caption = "Aktualizace neuhrazených faktur z minulého roku.";

std::optional<CarryScope> askScope(Books& books)
{
    int volba = 1;
    Form form(books, caption);
    for (const char* line :
         {"Program zkontroluje zůstatek neuhrazených faktur z konce minulého roku",
          "a přidá do aktuálního stavu faktury, které přibyly",
          "a odstraní faktury, které byly na konci roku uhrazeny.", "Nejprve se provede kontrola a zobrazení rozdílů,",
          "poté budete vyzváni k potvrzení aktualizace.", "Přejete si pokračovat ?"})
        form.row(label(line));
    form.row(label("Aktualizují se pouze částky faktur !", TextStyle::Bold));
    form.row(label("Před spuštěním této akce si zazálohujte !", TextStyle::Alert));
    form.group("Aktualizovat:", [&] { form.row(options(volba, {"Vše", "Jen odběratele", "Jen dodavatele"})); });
    bool back = false;
    form.buttons(okButton("Ano - pokračovat"), cancelButton("Ne - zpět", [&] { back = true; }));
    form.run();
    if (back)
        return std::nullopt;
    // The options count from 1 and the number is cast as it is, so their order must follow the
    // values of CarryScope.
    return static_cast<CarryScope>(volba);
}

bool confirm(Books& books, const CarryOver& found)
{
    QString text = found.summary();
    text.replace('\r', '\n');
    Form form(books, caption);
    form.row(label("Výsledek hledání rozdílů:"));
    form.row(memo(text, 16).readOnly().fixedPitch().named("Výsledek hledání rozdílů").wide());
    form.buttons(okButton("Ano - aktualizovat"), cancelButton("Ne - zpět"));
    return form.run();
}

} // namespace

void updateFromPreviousYear(Books& books)
{
    const auto scope = askScope(books);
    if (!scope)
        return;
    books.open(books.dod);
    const auto folder = masterdata::lastYearFolder(books);
    if (!folder)
        return stop(books, "Není zadaná cesta k minulému roku.");

    // Declared before the locks, so that the locks are released while last year's books still
    // exist.
    std::optional<Books> previous;
    Lock mine, theirs;
    try {
        previous.emplace(books.zq, *folder, Access::ReadOnly);
        previous->open(previous->faktury);
        // Both registers stay locked until the function returns, also while the user reads the
        // differences. Otherwise the update could work from a comparison that no longer holds.
        mine = books.faktury.exclusive();
        theirs = previous->faktury.exclusive();
    } catch (const std::runtime_error& failed) {
        stop(books, QString::fromUtf8(failed.what()));
        notice(books, "Neotevřel");
        return;
    }

    const CarryOver found = compareCarriedInvoices(books, *previous, *scope);
    // The summary is shown even when there are no differences. Confirming it then ends with the
    // same message as a refusal.
    if (!confirm(books, found) || found.isEmpty())
        return stop(books, "Aktualizace faktur nebyla provedena.");
    updateCarriedInvoices(books, found);
    oznam(books, "Faktury v novém účetnictví byly zaktualizovány.");
}

} // namespace obrix::saldo
