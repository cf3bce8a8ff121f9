/*
 * Opens the company settings form: it binds the two settings records for storing, adds the pages
 * in the order in which they are called here, and runs the form.
 */
#include "masterdata/forms/settings_form.h"

#include "masterdata/forms/settings/pages.h"
#include "masterdata/rules/settings.h"

namespace obrix::masterdata {

using namespace ui;

void adodwn(Books& books)
{
    Form form(books, "Nastavení údajů o firmě");
    // The boxes and handlers refer to the records inside this object, so it has to stay alive
    // until run returns.
    SettingsPages pages(books, form);
    pages.addCompany();
    pages.addRegistration();
    pages.addFurtherAccounts();
    pages.addPeriods();
    pages.addCashAndBank();
    pages.addInvoiceNumbers();
    pages.addLedger();
    pages.addTaxpayer();
    pages.addInvoiceEntry();
    pages.addDefaults();
    pages.addPaths();
    pages.addAppearance();
    pages.addTexts();
    form.buttons(closeButton("").tip("Ukončit nastavení"));
    form.run();
}

SettingsPages::SettingsPages(Books& books, Form& form) : books(books), form(form)
{
    // Both rows were already loaded by the member initialisers of the class. A change of dod
    // passes checkSettingsChange with the stored and the changed row; dodn has no such check.
    form.writeThrough(books.dod, dod,
                      [&books](const Dod& stored, const Dod& changed) { checkSettingsChange(books, stored, changed); });
    form.writeThrough(books.dodn, dodn);
}

Box SettingsPages::tick(Binding flag, const QString& caption)
{
    return check(std::move(flag), caption).tabStop();
}

} // namespace obrix::masterdata
