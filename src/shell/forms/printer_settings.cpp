/*
 * Edits the station's print settings in a dialog. pinstt copies them into a local PrintSettings,
 * whose fields the rows of the form are bound to, and writes them back and saves them only if the
 * form is confirmed. Cancelling therefore leaves the station as it was.
 */
#include "shell/forms/printer_settings.h"

#include "framework/data/books.h"
#include "framework/ui/forms.h"
#include "framework/ui/print/printers.h"
#include "shell/rules/settings_files.h"

namespace obrix::shell {
namespace {

using namespace ui;

/// The station's print settings of the same names, while they are edited.
struct PrintSettings {
    // settingsOf fills these fields by position, so a change of their order must be made there
    // too.
    QString cftko, cftdp, cftds, cftdd, cftdk;
    int cftpd, cftvd, cftpf;
    bool cft98;
};

PrintSettings settingsOf(const Station& s)
{
    // An unknown or empty code becomes "N", so that one of the four choices in textPrinting is
    // always marked.
    const bool knownSet = s.cftko == "K" || s.cftko == "L" || s.cftko == "W";
    // A zero for the second kind of slip means the same form as the first: with cftpd 2 and cftvd
    // 0 both show 2, and confirming stores 2 in both.
    return {knownSet ? s.cftko : "N",         s.cftdp, s.cftds, s.cftdd, s.cftdk, s.cftpd,
            s.cftvd == 0 ? s.cftpd : s.cftvd, s.cftpf, s.cft98};
}

// The codes and printer names lose blanks at their ends; cftko needs no trimming, as it comes from
// a fixed list.
void apply(const PrintSettings& settings, Station& station)
{
    station.cftko = settings.cftko;
    station.cftdp = settings.cftdp.trimmed();
    station.cftds = settings.cftds.trimmed();
    station.cftdd = settings.cftdd.trimmed();
    station.cftdk = settings.cftdk.trimmed();
    station.cftpd = settings.cftpd;
    station.cftvd = settings.cftvd;
    station.cftpf = settings.cftpf;
    station.cft98 = settings.cft98;
}

void printerRow(Form& form, const QString& caption, QString& printer)
{
    // The handlers write straight into the caller's string, so the settings and the form must live
    // until the dialog ends.
    const auto installed = [&form, &printer] {
        ui::Menu menu;
        for (const QString& name : printersOf(form.zq().station).names())
            menu.push_back({name, [&printer, name] { printer = name; }});
        // An entry without an action tells the user why there is nothing to pick.
        if (menu.empty())
            menu.push_back({"Není nainstalována žádná tiskárna"});
        return menu;
    };
    form.row(caption, shown(printer).chars(30).wide(), menuButton("Zvol", installed).tip("Vybrat tiskárnu"),
             iconButton("printer", "Nastavit výchozí tiskárnu Windows", [&printer] { printer = "VÝCHOZÍ"; }));
}

void slipForms(Form& form, PrintSettings& settings)
{
    // These choices carry no code and are kept as numbers, so their order gives the saved numbers
    // their meaning. Both kinds of cash slip share the list.
    const Choices cashForms{"Traktor - 24 řádků", "Laser A4 - s kopií", "Laser A5 - bez kopie"};
    const Choices invoiceForms{"Traktor - 24 řádků", "Laser A4 - 22 řádků (textově)", "Laser A5 - 25 řádků (textově)",
                               "Graficky (3 na stránku)"};
    form.beside([&] {
        form.group("Způsob tisku pokladních dokladů:", [&] {
            form.table([&] {
                form.row("Příjmové doklady:", "Výdajové doklady:");
                form.row(options(settings.cftpd, cashForms).across(false).named("Příjmové doklady"),
                         options(settings.cftvd, cashForms).across(false).named("Výdajové doklady"));
            });
        });
        form.group("Způsob tisku průvodek k fakturám:",
                   [&] { form.row(options(settings.cftpf, invoiceForms).across(false).named("Průvodky")); });
    });
}

void textPrinting(Form& form, PrintSettings& settings)
{
    // Each caption is paired with the letter kept in cftko; the letters must match those that
    // settingsOf knows.
    const Choices sets{{"Kamenických", "K"}, {"Latin 2 (852)", "L"}, {"Windows EE (1250)", "W"}, {"Bez češtiny", "N"}};
    form.row("Čeština:", options(settings.cftko, sets).across());
    // Each code under the shortened page in a row of its own, so that its box lines up with the printers' below.
    form.row("Zkrácená strana:");
    form.row("Zap.:", text(settings.cftdp, 80).chars(18));
    form.row("Vyp.:", text(settings.cftds, 80).chars(18));
    // Captions that the text table translates, so that the printers are named in every language.
    printerRow(form, "Pokladna:", settings.cftdd);
    printerRow(form, "Faktury:", settings.cftdk);
    form.row("", check(settings.cft98, "Tisknout přes přík.řádek (W98)"));
}

} // namespace

void pinstt(Books& books)
{
    prginit(books);
    PrintSettings settings = settingsOf(books.station);
    Form form(books, "Speciální nastavení tiskárny - řídící znaky");
    form.translated();
    slipForms(form, settings);
    form.group("Nastavení tisku v text.módu:", [&] { textPrinting(form, settings); });
    form.buttons(okButton("uložit"), cancelButton());
    if (!form.run())
        return;
    // Saving takes the station, not the edited copy, so the values have to be applied first.
    apply(settings, books.station);
    refusingFileErrors([&] { savePrintSettings(books.station); });
}

} // namespace obrix::shell
