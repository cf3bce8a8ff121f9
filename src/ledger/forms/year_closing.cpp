/*
 * Leads the user through opening a year from the balances of the previous one. The accounts
 * confirmed in the first form feed the computation, its opening lines fill the work tables, and
 * the signature form comes last before storing. Storing is the final step, so leaving either form
 * skips it. The preliminary flag runs through the whole path: it decides how last year's books are
 * opened, what the forms warn of and what is stored.
 */
#include "ledger/forms/year_closing.h"

#include "framework/ui/forms.h"
#include "framework/ui/signature.h"
#include "ledger/rules/period_closing.h"
#include "ledger/rules/year_closing.h"
#include "masterdata/forms/boxes.h"

namespace obrix::ledger {

using namespace ui;

namespace {

constexpr const char* caption = "Nahrání počátečního stavu z minulého roku";

// Both forms begin with this, so the user sees the mode again right before storing; the full
// closing also turns the form reddish.
void modeLine(Form& form, bool preliminary)
{
    if (preliminary) {
        form.row(paragraph("PŘEDBĚŽNÝ POČÁTEK - bez uložení závěrečného dokladu !"));
    } else {
        form.setBackground(QColor(255, 160, 160));
        form.row(paragraph("VČETNĚ PROVEDENÍ ZÁVĚRKOVÝCH OPERACÍ !!!"));
    }
}

// The accounts are edited in place, and false means that the form was cancelled. Both year ranges
// come from this year's company row, dobdu1 and dobdu2 for the current year, dobds1 and dobds2 for
// the last; the previous books supply just their folder.
bool askAccounts(Books& books, const Books& previous, bool preliminary, YearAccounts& accounts)
{
    const Dod company = books.dod.row();
    Form form(books, caption);
    modeLine(form, preliminary);
    form.row("Cesta k souboru KNIHA starého roku:", shown([folder = previous.folder] { return folder; }));
    form.row("HOSPODÁŘSKÝ ROK:", shown([=] { return company.dobdu1; }), "-", shown([=] { return company.dobdu2; }));
    form.row("MINULÝ HOSP.ROK:", shown([=] { return company.dobds1; }), "-", shown([=] { return company.dobds2; }));
    form.row("Počáteční účet rozvažný:", masterdata::aucet(books, accounts.opening));
    form.row("Konečný účet rozvažný:", masterdata::aucet(books, accounts.closing));
    form.row("Účet zisků a ztrát:", masterdata::aucet(books, accounts.profitAndLoss));
    form.row("Výsledek hosp. ve schval. řízení:", masterdata::aucet(books, accounts.result));
    form.buttons(okButton("uložit"), cancelButton("konec"));
    return form.run();
}

bool askSignature(Books& books, bool preliminary, YearSignature& signature)
{
    const Dod company = books.dod.row();
    // Whatever the caller passed is overwritten: the station's user is proposed for both persons
    // and the station's date for both dates.
    signature.zauct = signature.odpoved = books.station.uz_cislo;
    signature.issued = signature.event = books.station.datum;
    Form form(books, caption);
    modeLine(form, preliminary);
    form.row("HOSPODÁŘSKÝ ROK:", shown([=] { return company.dobdu1; }), "-", shown([=] { return company.dobdu2; }));
    form.row("Osoba odp. za zaúčtování:", osoba(books, signature.zauct));
    form.row("Osoba odp. za účetní případ:", osoba(books, signature.odpoved));
    form.row("Datum vyhotovení účetního dokladu:", date(signature.issued));
    form.row("Datum uskutečnění účetního případu::", date(signature.event));
    form.buttons(okButton("uložit",
                          [&] {
                              // Zero counts as no person, and one missing is enough to refuse: 12
                              // and 0 fails just as 0 and 0 does. A station whose user number is 0
                              // therefore cannot confirm the proposal unchanged.
                              if (signature.zauct == 0 || signature.odpoved == 0)
                                  throw Refusal("Zadejte odpovědné osoby !");
                          }),
                 cancelButton("konec"));
    return form.run();
}

} // namespace

void puzaver(Books& books, bool preliminary)
{
    // The preliminary opening only reads last year, which may be an old folder that nothing is to take in.
    Books previous(books.zq, previousYearFolder(books), preliminary ? Access::ReadOnly : Access::Shared);
    previous.open(previous.kniha, previous.hlaknif);
    WorkTables work(books, EntryMode::Opening);
    // Held until the function returns, through both forms and the storing, so that this year's
    // ledger is not changed by others between computing and storing.
    const Lock ledger = books.kniha.exclusive();
    if (!jistota(books, "POZOR !  Před uzavřením roku zazálohujte !  Pokračovat ?", true))
        throw Refusal(closingFailed, Refusal::Style::Stop);

    YearAccounts accounts = YearAccounts::proposed(books.station);
    if (!askAccounts(books, previous, preliminary, accounts))
        return;
    YearClosing computed;
    {
        // The inner block closes the progress window before the signature form opens; the result
        // is declared outside it because storing needs it.
        ProgressWindow window(books, "Moment prosím ...");
        computed = computeYearClosing(books, previous, accounts);
        work.fill(computed.opening);
    }

    YearSignature signature;
    if (!askSignature(books, preliminary, signature))
        return oznam(books, "Uzávěrka byla přerušena !");
    // The flag is turned round here: a preliminary opening passes false, a full closing true.
    storeYearClosing(books, previous, work, computed, !preliminary, signature);
    oznam(books, "Uzávěrka byla provedena !");
}

} // namespace obrix::ledger
