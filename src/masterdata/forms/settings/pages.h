#pragma once

#include "framework/data/books.h"
#include "framework/ui/forms.h"

namespace obrix::masterdata {

/// The pages of the company settings form, and the data that they show.
class SettingsPages {
public:
    SettingsPages(Books& books, ui::Form& form);

    // Who the company is: identity_pages.cpp.
    void addCompany();
    void addRegistration();
    void addFurtherAccounts();
    void addTaxpayer();

    // How the books work: book_pages.cpp.
    void addPeriods();
    void addCashAndBank();
    void addInvoiceNumbers();
    void addInvoiceEntry();
    void addDefaults();
    void addLedger();

    // The program's surroundings: program_pages.cpp.
    void addPaths();
    void addAppearance();
    void addTexts();

private:
    /// A check box that the keys reach, since some pages hold little else.
    static ui::Box tick(ui::Binding flag, const QString& caption);

    Books& books;
    ui::Form& form;
    Dod dod = books.dod.row();
    Dodn dodn = books.dodn.row();
    int firstDocumentNumber = 1;
    QString password;
};

} // namespace obrix::masterdata
